#!/usr/bin/env bash
# Measures the standard reading of HTML against the classic one and against pandas on the
# bench/data files, all side by side in one hyperfine run pinned to one core, and prints the
# figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh hyperfine python3-pandas python3-lxml time

build=${BUILD_DIR:-build}
data=bench/data
convert=$build/cli/tabuvex-convert
python=/usr/bin/python3  # Debian's, which has pandas and lxml
all=(--columns "1,2,3,4,5,6,7,8")
warmup=${WARMUP:-1}
runs=${RUNS:-5}
cpu=${CPU:-0}

fail() {
  echo "CHECK FAILED: $*" >&2
  exit 1
}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" ||
  { echo "run_standard.sh: $build is not a Release build" >&2; exit 1; }
cmake --build "$build" --target tabuvex-convert -j2 >/dev/null
for f in table.html table-oneline.html table-15mb.html; do
  [ -f "$data/$f" ] || { "$python" bench/make_data.py; break; }
done

# Every check must pass before anything is timed. The bench table's cells hold plain text, so
# both readings give the same bytes, and so does pandas with every cell kept as text.
for f in table.html table-oneline.html table-15mb.html; do
  "$convert" html "$data/$f" "${all[@]}" >"$data/out-classic"
  "$convert" html "$data/$f" "${all[@]}" --standard >"$data/out-standard"
  cmp -s "$data/out-classic" "$data/out-standard" || fail "$f: the two readings differ"
done
echo "check: the standard reading gives the classic reading's bytes on every file"
"$python" bench/pandas_html_cells.py "$data/table-15mb.html" "$data/out-pandas"
cmp -s "$data/out-standard" "$data/out-pandas" || fail "table-15mb.html: pandas gives other cell texts"
echo "check: pandas gives the standard reading's bytes on table-15mb.html"
rm -f "$data"/out-*

args=()
for f in table.html table-oneline.html table-15mb.html; do
  args+=(-n "classic $f" "$convert html $data/$f ${all[*]}")
  args+=(-n "standard $f" "$convert html $data/$f ${all[*]} --standard")
done
args+=(-n "pandas table-15mb.html" "$python bench/pandas_html_cells.py $data/table-15mb.html /dev/null")
taskset -c "$cpu" hyperfine -N --style basic --warmup "$warmup" --runs "$runs" --output null \
  --export-json "$data/standard-times.json" "${args[@]}" >&2

echo
echo "Run: $(date -u '+%Y-%m-%d %H:%M UTC'), core $cpu, $runs runs after $warmup warmup," \
  "$(hyperfine --version), pandas $("$python" -c 'import pandas; print(pandas.__version__)')"
"$python" - "$data/standard-times.json" <<'PY'
import json
import sys

results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
def cpu(name):
    return results[name]["user"] + results[name]["system"]
print("| file | classic median s | standard median s | classic CPU s | standard CPU s | standard / classic, elapsed | standard / classic, CPU |")
print("|---|---:|---:|---:|---:|---:|---:|")
for f in ("table.html", "table-oneline.html", "table-15mb.html"):
    c, s = results["classic " + f], results["standard " + f]
    print("| %s | %.3f | %.3f | %.3f | %.3f | %.2f | %.2f |" % (
        f, c["median"], s["median"], cpu("classic " + f), cpu("standard " + f),
        s["median"] / c["median"], cpu("standard " + f) / cpu("classic " + f)))
p, s = results["pandas table-15mb.html"], results["standard table-15mb.html"]
print()
print("pandas on table-15mb.html: median %.3f s, CPU %.3f s; %.0f times the standard reading's"
      " elapsed time, %.0f times its CPU time" % (
          p["median"], cpu("pandas table-15mb.html"), p["median"] / s["median"],
          cpu("pandas table-15mb.html") / cpu("standard table-15mb.html")))
PY
