#!/usr/bin/env bash
# Measures the standard reading of HTML against the classic one and against pandas on the
# bench/data files, all in one run pinned to one core, the commands taking turns round by round,
# and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/release_convert.sh
scripts/install-deps.sh python3-pandas python3-lxml

build=${BUILD_DIR:-build}
data=bench/data
convert=$build/cli/tabuvex-convert
python=/usr/bin/python3  # Debian's, which has pandas and lxml
all=(--columns "1,2,3,4,5,6,7,8")
warmup=${WARMUP:-1}
runs=${RUNS:-5}
cpu=${CPU:-0}

build_release_convert
for f in table.html table-oneline.html table-15mb.html table-dense.html; do
  [ -f "$data/$f" ] || { "$python" bench/make_data.py; break; }
done

# Every check must pass before anything is timed. The bench table's cells hold plain text, so
# both readings give the same bytes, and so does pandas with every cell kept as text.
for f in table.html table-oneline.html table-15mb.html table-dense.html; do
  "$convert" html "$data/$f" "${all[@]}" >"$data/out-classic"
  "$convert" html "$data/$f" "${all[@]}" --standard >"$data/out-standard"
  cmp -s "$data/out-classic" "$data/out-standard" || fail "$f: the two readings differ"
done
echo "check: the standard reading gives the classic reading's bytes on every file"
"$convert" html "$data/table-15mb.html" "${all[@]}" --standard >"$data/out-standard"
"$python" bench/pandas_html_cells.py "$data/table-15mb.html" "$data/out-pandas"
cmp -s "$data/out-standard" "$data/out-pandas" || fail "table-15mb.html: pandas gives other cell texts"
echo "check: pandas gives the standard reading's bytes on table-15mb.html"
rm -f "$data"/out-*

args=()
for f in table.html table-oneline.html table-15mb.html table-dense.html; do
  args+=(-n "classic $f" "$convert html $data/$f ${all[*]}")
  args+=(-n "standard $f" "$convert html $data/$f ${all[*]} --standard")
done
args+=(-n "pandas table-15mb.html" "$python bench/pandas_html_cells.py $data/table-15mb.html /dev/null")
taskset -c "$cpu" "$python" bench/interleaved_cpu.py --warmup "$warmup" --runs "$runs" \
  --json "$data/standard-times.json" "${args[@]}"

echo
echo "Run: $(date -u '+%Y-%m-%d %H:%M UTC'), core $cpu, $runs rounds after $warmup warmup," \
  "medians, pandas $("$python" -c 'import pandas; print(pandas.__version__)')"
"$python" - "$data/standard-times.json" <<'PY'
import json
import sys

results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
print("| file | classic median s | standard median s | classic CPU s | standard CPU s | standard / classic, elapsed | standard / classic, CPU |")
print("|---|---:|---:|---:|---:|---:|---:|")
for f in ("table.html", "table-oneline.html", "table-15mb.html", "table-dense.html"):
    c, s = results["classic " + f], results["standard " + f]
    print("| %s | %.3f | %.3f | %.3f | %.3f | %.2f | %.2f |" % (
        f, c["median"], s["median"], c["cpu"], s["cpu"], s["median"] / c["median"], s["cpu"] / c["cpu"]))
p, s = results["pandas table-15mb.html"], results["standard table-15mb.html"]
print()
print("pandas on table-15mb.html: median %.3f s, CPU %.3f s; %.0f times the standard reading's"
      " elapsed time, %.0f times its CPU time" % (
          p["median"], p["cpu"], p["median"] / s["median"], p["cpu"] / s["cpu"]))
PY
