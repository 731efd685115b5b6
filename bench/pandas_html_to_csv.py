# Reference point for the benchmark: pandas reads the first HTML table of a file and writes it as CSV.
import sys

import pandas

pandas.read_html(sys.argv[1], encoding="utf-8")[0].to_csv(sys.argv[2], index=False)
