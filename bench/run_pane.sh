#!/usr/bin/env bash
# Times the result pane: Convert until the pane holds 1,000,000 lines, against inserting the
# same text into an empty QPlainTextEdit, as it comes and shaped like the pane; and Convert of
# the same Japanese lines in UTF-8 and in Shift-JIS; each three times, alternating, in one run,
# on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tabuvex-pane-bench --parallel "$(nproc)" >/dev/null

data=bench/data/pane_1m.csv
mkdir -p bench/data
# 999,998 rows between the table opening and closing: 1,000,000 lines in the pane.
[ -f "$data" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"name %d\",%d.%02d\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$data"
# The same shape with a Japanese name and note, in UTF-8 and in Shift-JIS (code page 932).
japanese=bench/data/pane_1m_japanese_utf8.csv
shift_jis=bench/data/pane_1m_japanese_shift_jis.csv
[ -f "$japanese" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"品名%d 表計算ｿﾌﾄ\",%d.%02d,東京都千代田区\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$japanese"
[ -f "$shift_jis" ] || iconv -f UTF-8 -t CP932 "$japanese" > "$shift_jis"

export QT_QPA_PLATFORM=offscreen
for round in 1 2 3; do
  for mode in convert insert insert-pane-shaped; do
    taskset -c "${CPU:-0}" build/bench/tabuvex-pane-bench "$mode" "$data" 2>/dev/null
  done
  for file in "$japanese" "$shift_jis"; do
    for mode in convert decode; do
      printf '%s ' "$(basename "$file" .csv)"
      taskset -c "${CPU:-0}" build/bench/tabuvex-pane-bench "$mode" "$file" 2>/dev/null
    done
  done
done
