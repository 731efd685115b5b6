#!/usr/bin/env python3
# Runs tabuvex-convert on hostile pages under a memory limit (prlimit --data) and checks the
# exit status, how many lines came out and that the lines before a fault are kept.
#
#   python3 tests/hostile_pages.py path/to/tabuvex-convert
import os
import subprocess
import sys
import tempfile

MIB = 1 << 20
ALL = "1,2,3,4,5,6,7,8"


def amplified(cell_bytes, rowspan, rows, cells=8, colspan=1, group=""):
    """Cells that reach down over many rows, then those rows without a cell of their own."""
    attributes = "rowspan=%d" % rowspan + (" colspan=%d" % colspan if colspan > 1 else "")
    cell = "<td %s>%s</td>" % (attributes, "x" * cell_bytes)
    return "<table>%s<tr>%s</tr>%s</table>" % (group, cell * cells, "<tr>" * rows)


# name, page, columns, memory limit, exit status, lines, the first line
CASES = [
    # Eight cells of 16 KiB with rowspan=65534 over 65,533 rows: 393 KB of page, a GiB of lines
    # in one column; held a block at a time, the lines took 1 GiB (3 GiB for three columns).
    ("amplification, one column", amplified(16 * 1024, 65534, 65533), "1", 64 * MIB, 0, 65534,
     '"' + "x" * 16384 + '"'),
    ("amplification, every column", amplified(16 * 1024, 65534, 2000), ALL, 64 * MIB, 0, 2001, None),
    ("rowspan 0 to the group's end", amplified(16 * 1024, 0, 20000, group="<tbody>"), "1,2", 64 * MIB, 0, 20001,
     None),
    ("one cell over every column", amplified(64 * 1024, 65534, 2000, cells=1, colspan=1000), ALL, 64 * MIB, 0,
     2001, None),
    # A footer's rows are held until the table ends only up to 4 MiB of lines.
    ("a long footer", "<table><tfoot>" + "<tr><td>%s</td></tr>" % ("f" * 1000) * 20000 +
     "</tfoot><tr><td>body</td></tr></table>", "1", 64 * MIB, 0, 20001, '"' + "f" * 1000 + '"'),
    # A row whose line passes 256 MiB stops the run; the rows before it stay.
    ("a row past the longest line", "<table><tr><td>first</td></tr><tr><td colspan=8>" + "y" * (33 * MIB) +
     "</td></tr></table>", ALL, 640 * MIB, 6, 1, '"first","","","","","","",""'),
    # Memory runs out on a row that is within the bound: the rows before it stay.
    ("memory runs out in a row", "<table><tr><td>first</td></tr><tr><td colspan=8>" + "y" * (20 * MIB) +
     "</td></tr></table>", ALL, 96 * MIB, 6, 1, '"first","","","","","","",""'),
]


def run(convert, name, page, columns, limit, status, lines, first):
    with tempfile.NamedTemporaryFile(suffix=".html") as file:
        file.write(page.encode())
        file.flush()
        command = ["prlimit", "--data=%d" % limit, convert, "html", file.name, "--standard", "--columns", columns]
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        count, head, tail = 0, b"", b""
        while True:
            chunk = child.stdout.read(1 << 20)
            if not chunk:
                break
            count += chunk.count(b"\n")
            if len(head) < 1 << 16:
                head += chunk[: 1 << 16]
            tail = (tail + chunk)[-2:]
        error = child.stderr.read().decode()
        child.wait()
    problems = []
    if child.returncode != status:
        problems.append("exit status %d, not %d (%s)" % (child.returncode, status, error.strip()))
    if count != lines:
        problems.append("%d lines, not %d" % (count, lines))
    if count > 0 and tail != b"\r\n":
        problems.append("the last line is cut")
    if first is not None and not head.startswith(first.encode() + b"\r\n"):
        problems.append("the first line is not " + first[:40])
    if status == 6 and "メモリが不足しています" not in error:
        problems.append("no message: " + error.strip())
    for problem in problems:
        print("%s: %s" % (name, problem))
    return not problems


def main():
    convert = sys.argv[1]
    results = [run(convert, *case) for case in CASES]
    print("%d of %d hostile pages as expected" % (sum(results), len(results)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
