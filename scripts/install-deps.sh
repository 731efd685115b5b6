#!/usr/bin/env bash
# Installs the Debian packages that Tabuvex needs, when missing: with --run only what building
# and running the program need; otherwise also what its tests and packages need. With
# --windows, also what the Windows program's cross-build and its tests under Wine need. Extra
# package names given after the options are installed too.
set -euo pipefail

windows=false
run_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    --windows) windows=true ;;
    --run) run_only=true ;;
    *) break ;;
  esac
  shift
done

# Building: the compiler, Qt, ICU, zlib, ISA-L (the workbook's deflate); Python writes the table of character references and the
# icon's drawing, rsvg-convert renders the icons. Running: the form's font and the toolkit's
# Japanese texts.
packages=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools libicu-dev zlib1g-dev libisal-dev python3 librsvg2-bin
  fonts-ipafont-gothic qt6-translations-l10n
  "$@"
)
# The tests (openpyxl and Calc read workbooks back), and checking the packages.
if ! $run_only; then
  packages+=(libgtest-dev desktop-file-utils acl lintian appstream dpkg-dev file python3-openpyxl
    libreoffice-calc-nogui)
fi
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
