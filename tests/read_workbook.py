#!/usr/bin/env python3
"""Prints a workbook's first sheet as an independent reader sees it: a cell a line,
"A1 n 120" for a number and "A2 s 007" for text, line breaks in text as \\n."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        kind = "s" if isinstance(cell.value, str) else "n"
        text = str(cell.value).replace("\n", "\\n")
        wrap = " wrapped" if cell.alignment.wrap_text else ""
        print(f"{cell.coordinate} {kind} {text}{wrap}")
