#!/usr/bin/env python3
"""Fails when a folder includes a folder above it: the layers of the program, lowest first.

Folders on one line are peers: none of them includes another. Tests and benchmarks sit above
everything and may include any folder.
"""
import pathlib
import re
import sys

LAYERS = [
    ["kernels"],
    ["convert"],
    ["io", "text", "xlsx"],
    ["engine"],
    ["settings"],
    ["form"],
    ["ui", "win32", "cli"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/', re.MULTILINE)


def faults(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or path.parts[len(root.parts)] not in RANK:
            continue
        folder = path.parts[len(root.parts)]
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if included not in RANK or included == folder:
                continue
            if RANK[included] >= RANK[folder]:
                yield f"{path.relative_to(root)} includes {included}/, which is not below {folder}/"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(faults(root))
    for fault in found:
        print(fault)
    print(f"{len(found)} include(s) against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
