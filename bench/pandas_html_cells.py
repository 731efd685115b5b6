# Reference point for the standard reading: pandas reads the first HTML table of a file with every
# cell kept as its text, and writes it as CSV the way tabuvex-convert does (every field quoted,
# CR LF), so that the two outputs can be compared byte for byte.
import csv
import sys

import pandas

table = pandas.read_html(sys.argv[1], encoding="utf-8", keep_default_na=False,
                         converters={column: str for column in range(8)})[0]
table.to_csv(sys.argv[2], index=False, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
