#!/usr/bin/env bash
# quindale-cli sheet and print-batch --sheets: answer sheets as PDF, their
# geometry as JSON, keys with the correct bubbles filled.
set -u
cli=$1
examples=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Letter paper whatever this machine's locale: the paper's own category.
unset LC_ALL
export LC_PAPER=en_US.UTF-8

"$cli" --help | grep -q "sheet TEST.idx --output SHEET.pdf" || fail "--help does not explain sheet"

# Usage errors: exit 1, a message, nothing written.
t="$examples/BIOLOGY.idx"
for args in "" "$t" "$t --output $tmp/s.pdf --copies 0" "$t --output $tmp/s.pdf --id-digits 11" \
    "$t --output $tmp/s.pdf --open-points 5" "$t --output $tmp/s.pdf --open-points 0,1" \
    "$t --output $tmp/s.pdf --paper legal" "$t --output $tmp/s.pdf --bogus"; do
    # shellcheck disable=SC2086
    if "$cli" sheet $args 2>"$tmp/err"; then fail "sheet $args succeeded"; fi
    grep -q "quindale-cli sheet:" "$tmp/err" || fail "sheet $args gave no message"
done
[ ! -e "$tmp/s.pdf" ] || fail "a usage error wrote the sheet"

# The sample's sheet: one page, its geometry as the layout holds it.
"$cli" sheet "$t" --output "$tmp/s.pdf" --geometry "$tmp/s.json" --open-points 4,2 --id-digits 7 --copies 3 \
    2>"$tmp/err" || { cat "$tmp/err"; fail "sheet failed"; }
pdfinfo "$tmp/s.pdf" | grep -q "^Pages: *3$" || fail "3 copies are not 3 pages"
pdftotext "$tmp/s.pdf" - | grep -q "Fill the circle completely with a dark pen or pencil." || fail "no instruction line"
python3 - "$tmp/s.json" <<'PY' || fail "geometry JSON"
import json, sys
g = json.load(open(sys.argv[1]))
assert g["format"] == 1 and g["version"] == 0 and len(g["test"]) == 12, g
(p,) = g["pages"]
assert p["page"] == 1 and p["size"] == [612, 792], p["size"]
assert len(p["marks"]) == 4 and all(m["size"] > 14 for m in p["marks"])
assert len(p["id"]) == 70 and {b["digit"] for b in p["id"]} == set(range(7))
rows = {}
for b in p["bubbles"]:
    rows.setdefault((b["section"], b["question"]), []).append(b["answer"])
# 6 Multiple Choice A-E, 6 Matching A-F, 3 True/False, 7 Group Answer A-E.
assert [s for s, q in rows].count(2) == 6 and rows[(2, 1)] == list("ABCDE"), rows
assert rows[(3, 1)] == list("ABCDEF") and rows[(4, 3)] == ["T", "F"] and rows[(6, 7)] == list("ABCDE"), rows
scores = {}
for b in p["scores"]:
    scores.setdefault((b["section"], b["question"]), []).append(b["points"])
assert scores[(1, 3)] == [0, 1, 2, 3, 4] and scores[(5, 5)] == [0, 1, 2], scores
assert all(b["r"] > 5.6 for b in p["bubbles"] + p["scores"] + p["id"])
PY

# The same test gives the same geometry; the key fills one bubble a question.
"$cli" sheet "$t" --output "$tmp/again.pdf" --geometry "$tmp/again.json" --open-points 4,2 --id-digits 7 \
    2>/dev/null || fail "second sheet failed"
cmp -s "$tmp/s.json" "$tmp/again.json" || fail "the geometry changed between two runs"
"$cli" sheet "$t" --key --no-open --output "$tmp/key.pdf" --geometry "$tmp/key.json" 2>/dev/null || fail "key failed"
"$cli" sheet "$t" --no-open --output "$tmp/plain.pdf" 2>/dev/null || fail "plain sheet failed"
python3 -c "import json,sys; p=json.load(open(sys.argv[1]))['pages'][0]; assert p['scores']==[] and len(p['id'])==60" \
    "$tmp/key.json" || fail "--no-open or the default digits"
pdftoppm -r 50 -gray "$tmp/key.pdf" "$tmp/key" && pdftoppm -r 50 -gray "$tmp/plain.pdf" "$tmp/plain" || fail "pdftoppm"
python3 - "$tmp"/key*.pgm "$tmp"/plain*.pgm <<'PY' || fail "the key is no darker than the sheet"
import sys
def dark(path):
    data = open(path, "rb").read()
    return sum(1 for b in data if b < 100)
# 22 filled bubbles of about 16 dark pixels at 50 dpi each, at the least.
assert dark(sys.argv[1]) > dark(sys.argv[2]) + 200, (dark(sys.argv[1]), dark(sys.argv[2]))
PY

# A question whose correct choice does not print: a warning, status 0.
mkdir "$tmp/one"
cp "$examples"/BIOLOGY.* "$tmp/one/"
python3 - "$tmp/one/BIOLOGY.002" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\r\n")
# The first question's choices follow its text; its correct one (B) becomes "x".
lines[2] = b"x"
open(path, "wb").write(b"\r\n".join(lines))
PY
"$cli" sheet "$tmp/one/BIOLOGY.idx" --output "$tmp/one.pdf" 2>"$tmp/err" || { cat "$tmp/err"; fail "sheet with a short choice failed"; }
grep -q "warning: .*BIOLOGY.idx: Question 1 of section 2 (Cell Biology and Genetics): its correct answer does not print" \
    "$tmp/err" || { cat "$tmp/err"; fail "no warning about the unprinted answer"; }

# print-batch --sheets: TEMPnn-sheet.pdf beside each version, version in the QR text too.
mkdir "$tmp/src" "$tmp/out"
cp "$examples"/BIOLOGY.* "$tmp/src/"
"$cli" batch "$tmp/src/BIOLOGY.idx" --tests 2 --use 1,2,1,2,2,3 --seed 5 >/dev/null 2>&1 || fail "batch failed"
"$cli" print-batch "$tmp/src" --output-dir "$tmp/out" --sheets 2>"$tmp/err" || { cat "$tmp/err"; fail "print-batch --sheets failed"; }
[ "$(cd "$tmp/out" && ls | tr '\n' ' ')" = "TEMP01-sheet.pdf TEMP01.pdf TEMP02-sheet.pdf TEMP02.pdf " ] \
    || fail "unexpected files: $(ls "$tmp/out")"
pdftotext "$tmp/out/TEMP02-sheet.pdf" - | grep -q "Version 2" || fail "TEMP02's sheet does not name its version"
echo "sheet: ok"
