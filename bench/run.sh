#!/usr/bin/env bash
# Measures tabuvex-convert, as built now and as it was before the block walk, against wc -l, cat
# and pandas on the bench/data files, all side by side in one hyperfine run, and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/release_convert.sh
scripts/install-deps.sh hyperfine python3-pandas python3-lxml time

build=${BUILD_DIR:-build}
# The last commit before the conversions walked one scan per block: built from git into a
# second directory, so that before and after run in the same hyperfine run.
base=${BASE:-5b268fc}
base_build=${BASE_BUILD_DIR:-build-base}
data=bench/data
convert=$build/cli/tabuvex-convert
# The driver lived in bench/ then.
before=$base_build/bench/tabuvex-convert
python=/usr/bin/python3  # Debian's, which has pandas and lxml
all=(--columns "1,2,3,4,5,6,7,8")
warmup=${WARMUP:-2}
runs=${RUNS:-10}
# The cores of this kind of machine differ in speed: every command runs on the same one.
cpu=${CPU:-0}

build_release_convert
base_commit=$(git rev-parse "$base^{commit}")
if [ "$(cat "$base_build/commit" 2>/dev/null)" != "$base_commit" ]; then
  rm -rf "$base_build" "$base_build-src"
  mkdir -p "$base_build-src"
  git archive "$base_commit" | tar -x -C "$base_build-src"
  cmake -S "$base_build-src" -B "$base_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$base_build" --target tabuvex-convert -j2 >/dev/null
  echo "$base_commit" >"$base_build/commit"
fi

for f in table.csv table.html table-oneline.html table-15mb.html table-dense.html table-dense-oneline.html; do
  [ -f "$data/$f" ] || { "$python" bench/make_data.py; break; }
done

# Every check must pass before anything is timed.
# The one-line and the multi-line HTML hold the same table: their CSV must be the same bytes.
"$convert" html "$data/table.html" "${all[@]}" >"$data/out-multiline.csv"
"$convert" html "$data/table-oneline.html" "${all[@]}" >"$data/out-oneline.csv"
cmp -s "$data/out-multiline.csv" "$data/out-oneline.csv" ||
  fail "one-line and multi-line HTML give different CSV"
echo "check: one-line and multi-line HTML give identical CSV ($(wc -l <"$data/out-oneline.csv") lines)"
# The CSV holds the same table too: CSV -> HTML -> CSV must give the same bytes again.
"$convert" csv "$data/table.csv" "${all[@]}" >"$data/out-roundtrip.html"
"$convert" html "$data/out-roundtrip.html" "${all[@]}" >"$data/out-roundtrip.csv"
cmp -s "$data/out-multiline.csv" "$data/out-roundtrip.csv" ||
  fail "CSV -> HTML -> CSV differs from HTML -> CSV"
echo "check: CSV -> HTML -> CSV gives the same CSV as the HTML file"
# The build measured gives the bytes that the build before gave, on every file.
for job in "html table.html" "html table-oneline.html" "html table-15mb.html" "csv table.csv" \
  "html table-dense.html" "html table-dense-oneline.html"; do
  read -r kind file <<<"$job"
  "$convert" "$kind" "$data/$file" "${all[@]}" >"$data/out-after"
  "$before" "$kind" "$data/$file" "${all[@]}" >"$data/out-before"
  cmp -s "$data/out-after" "$data/out-before" || fail "$kind $file: output differs from $base"
done
echo "check: every output is byte for byte the output of $base"
rm -f "$data"/out-*

# kind|file|command, in the order of the table.
jobs=()
for job in "html table.html" "html table-oneline.html" "csv table.csv" "html table-15mb.html" \
  "html table-dense.html" "html table-dense-oneline.html"; do
  read -r kind file <<<"$job"
  jobs+=(
    "wc -l|$file|wc -l $data/$file"
    "cat|$file|cat $data/$file"
    "before|$file|$before $kind $data/$file ${all[*]}"
    "after|$file|$convert $kind $data/$file ${all[*]}"
  )
done
jobs+=("pandas|table-15mb.html|$python bench/pandas_html_to_csv.py $data/table-15mb.html /dev/null")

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
memory=$(awk '/MemTotal/ { printf "%.0f GB RAM", $2 / 1e6 }' /proc/meminfo)
os=$(. /etc/os-release && echo "$PRETTY_NAME")
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $memory," \
  "$os, $(wc --version | head -1), $(hyperfine --version), pandas $("$python" -c 'import pandas; print(pandas.__version__)')"
echo "Run: $(date -u '+%Y-%m-%d %H:%M UTC'), core $cpu, $runs runs after $warmup warmup; before = $base"
"$python" bench/report.py "$data"
