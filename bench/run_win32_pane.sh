#!/usr/bin/env bash
# Times the Windows result pane under 64-bit Wine, on a virtual display, on the table of
# bench/make_data.py in Shift-JIS (1,000,000 rows, code page 932), its first five columns, the
# standard reading: Convert three times into the real window's pane (until it takes input
# again, and its memory), keys typed at the top, middle and end and Ctrl+End, 保存 through the
# save dialog in every code, and the pane shown in UTF-8 and back as the encoding menu does.
# Beside it, on the same core, tabuvex-convert (the Linux build) writing the same bytes in each
# code (cmp holds each saved file against them), and the pane model alone
# (tabuvex-pane-model-bench). ROUNDS rounds (3 by default), alternating; CPU (default 0) is the
# core; DISPLAY_NUMBER (default 99) the virtual display's number; ARCH=i686 times the 32-bit
# program (under 32-bit Wine) instead of the 64-bit one.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${ARCH:-x86_64}
build=build-windows-tests-$arch
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTABUVEX_WINDOWS_ARCH="$arch" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tabuvex-win32-pane-bench --parallel 4 >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tabuvex-convert tabuvex-pane-model-bench --parallel 4 >/dev/null

data=bench/data/table-sjis.csv
[ -f bench/data/table.csv ] || python3 bench/make_data.py
[ -f "$data" ] || iconv -f UTF-8 -t CP932 bench/data/table.csv > "$data"
converted=bench/data/table-sjis-5.html
build/cli/tabuvex-convert csv "$data" --columns 1,2,3,4,5 --standard > "$converted"

export WINEPREFIX="$PWD/$build/wineprefix-bench" WINEDEBUG=-all LANG=ja_JP.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ "$arch" = x86_64 ] || wine=/usr/lib/wine/wine
export WINE64=$wine BENCH="$build/bench/tabuvex-win32-pane-bench.exe" CPU="${CPU:-0}"
export DATA="Z:$(realpath "$data" | tr / '\\')" SAVED="Z:$(realpath bench/data | tr / '\\')"
export CONVERTED="$converted" ROUNDS="${ROUNDS:-3}"
xvfb-run -n "${DISPLAY_NUMBER:-99}" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox &
  trap "kill $! 2>/dev/null || true" EXIT
  [ -d "$WINEPREFIX" ] || "$WINE64" wineboot -i 2>/dev/null
  for round in $(seq "$ROUNDS"); do
    echo "# round $round: the window"
    taskset -c "$CPU" "$WINE64" "$BENCH" window "$DATA" 5 "$SAVED" 2>/dev/null
    echo "# round $round: tabuvex-convert writing the same bytes"
    for code in as-is shift_jis utf-8-bom utf-8; do
      option=()
      [ "$code" = as-is ] || option=(--output-encoding "$code")
      start=$(date +%s%N)
      taskset -c "$CPU" build/cli/tabuvex-convert csv bench/data/table-sjis.csv --columns 1,2,3,4,5 --standard \
        "${option[@]}" > bench/data/saved-by-convert.html
      echo "convert_cli code=$code ms=$(( ($(date +%s%N) - start) / 1000000 ))"
      cmp -s bench/data/saved-by-convert.html "bench/data/saved-$code.html" && echo "saved bytes code=$code: the same"
    done
    echo "# round $round: the pane model"
    taskset -c "$CPU" build/bench/tabuvex-pane-model-bench "$CONVERTED"
  done
  "${WINE64%/*}/wineserver" -k || true
'
