#!/usr/bin/env python3
"""tabuvex-convert --output-format=xlsx on a Shift-JIS page: the workbook, read back by
openpyxl, holds the cells as the pane shows them (Japanese, not its bytes)."""
import subprocess
import sys
import tempfile

import openpyxl

converter, page = sys.argv[1], sys.argv[2]
with tempfile.NamedTemporaryFile(suffix=".xlsx") as book:
    subprocess.run([converter, "html", page, "--columns", "1,2", "--output-format=xlsx"],
                   stdout=book, check=True)
    sheet = openpyxl.load_workbook(book.name).worksheets[0]
    cells = [[cell.value for cell in row] for row in sheet.iter_rows()]
expected = [["表", "ソフト"], ["能", "十"]]
if cells != expected:
    sys.exit(f"cells {cells!r}, expected {expected!r}")
print("1 passed, 0 failed")
