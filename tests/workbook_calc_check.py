#!/usr/bin/env python3
"""LibreOffice Calc, headless, opens the workbook tabuvex-convert writes of a page and shows
every cell as written: postal codes, phone numbers, "007", "1,200" and "105%" stay text, plain
numbers are numbers."""
import pathlib
import subprocess
import sys
import tempfile

converter, page, soffice = sys.argv[1], sys.argv[2], sys.argv[3]
expected = ("郵便番号,電話,数,率\n"
            "0012345,03-1234-5678,\"1,200\",105%\n"
            "9800811,007,42,0.5\n")
with tempfile.TemporaryDirectory() as folder:
    book = pathlib.Path(folder) / "book.xlsx"
    with open(book, "wb") as out:
        subprocess.run([converter, "html", page, "--columns", "1,2,3,4", "--output-format=xlsx"],
                       stdout=out, check=True)
    # Comma-separated UTF-8 (76), every sheet; a profile of its own, so that nothing of the
    # user's is read or written.
    subprocess.run([soffice, "--headless", "--norestore",
                    f"-env:UserInstallation=file://{folder}/profile",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                    "--outdir", folder, str(book)],
                   check=True, capture_output=True, timeout=300)
    shown = (pathlib.Path(folder) / "book-Sheet1.csv").read_text(encoding="utf-8")
if shown.replace("\r\n", "\n").rstrip("\n") != expected.rstrip("\n"):
    sys.exit(f"Calc shows {shown!r}, expected {expected!r}")
print("1 passed, 0 failed")
