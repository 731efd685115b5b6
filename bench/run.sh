#!/usr/bin/env bash
# Measures tabuvex-convert against wc -l and pandas on the bench/data files and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh hyperfine python3-pandas python3-lxml time

build=${BUILD_DIR:-build}
data=bench/data
convert=$build/cli/tabuvex-convert
python=/usr/bin/python3  # Debian's, which has pandas and lxml
all=(--columns "1,2,3,4,5,6,7,8")
warmup=${WARMUP:-2}
runs=${RUNS:-10}
# The cores of this kind of machine differ in speed: every command runs on the same one.
cpu=${CPU:-0}

# Build (Release is the project default; refuse anything else).
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" ||
  { echo "run.sh: $build is not a Release build" >&2; exit 1; }
cmake --build "$build" --target tabuvex-convert -j1 >/dev/null

for f in table.csv table.html table-oneline.html table-15mb.html; do
  [ -f "$data/$f" ] || { "$python" bench/make_data.py; break; }
done

# The one-line and the multi-line HTML hold the same table: their CSV must be the same bytes.
"$convert" html "$data/table.html" "${all[@]}" >"$data/out-multiline.csv"
"$convert" html "$data/table-oneline.html" "${all[@]}" >"$data/out-oneline.csv"
if cmp "$data/out-multiline.csv" "$data/out-oneline.csv"; then
  echo "check: one-line and multi-line HTML give identical CSV ($(wc -l <"$data/out-oneline.csv") lines)"
else
  echo "CHECK FAILED: one-line and multi-line HTML give different CSV" >&2
fi
# The CSV holds the same table too: CSV -> HTML -> CSV must give the same bytes again.
"$convert" csv "$data/table.csv" "${all[@]}" >"$data/out-roundtrip.html"
"$convert" html "$data/out-roundtrip.html" "${all[@]}" >"$data/out-roundtrip.csv"
if cmp "$data/out-multiline.csv" "$data/out-roundtrip.csv"; then
  echo "check: CSV -> HTML -> CSV gives the same CSV as the HTML file"
else
  echo "CHECK FAILED: CSV -> HTML -> CSV differs from HTML -> CSV" >&2
fi
rm -f "$data"/out-*

# kind|file|command, in the order of the table.
jobs=(
  "wc -l|table.html|wc -l $data/table.html"
  "html to csv|table.html|$convert html $data/table.html ${all[*]}"
  "wc -l|table-oneline.html|wc -l $data/table-oneline.html"
  "html to csv|table-oneline.html|$convert html $data/table-oneline.html ${all[*]}"
  "wc -l|table.csv|wc -l $data/table.csv"
  "csv to html|table.csv|$convert csv $data/table.csv ${all[*]}"
  "wc -l|table-15mb.html|wc -l $data/table-15mb.html"
  "html to csv|table-15mb.html|$convert html $data/table-15mb.html ${all[*]}"
  "pandas|table-15mb.html|$python bench/pandas_html_to_csv.py $data/table-15mb.html /dev/null"
)

# Peak memory, one run each.
: >"$data/jobs.tsv"
for job in "${jobs[@]}"; do
  IFS='|' read -r kind file command <<<"$job"
  # shellcheck disable=SC2086  # the command is split on blanks on purpose
  taskset -c "$cpu" /usr/bin/time -f %M -o "$data/rss.txt" $command >/dev/null
  printf '%s\t%s\t%s\n' "$kind" "$file" "$(cat "$data/rss.txt")" >>"$data/jobs.tsv"
done

# Times: all commands in one hyperfine run, so that they see the same load.
args=()
for job in "${jobs[@]}"; do
  IFS='|' read -r kind file command <<<"$job"
  args+=(-n "$kind $file" "$command")
done
taskset -c "$cpu" hyperfine -N --style basic --warmup "$warmup" --runs "$runs" --output null \
  --export-json "$data/times.json" "${args[@]}" >&2

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'); $(date -u '+%Y-%m-%d %H:%M UTC')"
"$python" bench/report.py "$data"
