#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ as scripts/package does and checks
# it the way the distribution's tools do: lintian at its most demanding, the
# desktop entry, the metainfo, the manual pages, the licence, and no address
# that nobody gave.
#   check-package.sh BUILD_DIR
# The package is built in BUILD_DIR/package-check, removed afterwards: a
# place that stays the same from run to run lets ccache, which the build
# uses when installed, find the last run's objects. QUORVEL_JOBS (default 2)
# compilers run at once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
build="$(cd "$1" && pwd)"

scratch="$build/package-check"
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Who signs the package when the publisher named nobody: an address of the
# reserved .invalid domain, which nobody can mistake for a real one.
export DEBFULLNAME="Quorvel package test" DEBEMAIL="package-test@quorvel.invalid"
maintainer="$(quorvel_publisher_field maintainer)"
[ -n "$maintainer" ] || maintainer="$DEBFULLNAME <$DEBEMAIL>"
homepage="$(quorvel_publisher_field homepage)"

started=$SECONDS
quorvel_build_deb "$scratch/out" || fail "dpkg-buildpackage"
echo "package built in $((SECONDS - started)) s"
deb="$(ls "$scratch"/out/quorvel_*.deb)"
changes="$(ls "$scratch"/out/quorvel_*.changes)"
dsc="$(ls "$scratch"/out/quorvel_*.dsc)"
echo "package: $(basename "$deb")"

# Dependencies: the libraries found by dpkg-shlibdeps and the ones named.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for need in libc6 libqt6widgets6 libqt6printsupport6 qt6-translations-l10n qt6-qpa-plugins; do
  grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need"
done
grep -Eq "(^|, )fonts-liberation2 \| [^,]+" <<<"$depends" || fail "Depends lacks the metric-compatible fonts"
[ "$(dpkg-deb -f "$deb" Recommends)" = "cups, qt6-wayland" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer is $(dpkg-deb -f "$deb" Maintainer)"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] || fail "Homepage is '$(dpkg-deb -f "$deb" Homepage)'"

# One version everywhere: the project's, the package's, the manual pages'.
version="$(dpkg-deb -f "$deb" Version)"
project_version="$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' "$QUORVEL_ROOT/CMakeLists.txt")"
[ "$version" = "$project_version" ] || fail "the package is $version, the project $project_version"
for page in "$QUORVEL_ROOT"/desktop/man/*.1 "$QUORVEL_ROOT"/desktop/man/fr/*.1; do
  grep -q "^\.TH .* \"Quorvel $version\"" "$page" || fail "$page is not the manual of Quorvel $version"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
app=org.quorvel.Quorvel
for file in usr/bin/quorvel usr/bin/quorvel-print usr/bin/quorvel-makedemo \
            usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/quorvel.svg \
            usr/share/doc/quorvel/copyright usr/share/doc/quorvel/changelog.gz; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ ! -e "$root/etc" ] || fail "the package installs into /etc: $(find "$root/etc")"
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG header holds the width and height at bytes 16 to 23.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# The desktop entry names the window as the program names it.
desktop="$root/usr/share/applications/$app.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in 'Categories=Office;' 'Exec=quorvel %f' 'StartupWMClass=Quorvel'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
for key in 'GenericName\[fr\]' 'Comment\[fr\]'; do
  grep -q "^$key=" "$desktop" || fail "the desktop entry lacks its French $key"
done

# The licence, machine-readable where Debian and AppStream look for it.
metainfo="$root/usr/share/metainfo/$app.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo's licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "the metainfo's own licence"
grep -q '<summary xml:lang="fr">' "$metainfo" || fail "the metainfo has no French summary"
copyright="$root/usr/share/doc/quorvel/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  || fail "the copyright file is not machine-readable"
awk '/^Files: \*$/ {files=1; next} files && /^License:/ {print $2; exit}' "$copyright" | grep -qx 'GPL-3.0-or-later' \
  || fail "the copyright file does not give every file GPL-3.0-or-later"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point to the licence's text"

# No address nobody gave: every web address and mail address in an installed
# file (compressed ones read through, programs by their strings) is one of
# these (a trailing * stands for anything: the W3C's XML namespace names,
# which are names rather than places to go).
allowed=(
  "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  "https://www.gnu.org/licenses/"
  "http://www.w3.org/*"
  "$(sed -n 's/.*<\(.*\)>.*/\1/p' <<<"$maintainer")"
)
[ -z "$homepage" ] || allowed+=("$homepage")
while IFS= read -r -d '' file; do
  case "$file" in
    *.gz) text() { zcat "$file"; } ;;
    *) if file -b "$file" | grep -q '^ELF'; then text() { strings -n 6 "$file"; }; else text() { cat "$file"; }; fi ;;
  esac
  while IFS= read -r address; do
    ok=""
    for known in "${allowed[@]}"; do
      # shellcheck disable=SC2053 # the pattern is meant to match
      [[ "$known" == *'*' && "$address" == $known ]] && ok=1
      [ "$address" = "$known" ] && ok=1
    done
    [ -n "$ok" ] || fail "/${file#"$root"/} names $address"
  done < <(text | grep -aoE 'https?://[^][ <>"()]+|[A-Za-z0-9._%+-]+@([A-Za-z0-9-]+\.)+[A-Za-z]{2,}\b' | sort -u)
done < <(find "$root" -type f -print0)

# Manual pages in English and French, with their sections and no warning.
for page in quorvel quorvel-print quorvel-makedemo; do
  for lang in "" fr/; do
    file="$root/usr/share/man/${lang}man1/$page.1.gz"
    [ -f "$file" ] || fail "no manual page ${lang}$page(1)"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "${lang}$page(1): $warnings"
    lexgrog "$file" >/dev/null || fail "lexgrog finds no name in ${lang}$page(1)"
    if [ -z "$lang" ]; then sections=(SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO")
    else sections=(SYNOPSIS DESCRIPTION OPTIONS "CODE DE RETOUR" EXEMPLES "VOIR AUSSI"); fi
    for section in "${sections[@]}"; do
      zcat "$file" | grep -qx "\.SH \"\?$section\"\?" || fail "${lang}$page(1) has no $section"
    done
  done
done
zcat "$root/usr/share/man/man1/quorvel.1.gz" | grep -q 'quorvel\\-makedemo (1)' || fail "quorvel(1) does not point to quorvel-makedemo(1)"

# The installed programs answer on the system's libraries, without a display.
help="$(env -i PATH=/usr/bin:/bin "$root/usr/bin/quorvel-print" --help)" || fail "quorvel-print --help"
grep -q -- '--output FILE' <<<"$help" || fail "quorvel-print --help printed: $help"
help="$(env -i PATH=/usr/bin:/bin "$root/usr/bin/quorvel" --help 2>&1)" || fail "quorvel --help without a display: $help"
grep -q 'GNU General Public License' <<<"$help" || fail "quorvel --help printed: $help"
version="$(env -i PATH=/usr/bin:/bin "$root/usr/bin/quorvel" --version 2>&1)" || fail "quorvel --version: $version"
grep -q 'GPL-3.0-or-later' <<<"$version" || fail "quorvel --version printed: $version"

# Lintian at its most demanding, on the binary and the source package: no
# error, no warning, and nothing about hardening even as information.
lintian --pedantic --info --tag-display-limit 0 "$changes" "$dsc" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -E '^[EW]: ' "$scratch/lintian.log"; then
  fail "lintian found errors or warnings"
fi
if grep -q 'hardening' "$scratch/lintian.log"; then
  fail "lintian found hardening missing"
fi
echo "package checked"
