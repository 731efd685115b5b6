#!/usr/bin/env bash
# Times the Linux window's pane on the table of bench/make_data.py in Shift-JIS (1,000,000 rows,
# 5 of its 8 columns, the standard reading): Convert into the empty pane until the last row is
# reachable and a key answered, its CPU and peak memory, keys at the top, the middle and the
# end, Ctrl+End, Save in every code, a second and a third Convert, the encoding menu; beside
# tabuvex-convert writing the same bytes in each code (cmp holds each saved file against them),
# and mousepad opening the result. Three rounds, each command in turn, on one core (CPU,
# default 9). MOUSEPAD_DISPLAY, an X display, also times mousepad opening the result (it takes
# minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tabuvex-pane-bench tabuvex-convert --parallel 4 >/dev/null

csv=bench/data/table.csv
sjis=bench/data/table-sjis.csv
long=bench/data/line_1mib.csv
[ -f "$csv" ] || python3 bench/make_data.py
[ -f "$sjis" ] || iconv -f UTF-8 -t CP932 "$csv" > "$sjis"
[ -f "$long" ] || head -c 1048576 /dev/zero | tr '\0' x > "$long"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
core=${CPU:-9}
convert() { build/cli/tabuvex-convert csv "$sjis" --columns 1,2,3,4,5 --standard "$@"; }

export QT_QPA_PLATFORM=offscreen
for round in 1 2 3; do
  echo "# round $round"
  taskset -c "$core" build/bench/tabuvex-pane-bench figures "$sjis" "$folder" 5 --standard 2>/dev/null
  taskset -c "$core" build/bench/tabuvex-pane-bench menu "$sjis" "$folder" 5 --standard 2>/dev/null | grep '^menu'
  taskset -c "$core" build/bench/tabuvex-pane-bench long-line "$long" 2>/dev/null | grep '^long-line'
  for code in as-is shift_jis utf-8-bom utf-8; do
    option=()
    [ "$code" = as-is ] || option=(--output-encoding "$code")
    start=$(date +%s%N)
    taskset -c "$core" build/cli/tabuvex-convert csv "$sjis" --columns 1,2,3,4,5 --standard "${option[@]}" \
      > "$folder/cli.txt"
    echo "tabuvex-convert code=$code ms=$((($(date +%s%N) - start) / 1000000)) bytes=$(stat -c %s "$folder/cli.txt")"
    cmp "$folder/saved-$code.txt" "$folder/cli.txt" && echo "saved code=$code same bytes as tabuvex-convert"
  done
done

if [ -n "${MOUSEPAD_DISPLAY:-}" ]; then
  convert --output-encoding utf-8 > "$folder/result.html"
  DISPLAY=$MOUSEPAD_DISPLAY CPU=$core python3 bench/editor_open.py mousepad "$folder/result.html"
fi
