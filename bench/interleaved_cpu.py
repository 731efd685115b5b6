# Times commands in rounds, each command once per round in turn, on the core this process is
# pinned to, and writes each one's median and least CPU time (user + system of the child) and
# median elapsed time as JSON. The cores of the benchmark machine drift in speed over minutes:
# a ratio of two commands taken in alternation is not skewed by that drift, as one taken from
# two consecutive series of runs is.
#
#   python3 bench/interleaved_cpu.py --runs N --warmup W --json OUT -n NAME 'COMMAND ARGS' ...
import argparse
import json
import os
import shlex
import statistics
import subprocess
import time


def timed(argv):
    """Runs argv with its output thrown away; returns (CPU seconds, elapsed seconds)."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=null)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("failed: " + " ".join(argv))
    return usage.ru_utime + usage.ru_stime, elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--json", required=True)
    parser.add_argument("-n", nargs=2, action="append", metavar=("NAME", "COMMAND"), required=True)
    options = parser.parse_args()
    commands = [(name, shlex.split(command)) for name, command in options.n]
    cpu = {name: [] for name, _ in commands}
    elapsed = {name: [] for name, _ in commands}
    for round_number in range(options.warmup + options.runs):
        for name, argv in commands:
            spent, took = timed(argv)
            if round_number >= options.warmup:
                cpu[name].append(spent)
                elapsed[name].append(took)
    results = [{"command": name, "cpu": statistics.median(cpu[name]), "cpu_least": min(cpu[name]),
                "median": statistics.median(elapsed[name]), "cpu_runs": cpu[name]} for name, _ in commands]
    with open(options.json, "w") as out:
        json.dump({"runs": options.runs, "warmup": options.warmup, "results": results}, out, indent=1)


main()
