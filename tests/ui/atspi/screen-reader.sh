#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The card window and its Options dialog as a screen reader meets them: the
# program runs on a private X server with its own session bus and the
# desktop's accessibility bus (at-spi2-core); the tree it publishes there is
# dumped as Orca would walk it, and no control may be without a name.
#
# usage: screen-reader.sh BUILD_DIR [OUTPUT_DIR]
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-}

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${QUORVEL_A11Y_INNER:-}" ]; then
  for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  /usr/bin/python3 -c 'import dbus' 2>/dev/null || { echo "SKIP: python3-dbus is not installed"; exit 77; }
  # A session bus of our own, which starts the accessibility bus on demand.
  exec env QUORVEL_A11Y_INNER=1 dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

exec 3< <(Xvfb -displayfd 1 -ac -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3 || fail "Xvfb did not start"
pids+=("$xvfb_pid")
read -r display_number <&3 || fail "Xvfb gave no display"
export DISPLAY=":$display_number"

mkdir -p "$work/data" "$work/home"
"$build/bin/quorvel-makedemo" "$work/data" >/dev/null || fail "no demo congregation"

# Qt joins the accessibility bus when asked to, as it does when the desktop
# has a screen reader on.
(cd "$work/data" && exec env HOME="$work/home" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
   QT_ACCESSIBILITY=1 "$build/bin/quorvel" >"$work/quorvel.log" 2>&1) &
pids+=("$!")

dump() {
  /usr/bin/python3 "$here/atspi-dump.py" Quorvel "$@"
}

for _ in $(seq 1 50); do
  xdotool search --name "Quorvel" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1
window_dump=$(dump dump)
window_status=$?

# Options opens on the button a screen reader names "Options".
read -r x y < <(dump extents Options) || fail "no Options button on the bus"
xdotool mousemove "$x" "$y" click 1
sleep 1.5
options_dump=$(dump dump)
options_status=$?

if [ -n "$out" ]; then
  printf '%s\n' "$window_dump" >"$out/window.txt"
  printf '%s\n' "$options_dump" >"$out/options.txt"
fi
echo "== the card window"
printf '%s\n' "$window_dump"
echo "== with Options open"
printf '%s\n' "$options_dump"

grep -q '^ *dialog | Options' <<<"$options_dump" || fail "the Options dialog is not on the bus by its name"
grep -q 'table | ' <<<"$window_dump" || fail "the body preview is not read as a table"
[ "$window_status" -eq 0 ] || fail "unnamed controls in the card window"
[ "$options_status" -eq 0 ] || fail "unnamed controls with Options open"
echo "PASS"
