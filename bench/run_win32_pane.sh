#!/usr/bin/env bash
# Times the Windows result pane under 64-bit Wine, on a virtual display: Convert in the real
# window until the pane holds 1,000,000 lines, then a key and a Backspace typed at its top; and,
# to compare the controls a pane could be, the same text put a piece at a time into a bare
# multi-line edit and a bare rich edit in plain-text mode (ROWS lines, 99,998 by default, as the
# standard controls take minutes over a million). Three rounds, alternating, on one core.
# DISPLAY_NUMBER (default 99) is the virtual display's number.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows-tests-x86_64
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTABUVEX_WINDOWS_ARCH=x86_64 \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tabuvex-win32-pane-bench --parallel "$(nproc)" >/dev/null

data=bench/data/pane_1m.csv
few=bench/data/pane_${ROWS:=99998}.csv
mkdir -p bench/data
# The file of bench/run_pane.sh: 999,998 rows, 1,000,000 lines in the pane.
[ -f "$data" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"name %d\",%d.%02d\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$data"
[ -f "$few" ] || head -n "$ROWS" "$data" > "$few"

export WINEPREFIX="$PWD/$build/wineprefix-bench" WINEDEBUG=-all LANG=ja_JP.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
export WINE64=/usr/lib/wine/wine64 BENCH="$build/bench/tabuvex-win32-pane-bench.exe" DATA="$data" FEW="$few" CPU="${CPU:-0}"
xvfb-run -n "${DISPLAY_NUMBER:-99}" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox &
  trap "kill $! 2>/dev/null || true" EXIT
  [ -d "$WINEPREFIX" ] || "$WINE64" wineboot -i 2>/dev/null
  run() { echo "# $*"; taskset -c "$CPU" "$WINE64" "$BENCH" "$@" 2>/dev/null; }
  for round in 1 2 3; do
    run window "$DATA"
    run window "$FEW"
    for kind in edit riched20 msftedit; do run control "$kind" "$FEW"; done
  done
  "${WINE64%/*}/wineserver" -k || true
'
