#!/usr/bin/env python3
"""Draws the program's icon, the pixel drawing app/tabuvex.xpm, as a scalable SVG.

Usage: make_icon_svg.py tabuvex.xpm icon.svg

Each run of like pixels in a row becomes one square-edged rectangle, so the SVG shows exactly
the drawing at any size, and the PNG sizes of the icon theme are rendered from it.
"""
import re
import sys


def read_xpm(path):
    """The width, height, colour of each key (None for transparent) and pixel rows of an XPM."""
    with open(path, encoding="ascii") as xpm:
        strings = re.findall(r'"([^"]*)"', xpm.read())
    width, height, colour_count, key_size = (int(n) for n in strings[0].split()[:4])
    colours = {}
    for entry in strings[1:1 + colour_count]:
        key, rest = entry[:key_size], entry[key_size:].split()
        value = rest[rest.index("c") + 1]
        colours[key] = None if value.lower() == "none" else value
    rows = strings[1 + colour_count:1 + colour_count + height]
    if len(rows) != height or any(len(row) != width * key_size for row in rows):
        sys.exit(f"{path}: the pixel rows do not match {width}x{height}")
    return width, height, colours, [[row[i:i + key_size] for i in range(0, len(row), key_size)]
                                    for row in rows]


def runs(row):
    """(start, length, key) of each run of equal keys in a row of pixels."""
    start = 0
    for end in range(1, len(row) + 1):
        if end == len(row) or row[end] != row[start]:
            yield start, end - start, row[start]
            start = end


def main():
    source, target = sys.argv[1:3]
    width, height, colours, rows = read_xpm(source)
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">']
    for y, row in enumerate(rows):
        for x, length, key in runs(row):
            if colours[key] is not None:
                lines.append(f'<rect x="{x}" y="{y}" width="{length}" height="1" '
                             f'fill="{colours[key]}"/>')
    lines.append("</svg>")
    with open(target, "w", encoding="ascii", newline="\n") as svg:
        svg.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
