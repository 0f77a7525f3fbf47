#!/usr/bin/env bash
# quindale-cli show: the JSON shape, messages and exit status.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" --help | grep -q "show TEST.idx" || fail "--help does not explain show"

# A test built by hand: title, one Essay entry with an accented title.
python3 - "$tmp" <<'PY'
import struct, sys
d = sys.argv[1]
def field(b, n): return (b + b"\0" * n)[:n]
idx = field(b"Cells \xe9t\xe9", 52) + struct.pack("<hh", 0, 2) + field(b"Short answers", 51) + field(b".001", 5)
open(d + "/CELLS.idx", "wb").write(idx)
open(d + "/CELLS.001", "wb").write(b"Q1\r\nA1\r\nQ2\r\nA2\r\n")
open(d + "/BAD.idx", "wb").write(field(b"x", 52) + struct.pack("<hh", 9, 1) + field(b"t", 51) + field(b".001", 5))
PY

out=$("$cli" show "$tmp/CELLS.idx" 2>"$tmp/err") || fail "show CELLS.idx failed: $(cat "$tmp/err")"
python3 - "$out" <<'PY' || fail "unexpected JSON"
import json, sys
t = json.loads(sys.argv[1])
assert list(t) == ["title", "pageSetup", "sections"], list(t)
assert t["title"] == "Cells \u00e9t\u00e9", t["title"]
ps = t["pageSetup"]
assert list(ps) == ["instructions", "teacher", "class", "margin", "essaySpace", "identSpace", "oneAnswerPerLine",
                    "sectionTitles", "stdHeading", "outputType", "numberConsecutively", "stdHeadings",
                    "normalFont", "instrFont"], list(ps)
assert ps["instructions"][1] == "MULTIPLE CHOICE -- Write the letter of your choice in the blank.", ps["instructions"]
assert ps["stdHeadings"] == ["Name", "Student No.", "Date"]
assert list(ps["normalFont"]) == ["faceName", "height", "width", "escapement", "orientation", "weight", "italic",
                                  "underline", "strikeOut", "charSet", "outPrecision", "clipPrecision", "quality",
                                  "pitchAndFamily"]
s = t["sections"][0]
assert list(s) == ["type", "typeName", "title", "count", "ext", "line", "questions"], list(s)
assert (s["type"], s["typeName"], s["count"], s["ext"]) == (0, "Essay", 2, ".001"), s
assert s["line"] == "Essay - Short answers (2)", s["line"]
PY

if [ -w /dev/full ]; then
  "$cli" show "$tmp/CELLS.idx" >/dev/full 2>"$tmp/err" && fail "output lost on a full disk gave exit status 0"
  grep -q "Unable to write the output" "$tmp/err" || fail "no message for output that could not be written"
fi

"$cli" show "$tmp/BAD.idx" >"$tmp/out" 2>"$tmp/err" && fail "a damaged index gave exit status 0"
grep -q "not a test index, or it is damaged" "$tmp/err" || fail "no message for a damaged index"
[ -s "$tmp/out" ] && fail "a damaged index printed JSON"

"$cli" show "$tmp/CELLS.001" 2>"$tmp/err" && fail "a section file opened as a test"
grep -qx "The selected file is not a test index (\*.idx)" "$tmp/err" || fail "wrong message for a non-index path"

"$cli" show "$tmp/NONE.idx" 2>"$tmp/err" && fail "a missing file gave exit status 0"
grep -q "Cannot find this file." "$tmp/err" || fail "no message for a missing file"

if [ -f "$2/BIOLOGY.idx" ]; then
  "$cli" show "$2/BIOLOGY.idx" >/dev/null || fail "the sample test does not show"
fi
echo "ok"
