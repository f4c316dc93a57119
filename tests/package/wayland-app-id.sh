#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a Wayland compositor sees it: a headless weston of the
# test's own, which logs every request it receives, and the program on the
# toolkit's Wayland platform. The app id the window gives must be the
# desktop entry's name, or GNOME on Wayland shows no icon for it and does
# not match it to its launcher.
#   wayland-app-id.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

scratch="$(mktemp -d)"
weston_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v weston >/dev/null || fail "weston is not installed"
chmod 700 "$scratch"
socket="quorvel-test-$$"
XDG_RUNTIME_DIR="$scratch" WAYLAND_DEBUG=server \
  weston --backend=headless-backend.so --socket="$socket" --no-config >"$scratch/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$scratch/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$scratch/weston.log")"
  sleep 0.1
done
[ -S "$scratch/$socket" ] || fail "weston made no socket"

"$build/bin/quorvel-makedemo" "$scratch/data" >/dev/null
(cd "$scratch/data" && exec env -i HOME="$scratch" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch" \
  WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland XDG_CONFIG_HOME="$scratch/config" \
  XDG_STATE_HOME="$scratch/state" "$build/bin/quorvel") >"$scratch/quorvel.log" 2>&1 &
app_pid=$!

expected="$(basename "$source_dir"/desktop/*.desktop .desktop)"
app_id=""
for _ in $(seq 1 150); do
  app_id="$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$scratch/weston.log" | tail -1)"
  [ -n "$app_id" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "quorvel ended early: $(cat "$scratch/quorvel.log")"
  sleep 0.2
done
[ -n "$app_id" ] || fail "the window gave no app id: $(cat "$scratch/quorvel.log")"
[ "$app_id" = "$expected" ] || fail "the window's app id is '$app_id', the desktop entry is '$expected'"
echo "the compositor sees the app id $app_id"
