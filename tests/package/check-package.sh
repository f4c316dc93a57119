#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch
# root and checks it the way the distribution's tools do.
#   check-package.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$scratch"/out/quorvel_*.deb)"
echo "package: $(basename "$deb")"

# Dependencies: the libraries found by dpkg-shlibdeps and the ones named.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for need in libc6 libqt6widgets6 libqt6printsupport6 fonts-liberation2 qt6-translations-l10n qt6-qpa-plugins; do
  grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "cups" ] || fail "cups is not recommended"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quorvel usr/bin/quorvel-print usr/bin/quorvel-makedemo \
            usr/share/applications/org.quorvel.Quorvel.desktop \
            usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/quorvel.svg \
            usr/share/man/man1/quorvel.1.gz usr/share/man/man1/quorvel-print.1.gz \
            usr/share/doc/quorvel/copyright; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG header holds the width and height at bytes 16 to 23.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop-file-validate "$root/usr/share/applications/org.quorvel.Quorvel.desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Office;' "$root/usr/share/applications/org.quorvel.Quorvel.desktop" || fail "not in Office"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml" || fail "appstreamcli validate"

for page in quorvel quorvel-print; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.TH' || fail "the manual page of $page has no title"
done
zcat "$root/usr/share/man/man1/quorvel-print.1.gz" | grep -q -- '--output' || fail "quorvel-print's page lacks its options"

# The installed exporter runs on the system's libraries.
help="$("$root/usr/bin/quorvel-print" --help)" || fail "quorvel-print --help"
grep -q -- '--output FILE' <<<"$help" || fail "quorvel-print --help printed: $help"

if command -v lintian >/dev/null; then
  # Errors fail; warnings are shown. The package is not signed and has no
  # source package, which lintian reports as information only.
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
  cat "$scratch/lintian.log"
  if grep -q '^E: ' "$scratch/lintian.log"; then
    fail "lintian found errors"
  fi
else
  echo "lintian is not installed: not run"
fi
echo "package checked"
