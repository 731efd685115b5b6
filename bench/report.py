# Turns the files that bench/run.sh leaves in bench/data/ into the markdown figures and the goal checks.
import json
import os
import sys

data = sys.argv[1]
jobs = [line.rstrip("\n").split("\t") for line in open(os.path.join(data, "jobs.tsv"))]
results = json.load(open(os.path.join(data, "times.json")))["results"]

rows = {}
for (kind, name, rss_kib), result in zip(jobs, results):
    rows[kind, name] = {"size": os.path.getsize(os.path.join(data, name)),
                        "median": result["median"],
                        "cpu": result["user"] + result["system"], "rss": int(rss_kib) / 1024}

print("| job | file | size MB | time (median s) | MB/s | ratio to `wc -l` | peak RSS MiB | CPU s (mean user+sys) |")
print("|---|---|---:|---:|---:|---:|---:|---:|")
for (kind, name), r in rows.items():
    ratio = r["median"] / rows["wc -l", name]["median"]
    print("| %s | %s | %.1f | %.3f | %.0f | %.2f | %.1f | %.3f |" % (
        kind, name, r["size"] / 1e6, r["median"], r["size"] / 1e6 / r["median"], ratio, r["rss"],
        r["cpu"]))


def per_byte(kind, name):
    return rows[kind, name]["median"] / rows[kind, name]["size"]


def ratio(kind, name):
    return rows[kind, name]["median"] / rows["wc -l", name]["median"]


def goal(text, value, limit):
    print("- %s: %.2f (goal <= %g): %s" % (text, value, limit, "met" if value <= limit else "MISSED"))


print()
goal("HTML to CSV, multi-line, time / `wc -l`", ratio("html to csv", "table.html"), 3)
goal("CSV to HTML, time / `wc -l`", ratio("csv to html", "table.csv"), 3)
goal("one-line HTML time per byte / multi-line HTML time per byte",
     per_byte("html to csv", "table-oneline.html") / per_byte("html to csv", "table.html"), 1.5)
goal("peak RSS MiB, HTML to CSV, multi-line", rows["html to csv", "table.html"]["rss"], 64)
goal("peak RSS MiB, CSV to HTML, multi-line", rows["csv to html", "table.csv"]["rss"], 64)
print("- pandas time / tabuvex-convert time on table-15mb.html: %.0f (reported only)" % (
    rows["pandas", "table-15mb.html"]["median"] / rows["html to csv", "table-15mb.html"]["median"]))
