# Writes the benchmark inputs into bench/data/: one table as CSV, as HTML one row per line, as HTML on one line, and a 15 MB HTML;
# a tag-dense HTML table of short cells, one row per line and on one line; and a page of a million
# small tables, for the list of them, also inside one layout table as pages are. `make_data.py
# tables` writes those two pages alone.
import os
import random
import sys

ROWS = 1_000_000
SMALL_HTML_BYTES = 15_000_000
SEED = 20240601
# The tag-dense table: short cells without attributes, a "<" about every 8 bytes, 160 MB.
DENSE_HTML_BYTES = 160_000_000
DENSE_SEED = 20261215

WORDS = ("alpha", "bravo", "delta", "kilo", "lima", "oscar", "tango", "victor", "zulu",
         "north", "south", "stock", "order", "parcel", "invoice", "blue", "green", "spare")
JAPANESE = ("東京", "大阪", "名古屋", "福岡", "株式会社", "商品", "在庫", "出荷", "請求書",
            "見積", "注文", "テスト", "データ", "ﾃﾞｰﾀ", "ｶﾀｶﾅ", "売上", "倉庫")
HEADER = ("id", "code", "item", "名前", "price", "date", "qty", "note")
NUMERIC = (0, 4, 6)  # columns whose HTML cells carry class="n"


def make_rows(rng):
    """Yields each row as (cells, csv_fields): the cell texts and how the CSV writes them."""
    for i in range(1, ROWS + 1):
        code = "%s-%04d" % (rng.choice(("AB", "CX", "JP", "QZ")), rng.randrange(10000))
        item = "%s %s %d" % (rng.choice(WORDS).title(), rng.choice(WORDS), rng.randrange(1000))
        name = "".join(rng.choice(JAPANESE) for _ in range(rng.randint(1, 3)))
        price = "%d.%02d" % (rng.randrange(100000), rng.randrange(100))
        date = "20%02d-%02d-%02d" % (rng.randrange(10, 25), rng.randint(1, 12), rng.randint(1, 28))
        qty = str(rng.randint(1, 999))
        note = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 9)))
        cells = (str(i), code, item, name, price, date, qty, note)
        fields = list(cells)
        fields[2] = '"%s"' % item  # always quoted
        if rng.random() < 0.3:
            fields[1] = '"%s"' % code  # sometimes quoted
        if rng.random() < 0.2:
            fields[3] = '"%s"' % name
        yield cells, fields


def html_row(cells, tag="td"):
    parts = []
    for k, text in enumerate(cells):
        opening = '<%s class="n">' % tag if tag == "td" and k in NUMERIC else "<%s>" % tag
        parts.append("%s%s</%s>" % (opening, text, tag))
    return "<tr>" + "".join(parts) + "</tr>"


HTML_HEAD = ['<!DOCTYPE html>', '<html lang="ja">',
             '<head><meta charset="utf-8"><title>Tabuvex bench</title></head>', '<body>',
             '<table border="1" class="data">', html_row(HEADER, "th")]
HTML_TAIL = ['</table>', '</body>', '</html>']


def dense_rows(rng):
    """Yields rows of eight short cells until the table holds DENSE_HTML_BYTES."""
    # Texts of 4 to 11 bytes: with the tags, a row of 144 bytes holds 18 "<".
    letters = "abcdefghijklmnopqrstuvwxyz0123456789"
    short = ["".join(rng.choice(letters) for _ in range(rng.randint(4, 11))) for _ in range(5000)]
    written = 0
    while written < DENSE_HTML_BYTES:
        row = "<tr>" + "".join("<td>%s</td>" % rng.choice(short) for _ in range(8)) + "</tr>"
        written += len(row.encode()) + 1
        yield row


def make_dense(out):
    rng = random.Random(DENSE_SEED)
    paths = [os.path.join(out, k) for k in ("table-dense.html", "table-dense-oneline.html")]
    with open(paths[0], "w", encoding="utf-8", newline="") as lines, \
            open(paths[1], "w", encoding="utf-8", newline="") as one:
        lines.write("<table>\n")
        one.write("<table>")
        for row in dense_rows(rng):
            lines.write(row + "\n")
            one.write(row)
        lines.write("</table>\n")
        one.write("</table>")
    for p in paths:
        print("%-60s %8.1f MB" % (p, os.path.getsize(p) / 1e6), file=sys.stderr)


# The page of a million tables, each a caption and two rows of two cells.
TABLES = 1_000_000


def make_tables(out):
    # The wrapped page: the same tables in the one cell of a layout table, table 1.
    for name, start, end in (("tables-1m.html", "", ""),
                             ("tables-1m-wrapped.html", "<table><tr><td>\n", "</td></tr></table>\n")):
        path = os.path.join(out, name)
        with open(path, "w", encoding="utf-8", newline="") as page:
            page.write("<html><body>\n" + start)
            for i in range(1, TABLES + 1):
                page.write("<table><caption>表 %d</caption><tr><td>名前</td><td>数</td></tr>"
                           "<tr><td>item %d</td><td>%d</td></tr></table>\n" % (i, i, i % 997))
            page.write(end + "</body></html>\n")
        print("%-60s %8.1f MB" % (path, os.path.getsize(path) / 1e6), file=sys.stderr)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
    os.makedirs(out, exist_ok=True)
    if sys.argv[1:] == ["tables"]:
        make_tables(out)
        return
    rng = random.Random(SEED)
    paths = {k: os.path.join(out, k) for k in
             ("table.csv", "table.html", "table-oneline.html", "table-15mb.html")}
    files = {k: open(p, "w", encoding="utf-8", newline="") for k, p in paths.items()}
    csv, html, one, small = (files[k] for k in paths)

    csv.write(",".join(HEADER) + "\n")
    html.write("\n".join(HTML_HEAD) + "\n")
    one.write("".join(HTML_HEAD))
    small.write("\n".join(HTML_HEAD) + "\n")
    small_bytes = sum(len(s.encode()) + 1 for s in HTML_HEAD)
    for cells, fields in make_rows(rng):
        csv.write(",".join(fields) + "\n")
        row = html_row(cells)
        html.write(row + "\n")
        one.write(row)
        if small_bytes < SMALL_HTML_BYTES:
            small.write(row + "\n")
            small_bytes += len(row.encode()) + 1
    html.write("\n".join(HTML_TAIL) + "\n")
    one.write("".join(HTML_TAIL))
    small.write("\n".join(HTML_TAIL) + "\n")
    for f in files.values():
        f.close()
    for p in paths.values():
        print("%-60s %8.1f MB" % (p, os.path.getsize(p) / 1e6), file=sys.stderr)
    make_dense(out)
    make_tables(out)


if __name__ == "__main__":
    main()
