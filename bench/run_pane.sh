#!/usr/bin/env bash
# Times the result pane: Convert until the pane holds 1,000,000 lines, against inserting the
# same text into an empty QPlainTextEdit, as it comes and shaped like the pane; each three
# times, alternating, in one run, on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tabuvex-pane-bench --parallel "$(nproc)" >/dev/null

data=bench/data/pane_1m.csv
mkdir -p bench/data
# 999,998 rows between the table opening and closing: 1,000,000 lines in the pane.
[ -f "$data" ] || awk 'BEGIN { for (i = 1; i <= 999998; i++) printf "r%d,%d,\"name %d\",%d.%02d\n", i, i * 7, i % 97, i % 1000, i % 100 }' > "$data"

export QT_QPA_PLATFORM=offscreen
for round in 1 2 3; do
  for mode in convert insert insert-pane-shaped; do
    taskset -c "${CPU:-0}" build/bench/tabuvex-pane-bench "$mode" "$data" 2>/dev/null
  done
done
