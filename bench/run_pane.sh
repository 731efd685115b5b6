#!/usr/bin/env bash
# Times the result pane: Convert until the pane holds 1,000,000 lines and the window takes
# input again, Save of that pane, 中止 two seconds into Convert, a line of 1 MiB without a
# break opportunity, and inserting the same 1,000,000 lines into an empty QPlainTextEdit, as it
# comes and shaped like the pane; and Convert of the same Japanese lines in UTF-8 and in
# Shift-JIS; each three times, alternating, in one run, on one core. BEFORE, the path of
# another build's tabuvex-pane-bench, runs it side by side with this one (its long line is cut
# to 128 KiB).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tabuvex-pane-bench --parallel "$(nproc)" >/dev/null

data=bench/data/pane_1m.csv
long=bench/data/line_1mib.csv
short=bench/data/line_128kib.csv
mkdir -p bench/data
# 999,998 rows between the table opening and closing: 1,000,000 lines in the pane.
[ -f "$data" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"name %d\",%d.%02d\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$data"
# The same shape with a Japanese name and note, in UTF-8 and in Shift-JIS (code page 932).
japanese=bench/data/pane_1m_japanese_utf8.csv
shift_jis=bench/data/pane_1m_japanese_shift_jis.csv
[ -f "$japanese" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"品名%d 表計算ｿﾌﾄ\",%d.%02d,東京都千代田区\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$japanese"
[ -f "$shift_jis" ] || iconv -f UTF-8 -t CP932 "$japanese" > "$shift_jis"
[ -f "$long" ] || head -c 1048576 /dev/zero | tr '\0' x > "$long"
[ -f "$short" ] || head -c 131072 /dev/zero | tr '\0' x > "$short"
saved=$(mktemp)
trap 'rm -f "$saved"' EXIT

export QT_QPA_PLATFORM=offscreen
run() { echo "# $1"; shift; taskset -c "${CPU:-0}" "$@" 2>/dev/null; }
for round in 1 2 3; do
  for mode in convert insert insert-pane-shaped; do
    [ -z "${BEFORE:-}" ] || run before "$BEFORE" "$mode" "$data"
    run after build/bench/tabuvex-pane-bench "$mode" "$data"
  done
  for file in "$japanese" "$shift_jis"; do
    for mode in convert decode; do
      printf '%s ' "$(basename "$file" .csv)"
      taskset -c "${CPU:-0}" build/bench/tabuvex-pane-bench "$mode" "$file" 2>/dev/null
    done
  done
  [ -z "${BEFORE:-}" ] || run before "$BEFORE" save "$data" "$saved"
  run after build/bench/tabuvex-pane-bench save "$data" "$saved"
  [ -z "${BEFORE:-}" ] || run before "$BEFORE" long-line "$short"
  run after build/bench/tabuvex-pane-bench long-line "$long"
  run after build/bench/tabuvex-pane-bench cancel "$data"
done
