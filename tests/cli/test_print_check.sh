#!/usr/bin/env bash
# quindale-cli check, and the warnings of print and print-batch: a small
# test with one problem of each kind, as lines and as JSON; --strict.
set -u
cli=$1
examples=$2
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The sample's heading file gives the test its fonts.
python3 - "$tmp" "$examples" <<'PY'
import shutil, struct, sys
d, examples = sys.argv[1], sys.argv[2]
def field(b, n): return (b + b"\0" * n)[:n]
def entry(t, n, title, ext): return struct.pack("<hh", t, n) + field(title, 51) + field(ext, 5)
open(d + "/SUMS.idx", "wb").write(field(b"Sums", 52) + entry(1, 2, b"Choices", b".001")
                                  + entry(0, 2, b"Essays", b".002") + entry(0, 1, b"Lost", b".003"))
shutil.copy(examples + "/BIOLOGY.hed", d + "/SUMS.hed")
# Question 1: choices of one character as the old program kept them; the
# key names B, which never prints.
open(d + "/SUMS.001", "wb").write(b"2 + 3 =\r\n4\r\n5\r\n6\r\n\r\n\r\n1\r\n"
                                  b"Which is a gas?\r\nOxygen\r\nIron\r\n\r\n\r\n\r\n0\r\n")
open(d + "/SUMS.002", "wb").write(b"Water is H{!s!}2{!e!}O.\r\nyes\r\n{~gone.bmp:;100~}Name the river.\r\nNile\r\n")
# A clean test: the good question only.
open(d + "/CLEAN.idx", "wb").write(field(b"Clean", 52) + entry(1, 1, b"Choices", b".001"))
shutil.copy(examples + "/BIOLOGY.hed", d + "/CLEAN.hed")
open(d + "/CLEAN.001", "wb").write(b"Which is a gas?\r\nOxygen\r\nIron\r\n\r\n\r\n\r\n0\r\n")
PY

# Text: one line per finding, in the order of the test; status 1.
"$cli" check "$tmp/SUMS.idx" >"$tmp/out" 2>"$tmp/err" && fail "check of a faulty test gave status 0"
[ -s "$tmp/err" ] && fail "check said on stderr: $(cat "$tmp/err")"
python3 - "$tmp/out" <<'PY' || fail "check lines are wrong: $(cat "$tmp/out")"
import sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
assert len(lines) == 4, lines
assert lines[0].startswith("Section 1 (Choices), question 1: the correct answer, B, has no text that prints"), lines[0]
assert lines[1].startswith("Section 2 (Essays), question 1: a code inside a word"), lines[1]
assert lines[2].startswith("Section 2 (Essays), question 2: the picture gone.bmp cannot be read"), lines[2]
assert lines[3].startswith("Section 3 (Lost): the section file cannot be read"), lines[3]
PY

# JSON: the same findings with their places and problem names.
"$cli" check "$tmp/SUMS.idx" --json >"$tmp/json" && fail "check --json of a faulty test gave status 0"
python3 - "$tmp/json" <<'PY' || fail "check JSON is wrong: $(cat "$tmp/json")"
import json, sys
found = json.load(open(sys.argv[1], encoding="utf-8"))
assert [(f["section"], f["question"], f["problem"]) for f in found] == [
    (1, 1, "correct-choice-does-not-print"), (2, 1, "code-inside-word"),
    (2, 2, "unreadable-picture"), (3, 0, "unreadable-section-file")], found
assert found[0]["sectionTitle"] == "Choices" and found[0]["record"] == 1, found[0]
PY

# A clean test: nothing, status 0; as JSON an empty list.
"$cli" check "$tmp/CLEAN.idx" >"$tmp/out" || fail "check of a clean test gave status 1"
[ -s "$tmp/out" ] && fail "check of a clean test said: $(cat "$tmp/out")"
[ "$("$cli" check "$tmp/CLEAN.idx" --json)" = "[]" ] || fail "check --json of a clean test is not []"
"$cli" check "$tmp/NONE.idx" >/dev/null 2>&1 && fail "check of a missing test gave status 0"

# print: the findings as warnings on stderr; the PDF is still written and
# the status is the printing's, unless --strict.
"$cli" print "$tmp/CLEAN.idx" --output "$tmp/clean.txt" 2>"$tmp/err" || fail "print of a clean test failed"
grep -q "^warning:" "$tmp/err" && fail "print of a clean test warned: $(cat "$tmp/err")"
"$cli" print "$tmp/SUMS.idx" --output "$tmp/sums.txt" --columns 60 2>"$tmp/err"
grep -q "^warning: .*SUMS.idx: Section 1 (Choices), question 1: the correct answer, B," "$tmp/err" ||
  fail "print did not warn of the hidden choice: $(cat "$tmp/err")"
[ "$(grep -c '^warning:' "$tmp/err")" = 4 ] || fail "print gave other warnings: $(cat "$tmp/err")"
[ -s "$tmp/sums.txt" ] || fail "print with warnings wrote no file"
rm -f "$tmp/sums.txt"
"$cli" print "$tmp/SUMS.idx" --output "$tmp/sums.txt" --strict 2>/dev/null && fail "print --strict with warnings gave status 0"
"$cli" print "$tmp/CLEAN.idx" --output "$tmp/clean.txt" --strict || fail "print --strict of a clean test failed"

# print-batch: each test's warnings; --strict fails the run.
mkdir "$tmp/batch" "$tmp/out1" "$tmp/out2"
for ext in idx hed 001 002 003; do cp "$tmp/SUMS.$ext" "$tmp/batch/temp01.$ext" 2>/dev/null; done
# A batch test is titled as a batch titles its tests.
python3 - "$tmp/batch/temp01.idx" <<'PY'
import sys
path = sys.argv[1]
data = open(path, 'rb').read()
open(path, 'wb').write(b'Sums - 01'.ljust(52, b'\0') + data[52:])
PY
"$cli" print-batch "$tmp/batch" --output-dir "$tmp/out1" --format txt 2>"$tmp/err"
grep -q "^warning: .*temp01.idx: Section 2 (Essays), question 1: a code inside a word" "$tmp/err" ||
  fail "print-batch did not warn: $(cat "$tmp/err")"
[ -s "$tmp/out1/TEMP01.txt" ] || fail "print-batch with warnings printed nothing"
"$cli" print-batch "$tmp/batch" --output-dir "$tmp/out2" --format txt --strict 2>/dev/null &&
  fail "print-batch --strict with warnings gave status 0"

# --no-key-label: the layout of a key without its label item.
"$cli" layout "$tmp/CLEAN.idx" --type key >"$tmp/labelled.json" || fail "layout --type key failed"
"$cli" layout "$tmp/CLEAN.idx" --type key --no-key-label >"$tmp/plain.json" || fail "layout --no-key-label failed"
python3 - "$tmp/labelled.json" "$tmp/plain.json" <<'PY' || fail "the key label items are wrong"
import json, sys
labelled, plain = (json.load(open(p)) for p in sys.argv[1:])
texts = [i["text"] for i in labelled["items"]]
assert "ANSWER KEY" in texts, texts
label = next(i for i in labelled["items"] if i["text"] == "ANSWER KEY")
assert label["font"] == 1 and label["page"] == 1, label
assert [i for i in labelled["items"] if i["text"] != "ANSWER KEY"] == plain["items"], "the label moved other items"
PY
echo PASS
