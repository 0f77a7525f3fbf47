#!/usr/bin/env bash
# quindale-cli show: the questions of every section, on the sample test and
# on a test whose section file is missing.
set -u
cli=$1
examples=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" show "$examples/BIOLOGY.idx" >"$tmp/out" 2>"$tmp/err" || fail "show BIOLOGY.idx failed: $(cat "$tmp/err")"
[ -s "$tmp/err" ] && fail "unexpected messages: $(cat "$tmp/err")"
python3 - "$tmp/out" <<'PY' || fail "unexpected questions in the sample test"
import json, sys
t = json.load(open(sys.argv[1], encoding="utf-8"))
secs = {s["typeName"]: s for s in t["sections"]}
assert sorted(secs) == sorted(["Essay", "Multiple Choice", "Matching", "True/False", "Identification",
                               "Group Answer"]), list(secs)
for s in t["sections"]:
    assert len(s["questions"]) == s["count"], (s["typeName"], s["count"], len(s["questions"]))

essay = secs["Essay"]["questions"]
assert list(essay[0]) == ["question", "answer"], essay[0]
# Stored exactly: codes and the line break stay, nothing is collapsed.
assert "({!e!}{!i!}Pisum sativum{!e!})" in essay[1]["question"], essay[1]
assert "units.{!e!}{!n!}Use" in essay[1]["question"], essay[1]

mc = secs["Multiple Choice"]["questions"][1]
assert list(mc) == ["question", "choices", "correct"], mc
assert mc["question"].startswith("Photosynthesis takes in CO{!e!}{!s!}2{!e!} and H{!e!}{!s!}2{!e!}O."), mc
assert mc["choices"] == ["Nitrogen", "Carbon dioxide", "Oxygen", "Methane", "Hydrogen"] and mc["correct"] == 2, mc

match = secs["Matching"]["questions"]
assert list(match[0]) == ["left", "right", "seed"], match[0]
assert match[2] == {"left": "Ribosome", "right": "Builds proteins", "seed": -12345}, match[2]

tf = secs["True/False"]["questions"]
assert list(tf[0]) == ["statement", "answer"], tf[0]
assert [q["answer"] for q in tf] == ["T", "F", "T", "F", "T", "F"], tf
assert "prot\u00e9g\u00e9" in tf[3]["statement"], tf[3]   # byte 0xE9 in the file

ident = secs["Identification"]["questions"]
assert ident[0]["answer"] == "Osmosis", ident[0]

group = secs["Group Answer"]["questions"]
assert list(group[0]) == ["question", "choices", "correct", "header"], group[0]
assert group[0]["question"] == "[~ANSWER~]" and group[0]["header"] is True, group[0]
assert group[0]["choices"][3] == "Decomposer", group[0]
assert group[2] == {"question": "A rabbit that eats the grass", "choices": [""] * 5, "correct": 1,
                    "header": False}, group[2]
assert [q["header"] for q in group] == [True, False, False, False, False, True, False, False, False], group
PY

# A test whose Matching section file is missing: its message, an empty list,
# exit status 1; the other section is still shown.
python3 - "$tmp" <<'PY'
import struct, sys
d = sys.argv[1]
def field(b, n): return (b + b"\0" * n)[:n]
idx = field(b"Broken", 52)
idx += struct.pack("<hh", 3, 1) + field(b"Facts", 51) + field(b".001", 5)
idx += struct.pack("<hh", 2, 4) + field(b"Gone", 51) + field(b".002", 5)
open(d + "/BROKEN.idx", "wb").write(idx)
open(d + "/BROKEN.001", "wb").write(b"Cells divide.\r\n1\r\n")
PY
"$cli" show "$tmp/BROKEN.idx" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a missing section file"
grep -qx "Unable to open Match file" "$tmp/err" || fail "missing message, got: $(cat "$tmp/err")"
python3 - "$tmp/out" <<'PY' || fail "unexpected JSON for a missing section file"
import json, sys
t = json.load(open(sys.argv[1], encoding="utf-8"))
assert t["sections"][0]["questions"] == [{"statement": "Cells divide.", "answer": "T"}], t["sections"][0]
assert t["sections"][1]["questions"] == [], t["sections"][1]
PY
exit 0
