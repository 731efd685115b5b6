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


def ratio(kind, name, to):
    return rows[kind, name]["median"] / rows[to, name]["median"]


print("| job | file | size MB | time (median s) | MB/s | × `wc -l` | × `cat` | peak RSS MiB | CPU s (mean user+sys) |")
print("|---|---|---:|---:|---:|---:|---:|---:|---:|")
for (kind, name), r in rows.items():
    print("| %s | %s | %.1f | %.3f | %.0f | %.2f | %.2f | %.1f | %.3f |" % (
        kind, name, r["size"] / 1e6, r["median"], r["size"] / 1e6 / r["median"],
        ratio(kind, name, "wc -l"), ratio(kind, name, "cat"), r["rss"], r["cpu"]))



# CPU time (user + system) leaves out the time a command waits for its core, which other work
# on a busy machine adds to the elapsed time of any command.
def cpu_ratio(kind, name, to):
    return rows[kind, name]["cpu"] / rows[to, name]["cpu"]


print()
print("| conversion | file | before × `wc -l` | after × `wc -l` | after × `cat` | after / before "
      "| CPU: after × `wc -l` | CPU: after × `cat` | CPU: after / before |")
print("|---|---|---:|---:|---:|---:|---:|---:|---:|")
for text, name in (("HTML to CSV", "table.html"), ("HTML to CSV, one line", "table-oneline.html"),
                   ("CSV to HTML", "table.csv"), ("HTML to CSV", "table-15mb.html"),
                   ("HTML to CSV, tag-dense", "table-dense.html"),
                   ("HTML to CSV, tag-dense, one line", "table-dense-oneline.html")):
    print("| %s | %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |" % (
        text, name, ratio("before", name, "wc -l"), ratio("after", name, "wc -l"),
        ratio("after", name, "cat"), ratio("after", name, "before"),
        cpu_ratio("after", name, "wc -l"), cpu_ratio("after", name, "cat"),
        cpu_ratio("after", name, "before")))


def goal(text, value, limit, stretch=None):
    status = "met" if value <= limit else "MISSED"
    if stretch is not None:
        status += ", stretch %g %s" % (stretch, "met" if value <= stretch else "missed")
    print("- %s: %.2f (goal <= %g): %s" % (text, value, limit, status))


print()
for text, name, limit in (("HTML to CSV, multi-line", "table.html", 2.5),
                          ("HTML to CSV, one line", "table-oneline.html", 3),
                          ("CSV to HTML", "table.csv", 2.5),
                          ("HTML to CSV, tag-dense", "table-dense.html", 2.5),
                          ("HTML to CSV, tag-dense, one line", "table-dense-oneline.html", 3)):
    goal("%s, time / `wc -l`" % text, ratio("after", name, "wc -l"), limit, 2)
    goal("%s, CPU time / `wc -l`" % text, cpu_ratio("after", name, "wc -l"), limit, 2)
for name in ("table.html", "table-oneline.html", "table.csv"):
    goal("peak RSS MiB, %s" % name, rows["after", name]["rss"], 16)
print("- pandas time / tabuvex-convert time on table-15mb.html: %.0f (reported only)" % (
    rows["pandas", "table-15mb.html"]["median"] / rows["after", "table-15mb.html"]["median"]))
