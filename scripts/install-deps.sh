#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tabuvex need, when missing.
# With --windows first, also what the Windows program's cross-build and its tests under Wine
# need. Extra package names given as arguments are installed too.
set -euo pipefail

windows=false
if [ "${1:-}" = --windows ]; then
  windows=true
  shift
fi

packages=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools
  libgtest-dev libicu-dev desktop-file-utils acl
  fonts-ipafont-gothic qt6-translations-l10n python3 librsvg2-bin
  lintian appstream dpkg-dev file zlib1g-dev python3-openpyxl libreoffice-calc-nogui
  "$@"
)
if $windows; then
  packages+=(
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
    wine wine32:i386 wine64 qemu-user-static xvfb xauth openbox locales fonts-ipafont-gothic
    xdotool zip unzip libz-mingw-w64-dev
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# Wine's 32-bit half comes from the i386 architecture.
if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
