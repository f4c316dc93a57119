# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: install what is missing, configure, build.
# shellcheck shell=bash

QUORVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the program need.
QUORVEL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  fonts-liberation2 fontconfig libfontconfig-dev
  poppler-utils xvfb xauth
  dpkg-dev debhelper fakeroot desktop-file-utils appstream lintian xdotool x11-utils man-db file
  libx11-dev libxdamage-dev
  cups printer-driver-cups-pdf libcups2-dev
  qt6-translations-l10n
  at-spi2-core dbus python3-dbus
  dbus-daemon
  weston qt6-wayland
)

quorvel_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quorvel_build BUILD_DIR [cmake options...]
quorvel_build() {
  local dir="$1"; shift
  cmake -S "$QUORVEL_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# The publisher's identity from PUBLISHER: a field's value, empty when unset.
quorvel_publisher_field() {
  sed -n "s/^$1=//p" "$QUORVEL_ROOT/PUBLISHER" | tail -1 | sed 's/^[[:space:]]*//; s/[[:space:]]*$//'
}

# quorvel_build_deb OUT_DIR: builds the Debian package from debian/ the way
# the distribution does (dpkg-buildpackage) in a copy of the source tree
# under OUT_DIR/source, so that the working tree stays untouched; the .deb,
# its debug symbols, .buildinfo and .changes, and the source package (.dsc
# and .tar.xz) end up in OUT_DIR.
# QUORVEL_JOBS (default 2) is the number of compilers running at once;
# ccache is used when installed.
quorvel_build_deb() {
  local out="$1"
  local version source
  version="$(dpkg-parsechangelog -l "$QUORVEL_ROOT/debian/changelog" -SVersion)"
  mkdir -p "$out"
  out="$(cd "$out" && pwd)"
  rm -rf "$out/source"
  source="$out/source/quorvel-$version"
  mkdir -p "$source"
  # The files of the project, without build trees or editor leftovers.
  if git -C "$QUORVEL_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A file deleted but not yet committed is left out.
    (cd "$QUORVEL_ROOT" && git ls-files -z --cached --others --exclude-standard \
      | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
      | tar --null -T - -cf -) | tar -xf - -C "$source"
  else
    tar -C "$QUORVEL_ROOT" --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$source"
  fi

  # The package is signed by the maintainer the publisher named, else by
  # whoever builds it, as dch would sign it.
  local maintainer homepage
  maintainer="$(quorvel_publisher_field maintainer)"
  homepage="$(quorvel_publisher_field homepage)"
  if [ -z "$maintainer" ]; then
    local name="${DEBFULLNAME:-$(getent passwd "$(id -un)" | cut -d: -f5 | cut -d, -f1)}"
    [ -n "$name" ] || name="$(id -un)"
    maintainer="$name <${DEBEMAIL:-$(id -un)@$(hostname -f 2>/dev/null || hostname)}>"
    echo "PUBLISHER names no maintainer: the package is signed by $maintainer" >&2
  fi
  # Written into sed replacements: the characters sed gives a meaning there
  # are escaped (a home page may hold an "&").
  local stamp literal_maintainer literal_homepage
  stamp="$(dpkg-parsechangelog -l "$source/debian/changelog" -SDate)"
  literal_maintainer="$(printf '%s' "$maintainer" | sed 's/[&|\\]/\\&/g')"
  literal_homepage="$(printf '%s' "$homepage" | sed 's/[&|\\]/\\&/g')"
  sed -i "s|^Maintainer: .*|Maintainer: $literal_maintainer|" "$source/debian/control"
  sed -i "0,/^ -- .*/s|^ -- .*| -- $literal_maintainer  $stamp|" "$source/debian/changelog"
  if [ -n "$homepage" ]; then
    sed -i "0,/^Standards-Version:/s|^\(Standards-Version:.*\)|\1\nHomepage: $literal_homepage|" "$source/debian/control"
  fi

  # Through ccache when it is there: CMake takes the launcher from the
  # environment.
  local launcher="${CMAKE_CXX_COMPILER_LAUNCHER:-}"
  if [ -z "$launcher" ] && command -v ccache >/dev/null; then
    launcher=ccache
  fi
  # The source package first, from the untouched copy, so that whoever
  # passes the package on can pass on its source with it.
  (cd "$source" && dpkg-source -b .) >"$out/build.log" 2>&1 || {
    cat "$out/build.log" >&2
    echo "dpkg-source failed" >&2
    return 1
  }
  (cd "$source" && CMAKE_CXX_COMPILER_LAUNCHER="$launcher" dpkg-buildpackage -us -uc -b -J"${QUORVEL_JOBS:-2}") \
    >>"$out/build.log" 2>&1 || {
    tail -40 "$out/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log: $out/build.log" >&2
    return 1
  }
  rm -f "$out"/quorvel_* "$out"/quorvel-dbgsym_*
  mv "$out"/source/quorvel*_"$version"[._]* "$out"/
  rm -rf "$out/source"
}
