#!/usr/bin/env bash
# Cross-builds the Windows program and its tests, and runs the tests under Wine in a Japanese
# locale (code page 932), on a virtual display. Needs no display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows

# Wine reads the locale from LANG: ja_JP.UTF-8 makes the ANSI code page Shift-JIS.
if ! locale -a | grep -qix 'ja_JP.utf-8\|ja_JP.utf8'; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  "${sudo[@]}" locale-gen
fi

# The program itself is always built for 32-bit Windows. Its tests run as 32-bit programs
# where this machine runs 32-bit x86 code; a machine that cannot (a kernel without IA-32
# emulation) runs the same sources built for 64-bit Windows under 64-bit Wine.
scripts/build-windows.sh
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  arch=i686 wine=/usr/lib/wine/wine
else
  echo "No 32-bit x86 code runs here: the Windows tests run as 64-bit programs."
  arch=x86_64 wine=/usr/lib/wine/wine64
fi
build=build-windows-tests
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTABUVEX_WINDOWS_ARCH="$arch" \
  -DCMAKE_BUILD_TYPE=Release -DTABUVEX_WERROR=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$wine"
cmake --build "$build" --parallel "$(nproc)"

# A fresh Wine prefix for every run, without the Mono and Gecko installers it would offer.
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 WINE="$wine"
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# The window tests need a display: a virtual one, on which the prefix is made too. Without a
# window manager Wine waits on every dialog it shows, which makes the window tests ten times
# slower (153 s against 17 s here). The form font has no file here; Wine is told to draw it
# with the IPA Gothic of the same metrics.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox &
  trap "kill $! 2>/dev/null || true" EXIT
  "$WINE" wineboot -i
  "$WINE" reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v "ＭＳ Ｐゴシック" /t REG_SZ /d IPAPGothic /f >/dev/null
  status=0
  ctest --test-dir "'"$build"'" --output-on-failure --parallel "$(nproc)" || status=$?
  "${WINE%/*}/wineserver" -k || true
  exit $status
'
