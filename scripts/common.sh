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
  dpkg-dev help2man desktop-file-utils appstream lintian xdotool
  libx11-dev libxdamage-dev
  cups printer-driver-cups-pdf libcups2-dev
  qt6-translations-l10n
  at-spi2-core dbus python3-dbus
  dbus-daemon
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
