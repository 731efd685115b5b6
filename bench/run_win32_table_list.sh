#!/usr/bin/env bash
# Times 表の一覧 in the Windows window under 64-bit Wine on a virtual display: on the page of a
# million tables of bench/make_data.py and on a page of five, round by round on one core, with
# tabuvex-win32-table-list-bench (first rows, the whole list, each key of the list, End until
# the last table's preview, peak memory). ROUNDS rounds (3 by default); CPU (default 0) is the
# core; DISPLAY_NUMBER (default 99) the virtual display's number.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows-tests-x86_64
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTABUVEX_WINDOWS_ARCH=x86_64 \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tabuvex-win32-table-list-bench --parallel 4 >/dev/null

[ -f bench/data/tables-1m.html ] || python3 bench/make_data.py tables
five=bench/data/tables-5.html
{
  echo "<html><body>"
  for k in 1 2 3 4 5; do echo "<table><caption>表 $k</caption><tr><td>名前</td><td>数</td></tr><tr><td>item $k</td><td>$k</td></tr></table>"; done
  echo "</body></html>"
} > "$five"

export WINEPREFIX="$PWD/$build/wineprefix-bench" WINEDEBUG=-all LANG=ja_JP.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
export WINE64=/usr/lib/wine/wine64 BENCH="$build/bench/tabuvex-win32-table-list-bench.exe" CPU="${CPU:-0}"
export MILLION="Z:$(realpath bench/data/tables-1m.html | tr / '\\')" FIVE="Z:$(realpath "$five" | tr / '\\')"
export ROUNDS="${ROUNDS:-3}"
xvfb-run -n "${DISPLAY_NUMBER:-99}" -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  openbox &
  trap "kill $! 2>/dev/null || true" EXIT
  [ -d "$WINEPREFIX" ] || "$WINE64" wineboot -i 2>/dev/null
  "$WINE64" reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v "ＭＳ Ｐゴシック" /t REG_SZ /d IPAPGothic /f >/dev/null 2>&1
  for round in $(seq "$ROUNDS"); do
    echo "# round $round: a million tables"
    taskset -c "$CPU" "$WINE64" "$BENCH" "$MILLION" "item 1000000" 2>/dev/null
    echo "# round $round: five tables"
    taskset -c "$CPU" "$WINE64" "$BENCH" "$FIVE" "item 5" 2>/dev/null
  done
  "${WINE64%/*}/wineserver" -k || true
'
