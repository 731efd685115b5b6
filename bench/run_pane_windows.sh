#!/usr/bin/env bash
# Times the Windows window's result pane under Wine: Convert of the 1,000,000-line file that
# bench/run_pane.sh makes, until the window takes input again, then Save of that pane; the
# time, when the first rows showed, CPU and peak memory of each, three times, on one core.
# Needs a display (DISPLAY) and uses its own Wine prefix in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows-tests-x86_64
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTABUVEX_WINDOWS_ARCH=x86_64 \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tabuvex-pane-bench-win32 --parallel "$(nproc)" >/dev/null

data=bench/data/pane_1m.csv
mkdir -p bench/data
[ -f "$data" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"name %d\",%d.%02d\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$data"
saved=$(mktemp)
trap 'rm -f "$saved"' EXIT

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || /usr/lib/wine/wine64 wineboot -i
for round in 1 2 3; do
  taskset -c "${CPU:-0}" /usr/lib/wine/wine64 "$build/bench/tabuvex-pane-bench-win32.exe" \
    "Z:$(realpath "$data" | tr / '\\')" "Z:$(echo "$saved" | tr / '\\')" 2>/dev/null
done
