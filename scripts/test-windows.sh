#!/usr/bin/env bash
# Cross-builds the Windows program and its tests, and runs the tests under Wine in a Japanese
# locale (code page 932), on a virtual display. Needs no display of its own. With --64, only
# the 64-bit tests, which touch nothing outside the work tree (for a quick run while developing).
set -euo pipefail
only64=false
[ "${1:-}" = --64 ] && only64=true
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Wine reads the locale from LANG: ja_JP.UTF-8 makes the ANSI code page Shift-JIS.
if ! locale -a | grep -qix 'ja_JP.utf-8\|ja_JP.utf8'; then
  "${sudo[@]}" sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  "${sudo[@]}" locale-gen
fi

# The program ships for 32-bit Windows. Its tests are built for it, and for 64-bit Windows,
# whose Wine runs natively on every x86-64 machine: the 64-bit tests always run. The 32-bit tests
# run where this machine runs 32-bit x86 code. Where the kernel does not (IA-32 emulation off,
# as on the machine this was written on), Wine's 32-bit half runs under qemu's user-mode
# emulator, registered with binfmt_misc for this run only; there the 32-bit tests are built but
# not run (emulated, the file dialogs stop before they show, and a test program that starts
# threads dies with "wine client error:100" inside GoogleTest's own thread bookkeeping), and only
# the zip's program is started and closed as a 32-bit program.
wine32=/usr/lib/wine/wine wine64=/usr/lib/wine/wine64
binfmt=/proc/sys/fs/binfmt_misc
emulation=tabuvex-i386
runs32=false
arches=(i686 x86_64)
if $only64; then
  tests32='^$'
  arches=(x86_64)
elif "$wine32" --version >/dev/null 2>&1; then
  tests32='.'
  runs32=true
else
  tests32='^$'
  [ -e "$binfmt/register" ] || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
  # The ELF header of a 32-bit x86 executable or shared object; F opens qemu now, so that it
  # is found whatever the process's root.
  i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  if [ -e "$binfmt/register" ] && [ ! -e "$binfmt/$emulation" ] &&
    echo ":$emulation:M::$i386_magic:$i386_mask:/usr/bin/qemu-i386-static:F" |
    "${sudo[@]}" tee "$binfmt/register" >/dev/null 2>&1; then
    trap 'echo -1 | "${sudo[@]}" tee "$binfmt/$emulation" >/dev/null' EXIT
  fi
  if "$wine32" --version >/dev/null 2>&1; then
    echo "32-bit x86 code runs emulated here: the 32-bit tests are built, and the zip's program is started."
    runs32=true
  else
    echo "No 32-bit x86 code runs here: the Windows tests run as 64-bit programs only."
  fi
fi
for arch in "${arches[@]}"; do
  wine=$wine64
  [ "$arch" = i686 ] && wine=$wine32
  cmake -S . -B "build-windows-tests-$arch" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DTABUVEX_WINDOWS_ARCH="$arch" -DCMAKE_BUILD_TYPE=Release -DTABUVEX_WERROR=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine"
  cmake --build "build-windows-tests-$arch" --parallel "$(nproc)"
done

# The zip as users get it, unpacked: its 32-bit tabuvex.exe is started below where 32-bit code
# runs.
unpacked=
if ! $only64; then
  scripts/package-windows.sh
  unpacked=$PWD/build-windows-tests-i686/unpacked-zip
  rm -rf "$unpacked"
  unzip -q build-windows/tabuvex-*-win32.zip -d "$unpacked"
fi
if ! $runs32 && [ -n "$unpacked" ]; then
  echo "The zip's tabuvex.exe is not started: no 32-bit x86 code runs here."
  unpacked=
fi

# A fresh Wine prefix for every run, without the Mono and Gecko installers it would offer.
export WINEPREFIX="$PWD/build-windows-tests-x86_64/wineprefix" WINEDEBUG=-all LANG=ja_JP.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=" WINE64="$wine64" TESTS32="$tests32"
export WINE32="$wine32" UNPACKED="$unpacked"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# The window tests need a display: a virtual one, on which the prefix is made too. Without a
# window manager Wine waits on every dialog it shows, which makes the window tests ten times
# slower (153 s against 17 s here). The form font has no file here; Wine is told to draw it
# with the IPA Gothic of the same metrics. 64-bit Wine makes the prefix, which serves 32-bit
# programs too.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox &
  trap "kill $! 2>/dev/null || true" EXIT
  "$WINE64" wineboot -i
  "$WINE64" reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v "ＭＳ Ｐゴシック" /t REG_SZ /d IPAPGothic /f >/dev/null
  status=0
  ctest --test-dir build-windows-tests-x86_64 --output-on-failure --parallel "$(nproc)" || status=$?
  if [ "$TESTS32" != "^\$" ]; then
    ctest --test-dir build-windows-tests-i686 --output-on-failure --parallel "$(nproc)" \
      --tests-regex "$TESTS32" || status=$?
  fi
  # The unpacked program starts, shows its window, and ends cleanly when the user closes it
  # (Alt+F4, which the window manager turns into a close request).
  if [ -n "$UNPACKED" ]; then
    "$WINE32" "$UNPACKED/tabuvex.exe" &
    program=$!
    if window=$(timeout 300 xdotool search --sync --onlyvisible --name "^Tabuvex\$" | head -n 1) &&
      xdotool windowactivate --sync "$window" key alt+F4; then
      for _ in $(seq 60); do kill -0 $program 2>/dev/null || break; sleep 1; done
      if kill -0 $program 2>/dev/null; then
        echo "The unpacked tabuvex.exe did not close"
        kill $program
        status=1
      fi
      if wait $program; then
        echo "The tabuvex.exe unpacked from the zip showed its window and closed."
      else
        echo "The unpacked tabuvex.exe ended with status $?"
        status=1
      fi
    else
      echo "The unpacked tabuvex.exe showed no window"
      kill $program
      status=1
    fi
  fi
  "${WINE64%/*}/wineserver" -k || true
  exit $status
'
