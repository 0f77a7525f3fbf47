#!/usr/bin/env bash
# quindale-cli layout and print on a small test: the JSON shape, the printed
# rows, and the errors (missing font, unreadable section, unwritable output).
set -u
cli=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# No heading file: the missing-file defaults, so no normal font is selected.
# Entry 2 names a section file that is not there.
python3 - "$tmp" <<'PY'
import struct, sys
d = sys.argv[1]
def field(b, n): return (b + b"\0" * n)[:n]
def entry(t, n, title, ext): return struct.pack("<hh", t, n) + field(title, 51) + field(ext, 5)
open(d + "/CELLS.idx", "wb").write(field(b"Cells \xe9t\xe9", 52) + entry(0, 2, b"Short answers", b".001"))
open(d + "/CELLS.001", "wb").write(b"What is a {!b!}cell{!e!}?\r\nThe unit of life\r\nName an organelle.\r\nNucleus\r\n")
open(d + "/LOST.idx", "wb").write(field(b"Lost", 52) + entry(0, 2, b"Gone", b".002"))
PY

"$cli" --help | grep -q "layout TEST.idx" || fail "--help does not explain layout"
"$cli" --help | grep -q "print TEST.idx --output FILE.txt" || fail "--help does not explain print"

# Missing font: the message, no JSON, status 1.
"$cli" layout "$tmp/CELLS.idx" >"$tmp/out" 2>"$tmp/err" && fail "layout without a font gave status 0"
grep -qx "No font selected. You must select a printer font from the page setup window" "$tmp/err" ||
  fail "wrong message for a missing font: $(cat "$tmp/err")"
[ -s "$tmp/out" ] && fail "layout without a font printed JSON"

font=(--font "Courier New 10")
out=$("$cli" layout "$tmp/CELLS.idx" "${font[@]}" 2>"$tmp/err") || fail "layout failed: $(cat "$tmp/err")"
[ -s "$tmp/err" ] && fail "layout wrote messages: $(cat "$tmp/err")"
python3 - "$out" <<'PY' || fail "unexpected layout JSON"
import json, sys
t = json.loads(sys.argv[1])
assert list(t) == ["result", "pages", "device", "items"], list(t)
assert (t["result"], t["pages"]) == (1, 1), t
assert t["device"] == {"charWidth": 30, "lineHeight": 50, "charsPerLine": 85, "linesPerPage": 66}, t["device"]
assert list(t["device"]) == ["charWidth", "lineHeight", "charsPerLine", "linesPerPage"]
items = t["items"]
assert all(list(i) == ["page", "x", "y", "font", "text"] for i in items)
texts = [(i["x"] // 30, i["y"] // 50, i["font"], i["text"]) for i in items]
# Title, the standard heading column, section title, instructions, questions.
assert texts[0] == (5, 1, -1, "Cells \u00e9t\u00e9"), texts[0]
assert texts[1] == (30, 1, -1, "Name " + "_" * 35), texts[1]
assert (5, 6, 3, "Short answers") in texts, texts
assert (5, 10, -1, "  1.") in texts, texts
assert (20, 10, 1, "cell") in texts, texts
assert texts[-1] == (40, 61, -1, "- 1 -"), texts[-1]
PY

out=$("$cli" layout "$tmp/CELLS.idx" "${font[@]}" --type key --columns 40 --lines 30) || fail "layout --type key failed"
python3 - "$out" <<'PY' || fail "unexpected answer key layout"
import json, sys
t = json.loads(sys.argv[1])
assert t["device"]["charsPerLine"] == 40 and t["device"]["linesPerPage"] == 30, t["device"]
texts = [i["text"] for i in t["items"]]
assert "Nucleus" in texts and "organelle." not in texts, texts
ends = [i for i in t["items"] if i["x"] == -1]
assert all(i["y"] == 0 and i["text"] == " " for i in ends), ends
assert t["pages"] == len(ends) + 1, (t["pages"], len(ends))
PY

# An unreadable section: its message, status 1, the rest still laid out.
out=$("$cli" layout "$tmp/LOST.idx" "${font[@]}" 2>"$tmp/err") && fail "an unreadable section gave status 0"
[ -s "$tmp/err" ] || fail "no message for an unreadable section"
python3 - "$out" <<'PY' || fail "unexpected layout of a test with an unreadable section"
import json, sys
t = json.loads(sys.argv[1])
assert "Gone" in [i["text"] for i in t["items"]], t["items"]
PY

# print: pages of rows, UTF-8, form feeds between pages.
"$cli" print "$tmp/CELLS.idx" "${font[@]}" --output "$tmp/cells.txt" 2>"$tmp/err" || fail "print failed: $(cat "$tmp/err")"
python3 - "$tmp/cells.txt" <<'PY' || fail "unexpected printed page"
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert len(rows) == 67 and rows[-1] == "", len(rows)
assert rows[1] == "     Cells \u00e9t\u00e9" + " " * 16 + "Name " + "_" * 35, repr(rows[1])
assert rows[10] == "       1. What is a cell?", repr(rows[10])
assert rows[61] == " " * 40 + "- 1 -", repr(rows[61])
assert all(r == r.rstrip(" ") for r in rows)
PY
"$cli" print "$tmp/CELLS.idx" "${font[@]}" --lines 20 --output "$tmp/short.txt" || fail "print --lines 20 failed"
python3 - "$tmp/short.txt" <<'PY' || fail "pages not parted by a form feed row"
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
feeds = [i for i, r in enumerate(rows) if r == "\f"]
assert feeds and all(f % 21 == 20 for f in feeds), feeds
assert len(rows) == 21 * (len(feeds) + 1), len(rows)
PY

"$cli" print "$tmp/CELLS.idx" "${font[@]}" --output "$tmp/cells.doc" 2>"$tmp/err" && fail "DOC output gave status 0"
grep -q "Only .txt and .pdf output is supported." "$tmp/err" || fail "no message for DOC output"
[ -e "$tmp/cells.doc" ] && fail "DOC output wrote a file"

# Output that cannot be written: a directory that is not there, and (when
# not running as root) a read-only one whose old file must survive.
"$cli" print "$tmp/CELLS.idx" "${font[@]}" --output "$tmp/nodir/out.txt" 2>"$tmp/err" &&
  fail "output into a missing directory gave status 0"
grep -q "Unable to write" "$tmp/err" || fail "no message for output into a missing directory"
mkdir "$tmp/ro"
echo "old" >"$tmp/ro/keep.txt"
chmod a-w "$tmp/ro"
if [ ! -w "$tmp/ro" ]; then
  "$cli" print "$tmp/CELLS.idx" "${font[@]}" --output "$tmp/ro/keep.txt" 2>"$tmp/err" &&
    fail "unwritable output gave status 0"
  grep -q "Unable to write" "$tmp/err" || fail "no message for unwritable output"
  [ "$(cat "$tmp/ro/keep.txt")" = "old" ] || fail "the old file was changed"
fi

"$cli" print "$tmp/CELLS.idx" "${font[@]}" 2>/dev/null && fail "print without --output gave status 0"
"$cli" layout "$tmp/CELLS.idx" --type draft 2>/dev/null && fail "a bad --type gave status 0"
"$cli" layout "$tmp/CELLS.idx" --columns 0 2>/dev/null && fail "--columns 0 gave status 0"
"$cli" layout "$tmp/NONE.idx" "${font[@]}" 2>/dev/null && fail "a missing test gave status 0"

if [ -f "$2/BIOLOGY.idx" ]; then
  for type in test key answers; do
    "$cli" print "$2/BIOLOGY.idx" --type $type --output "$tmp/b.txt" || fail "the sample test does not print as $type"
  done
fi
exit 0
