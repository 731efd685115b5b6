#!/usr/bin/env bash
# Measures writing the million-row bench table as an Excel workbook against saving it as
# UTF-8 CSV, both through tabuvex-convert, in one run on two cores (the workbook makes its rows
# and deflates them on threads of its own; two are the fewest cores a machine here has), the
# commands taking turns round by round; then the workbook's peak memory. The workbook is
# checked by unzipping it first.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/release_convert.sh

build=${BUILD_DIR:-build}
data=bench/data
convert=$build/cli/tabuvex-convert
all=(--columns "1,2,3,4,5,6,7,8")
cores=${CPUS:-0,1}

build_release_convert
[ -f "$data/table.html" ] || python3 bench/make_data.py

"$convert" html "$data/table.html" "${all[@]}" --output-format=xlsx >"$data/out.xlsx"
# zipfile checks every entry's checksum as it reads it.
rows=$(python3 -c "import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').count(b'<row>'))" "$data/out.xlsx")
[ "$rows" = 1000001 ] || fail "the workbook holds $rows rows, not 1000001"
echo "check: the workbook reads back with 1000001 rows ($(stat -c %s "$data/out.xlsx") bytes)"
rm -f "$data/out.xlsx"

echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-)"
taskset -c "$cores" python3 bench/interleaved_cpu.py --runs "${RUNS:-5}" --warmup 1 --json "$data/workbook.json" \
  -n "csv utf-8" "$convert html $data/table.html ${all[*]} --output-encoding=utf-8" \
  -n "xlsx" "$convert html $data/table.html ${all[*]} --output-format=xlsx"
python3 - "$data/workbook.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
csv, book = results["csv utf-8"], results["xlsx"]
for name, r in results.items():
    print(f"{name:10} elapsed {r['median']:.3f} s  cpu {r['cpu']:.3f} s")
print(f"xlsx / csv elapsed: {book['median'] / csv['median']:.2f}")
PY
/usr/bin/time -f "xlsx peak memory: %M KiB" taskset -c "$cores" "$convert" html "$data/table.html" "${all[@]}" --output-format=xlsx >/dev/null
