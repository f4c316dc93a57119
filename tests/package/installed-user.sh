#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An unprivileged user of an installed Quorvel: the program lives in a folder
# only root may write. Started from the home folder, it asks for the data
# folder (refusing one without the data) and remembers it in
# ~/.local/state/quorvel/; a setting changed in the window is kept in
# ~/.config/quorvel/quorvel.INI and read again at the next start; another
# folder opened from the command line leaves that profile untouched. The
# window's X11 class is the desktop entry's name. Without a display, --help
# still answers; quorvel-makedemo refuses a congregation's folder and makes
# a missing one.
#   installed-user.sh BUILD_DIR
# Run as root (as in CI), the program runs as "nobody"; run as another user,
# as that user with the install folder made read-only.
set -euo pipefail
build="$(cd "$1" && pwd)"

scratch="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

chmod 755 "$scratch"
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
home="$scratch/home"
data="$home/assemblee"
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R root:root "$scratch/usr"
  chown nobody:nogroup "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  chmod -R a-w "$scratch/usr"
fi

# A display of the test's own; -ac lets the other user connect to it.
exec 3< <(Xvfb -displayfd 1 -ac -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
read -r display_number <&3 || fail "Xvfb did not start"
display=":$display_number"
for _ in $(seq 1 50); do
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

user_env=(env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$display" LANG=C.UTF-8)
run_as_user() { (cd "$home" && "${as_user[@]}" "${user_env[@]}" "$@"); }

# The demo generator makes the folder and then leaves the data alone.
run_as_user "$scratch/usr/bin/quorvel-makedemo" "$data" >/dev/null || fail "quorvel-makedemo into a new folder"
[ -f "$data/tdat9.bin" ] || fail "quorvel-makedemo did not make $data"
sum="$(md5sum "$data"/*)"
if run_as_user "$scratch/usr/bin/quorvel-makedemo" --today 2020-01-01 "$data" >"$scratch/makedemo.log" 2>&1; then
  fail "quorvel-makedemo overwrote a congregation"
fi
grep -q 'already holds a congregation' "$scratch/makedemo.log" || fail "quorvel-makedemo said: $(cat "$scratch/makedemo.log")"
[ "$(md5sum "$data"/*)" = "$sum" ] || fail "quorvel-makedemo changed the congregation it refused"
run_as_user mkdir "$home/empty"

# Help needs no display.
help="$(cd "$home" && "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin "$scratch/usr/bin/quorvel" --help 2>&1)" \
  || fail "quorvel --help without a display: $help"
grep -q '^usage: quorvel' <<<"$help" || fail "quorvel --help printed: $help"

start_quorvel() {
  run_as_user "$scratch/usr/bin/quorvel" >"$scratch/quorvel.log" 2>&1 &
  app_pid=$!
}
wait_for_window() { # NAME: waits for a window whose name matches, prints its id
  local id
  for _ in $(seq 1 150); do
    id="$(DISPLAY=$display xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" || true
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$app_pid" 2>/dev/null || fail "quorvel ended early: $(cat "$scratch/quorvel.log")"
    sleep 0.2
  done
  fail "no window named '$1'"
}
keys() { # WINDOW KEY...: the keys go to that window
  local window="$1"; shift
  DISPLAY=$display xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  sleep 0.3
  DISPLAY=$display xdotool key --clearmodifiers --delay 150 "$@"
}
wait_for_end() {
  for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" || fail "quorvel failed: $(cat "$scratch/quorvel.log")"; app_pid=""; return 0; }
    sleep 0.2
  done
  fail "quorvel did not end"
}
profile="$home/.config/quorvel/quorvel.INI"
state="$home/.local/state/quorvel/state.INI"
value() { sed -n "s/^$1=//p" "${2:-$profile}" | tr -d '\r'; }
type_folder() { # DIALOG FOLDER
  keys "$1" ctrl+a
  DISPLAY=$display xdotool type --delay 20 "$2"
  keys "$1" Return
}

# 1. From the home folder (no data there): the folder dialog; a folder
#    without the data is refused with a message and the dialog comes back;
#    then the congregation's folder is typed in.
start_quorvel
dialog="$(wait_for_window "^Dossier des donn")"
type_folder "$dialog" "$home/empty"
box="$(wait_for_window "^Quorvel$")"
keys "$box" Return
dialog="$(wait_for_window "^Dossier des donn")"
type_folder "$dialog" "$data"
window="$(wait_for_window "^Quorvel -")"
[ "$(value Last "$state")" = "$data" ] || fail "the data folder was not remembered: $(cat "$state" 2>&1)"
[ ! -e "$profile" ] || fail "opening a folder wrote the profile: $(cat "$profile")"
#    The window's class, by which X11 desktops match it to its launcher.
wm_class="$(DISPLAY=$display xprop -id "$window" WM_CLASS)"
[ "$wm_class" = 'WM_CLASS(STRING) = "quorvel", "Quorvel"' ] || fail "the window's class: $wm_class"
#    A setting: "last name first", the control after the list, shown once
#    a publisher is selected.
keys "$window" Down Tab space Escape
wait_for_end
[ "$(value 'Last Name First')" = "1" ] || fail "the setting is not in $profile: $(cat "$profile" 2>&1)"
[ ! -e "$scratch/usr/bin/quorvel.INI" ] || fail "a profile was written beside the program"
[ -f "$data/cplot.dat" ] || fail "the layout file is not in the data folder"

# 2. The next start opens the remembered folder at once and reads the
#    setting: turning the box over again clears it.
start_quorvel
window="$(wait_for_window "^Quorvel -")"
keys "$window" Down Tab space Escape
wait_for_end
[ "$(value 'Last Name First')" = "0" ] || fail "the setting was not read at the next start: $(cat "$profile")"

# 3. Another congregation named on the command line, nothing changed: it
#    becomes the remembered folder, and the profile stays as it was.
other="$home/autre"
run_as_user "$scratch/usr/bin/quorvel-makedemo" --today 2025-06-01 "$other" >/dev/null
before="$(stat -c '%Y.%y %s' "$profile") $(md5sum <"$profile")"
run_as_user "$scratch/usr/bin/quorvel" "$other" >"$scratch/quorvel.log" 2>&1 &
app_pid=$!
window="$(wait_for_window "^Quorvel -")"
keys "$window" Escape
wait_for_end
[ "$(value Last "$state")" = "$other" ] || fail "the folder given was not remembered: $(cat "$state")"
[ "$(stat -c '%Y.%y %s' "$profile") $(md5sum <"$profile")" = "$before" ] || fail "quorvel DIR rewrote the profile"
! grep -q 'Data Folder' "$profile" || fail "the profile holds the data folder: $(cat "$profile")"
echo "installed program kept the user's settings in $profile and the folder in $state"
