#!/usr/bin/env bash
# Measures the byte kernels, each variant this processor runs, on the bench files, and both
# readings of the tag-dense table, its one-line form and the CSV against wc -l: least CPU time
# of interleaved rounds on one core. That every variant gives the same bytes is for the tests and
# fuzz targets; that the conversions give the bytes they gave is bench/run.sh's check.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/release_convert.sh

build=${BUILD_DIR:-build}
data=bench/data
convert=$build/cli/tabuvex-convert
python=/usr/bin/python3
all=(--columns "1,2,3,4,5,6,7,8")
warmup=${WARMUP:-1}
runs=${RUNS:-7}
cpu=${CPU:-0}

build_release_convert
cmake --build "$build" --target tabuvex-kernel-bench -j2 >/dev/null
for f in table.csv table-dense.html table-dense-oneline.html; do
  [ -f "$data/$f" ] || { "$python" bench/make_data.py; break; }
done

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), core $cpu"
echo "Run: $(date -u '+%Y-%m-%d %H:%M UTC'), $runs rounds after $warmup warmup, least CPU time"
for f in table-dense.html table.csv; do
  echo
  echo "tabuvex-kernel-bench, the first block of $f:"
  taskset -c "$cpu" "$build/bench/tabuvex-kernel-bench" "$data/$f"
done

args=()
for job in "html table-dense.html" "html table-dense-oneline.html" "csv table.csv"; do
  read -r kind file <<<"$job"
  args+=(-n "wc -l|$file" "wc -l $data/$file")
  args+=(-n "classic|$file" "$convert $kind $data/$file ${all[*]}")
  args+=(-n "standard|$file" "$convert $kind $data/$file ${all[*]} --standard")
done
taskset -c "$cpu" "$python" bench/interleaved_cpu.py --warmup "$warmup" --runs "$runs" \
  --json "$data/kernel-times.json" "${args[@]}"
echo
"$python" - "$data/kernel-times.json" <<'PY'
import json
import sys

results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
print("| file | `wc -l` CPU s | classic CPU s | standard CPU s | classic × `wc -l` | standard × `wc -l` |")
print("|---|---:|---:|---:|---:|---:|")
for f in ("table-dense.html", "table-dense-oneline.html", "table.csv"):
    w, c, s = (results[k + "|" + f]["cpu_least"] for k in ("wc -l", "classic", "standard"))
    print("| %s | %.4f | %.4f | %.4f | %.2f | %.2f |" % (f, w, c, s, c / w, s / w))
PY
