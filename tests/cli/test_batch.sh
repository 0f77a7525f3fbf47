#!/usr/bin/env bash
# quindale-cli batch: usage errors, the files of a run, and a seed that
# repeats a run byte for byte.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" --help | grep -q "batch TEST.idx --tests N --use C1,C2,..." || fail "--help does not explain batch"

# A test built by hand: Essay A (10 questions), True/False B (5), Multiple
# Choice C (8), its files numbered .001, .004, .009.
mkdir "$tmp/src"
python3 - "$tmp/src" <<'PY'
import struct, sys
d = sys.argv[1]
def field(b, n): return (b + b"\0" * n)[:n]
def lines(rows): return b"".join(r.encode("cp1252") + b"\r\n" for r in rows)
idx = field(b"Unit 4 Review", 52)
for typ, count, title, ext in [(0, 10, b"Section A", b".001"), (3, 5, b"Section B", b".004"),
                               (1, 8, b"Section C", b".009")]:
    idx += struct.pack("<hh", typ, count) + field(title, 51) + field(ext, 5)
open(d + "/UNIT4.idx", "wb").write(idx)
open(d + "/UNIT4.001", "wb").write(lines(x for i in range(1, 11) for x in ("A%d" % i, "answer %d" % i)))
open(d + "/UNIT4.004", "wb").write(lines(x for i in range(1, 6) for x in ("B%d" % i, "1")))
open(d + "/UNIT4.009", "wb").write(lines(x for i in range(1, 9)
                                         for x in ("C%d" % i, "one", "two", "three", "", "", "0")))
open(d + "/TEMPLATE.DOC", "wb").write(b"keep me")
PY
fresh() { rm -rf "$tmp/t"; cp -r "$tmp/src" "$tmp/t"; }
batch_names() { (cd "$1" && ls | grep -i '^temp[0-9][0-9]\.' | sort | tr '\n' ' '); }

# Usage errors: a message naming the problem, exit status 1, no file written.
fresh
while IFS='|' read -r args expect; do
  # shellcheck disable=SC2086
  "$cli" batch $args >"$tmp/out" 2>"$tmp/err" && fail "batch $args gave exit status 0"
  grep -q -- "$expect" "$tmp/err" || fail "batch $args: no \"$expect\" in: $(cat "$tmp/err")"
  [ -s "$tmp/out" ] && fail "batch $args printed: $(cat "$tmp/out")"
  [ -z "$(batch_names "$tmp/t")" ] || fail "batch $args wrote files"
done <<EOF
$tmp/t/UNIT4.idx --use 1|--tests N is required
$tmp/t/UNIT4.idx --tests 2|--use C1,C2,... is required
--tests 2 --use 1|which test?
$tmp/t/UNIT4.idx --tests 0 --use 1|--tests takes one whole number from 1 to 99
$tmp/t/UNIT4.idx --tests 100 --use 1|--tests takes one whole number from 1 to 99
$tmp/t/UNIT4.idx --tests two --use 1|--tests takes one whole number from 1 to 99
$tmp/t/UNIT4.idx --tests 2 --use 1,x|--use takes one list of whole numbers
$tmp/t/UNIT4.idx --tests 2 --use 1,,2|--use takes one list of whole numbers
$tmp/t/UNIT4.idx --tests 2 --use 40000|--use takes one list of whole numbers
$tmp/t/UNIT4.idx --tests 2 --use 1,2,3,4|--use gives 4 counters, but the test has 3 sections
$tmp/t/UNIT4.idx --tests 2 --use 1 --seed -1|--seed takes one whole number from 0 to 4294967295
$tmp/t/UNIT4.idx --tests 2 --use 1 --seed 4294967296|--seed takes one whole number from 0 to 4294967295
$tmp/t/UNIT4.idx --tests 2 --use 1 --seed|--seed needs a value
$tmp/t/UNIT4.idx --tests 2 --use 1 --fast|unknown option --fast
$tmp/t/UNIT4.idx --tests 2 --use 0,0,-3|No questions were selected
$tmp/t/UNIT4.001 --tests 2 --use 1|The selected file is not a test index
EOF

# Counters 3, 0, 20 without randomising: two sections numbered .001 and
# .002, the first 3 questions of A and all 8 of C, the titles numbered.
fresh
out=$("$cli" batch "$tmp/t/UNIT4.idx" --tests 2 --use 3,0,20 --no-randomize 2>"$tmp/err") ||
  fail "batch failed: $(cat "$tmp/err")"
[[ $out =~ ^seed\ [0-9]+$ ]] || fail "unexpected output: $out"
[ "${out#seed }" -le 65535 ] || fail "a clock seed is 16 bits: $out"
grep -qx "Test generation is complete" "$tmp/err" || fail "no closing message"
[ "$(batch_names "$tmp/t")" = "temp01.001 temp01.002 temp01.hed temp01.idx temp02.001 temp02.002 temp02.hed temp02.idx " ] ||
  fail "unexpected files: $(batch_names "$tmp/t")"
python3 - "$tmp/t" <<'PY' || fail "unexpected batch test contents"
import struct, sys
d = sys.argv[1]
for g in (1, 2):
    idx = open("%s/temp%02d.idx" % (d, g), "rb").read()
    assert idx[:52].rstrip(b"\0") == b"Unit 4 Review - %02d" % g, idx[:52]
    entries = [struct.unpack("<hh", idx[52 + 60 * i:56 + 60 * i]) + (idx[56 + 60 * i:107 + 60 * i].rstrip(b"\0"),
               idx[107 + 60 * i:112 + 60 * i].rstrip(b"\0")) for i in range((len(idx) - 52) // 60)]
    assert entries == [(0, 3, b"Section A", b".001"), (1, 8, b"Section C", b".002")], entries
    a = open("%s/temp%02d.001" % (d, g), "rb").read().split(b"\r\n")
    assert a == [b"A1", b"answer 1", b"A2", b"answer 2", b"A3", b"answer 3", b""], a
    assert open("%s/temp%02d.002" % (d, g), "rb").read() == open(d + "/UNIT4.009", "rb").read()
PY
[ "$(cat "$tmp/t/TEMPLATE.DOC")" = "keep me" ] || fail "TEMPLATE.DOC was touched"

# The seed repeats a run byte for byte; a second run of 2 after 5 leaves
# no temp03 to temp05 behind.
fresh
"$cli" batch "$tmp/t/UNIT4.idx" --tests 5 --use 4,5,8 --shuffle-choices >/dev/null 2>&1 || fail "first run failed"
out=$("$cli" batch "$tmp/t/UNIT4.idx" --tests 2 --use 4,5,8 --shuffle-choices --seed 4294967295 2>/dev/null) ||
  fail "seeded run failed"
[ "$out" = "seed 4294967295" ] || fail "unexpected output: $out"
[ "$(batch_names "$tmp/t" | wc -w)" = 10 ] || fail "an earlier batch was left behind: $(batch_names "$tmp/t")"
mkdir "$tmp/first" && cp "$tmp"/t/temp* "$tmp/first/"
"$cli" batch "$tmp/t/UNIT4.idx" --tests 2 --use 4,5,8 --shuffle-choices --seed 4294967295 >/dev/null 2>&1 ||
  fail "repeated run failed"
for f in "$tmp"/first/*; do cmp -s "$f" "$tmp/t/$(basename "$f")" || fail "$(basename "$f") differs in a repeated run"; done
cmp -s "$tmp/t/temp01.001" "$tmp/t/temp02.001" && fail "two versions of one run are alike"
"$cli" batch "$tmp/t/UNIT4.idx" --tests 2 --use 4,5,8 --seed 1 >/dev/null 2>&1 || fail "run with seed 1 failed"
cmp -s "$tmp/first/temp01.001" "$tmp/t/temp01.001" && fail "another seed gave the same version"

# A section file that cannot be read: its message, exit status 1, and the
# other sections still generated.
fresh
rm "$tmp/t/UNIT4.004"
"$cli" batch "$tmp/t/UNIT4.idx" --tests 1 --use 2,2,2 >"$tmp/out" 2>"$tmp/err" && fail "a missing section gave exit status 0"
grep -qx "Unable to open Tf file" "$tmp/err" || fail "no message for the missing section: $(cat "$tmp/err")"
grep -q "^seed " "$tmp/out" || fail "no seed printed"
[ -s "$tmp/t/temp01.003" ] || fail "the sections after the missing one were not generated"
# A teacher's own test named like a batch test: left byte for byte, said
# once; a dangling link named like a batch file is replaced, not followed.
fresh
python3 - "$tmp/t" <<'PY2'
import sys
d = sys.argv[1]
open(d + "/TEMP10.IDX", "wb").write((b"My own unit" + b"\0" * 52)[:52])
open(d + "/TEMP10.HED", "wb").write(b"my heading")
open(d + "/TEMP10.001", "wb").write(b"Q\r\nA\r\n")
PY2
mkdir "$tmp/mine" && cp "$tmp"/t/TEMP10.* "$tmp/mine/"
mkdir -p "$tmp/outside"
ln -s "$tmp/outside/made.idx" "$tmp/t/temp01.idx"
"$cli" batch "$tmp/t/UNIT4.idx" --tests 5 --use 1,1,1 >/dev/null 2>"$tmp/err" || fail "batch beside TEMP10 failed: $(cat "$tmp/err")"
[ "$(grep -c "is not a batch test" "$tmp/err")" = 1 ] || fail "not one message for TEMP10: $(cat "$tmp/err")"
grep -qx "TEMP10 is not a batch test; it was left as it is" "$tmp/err" || fail "wrong message: $(cat "$tmp/err")"
for f in "$tmp"/mine/*; do cmp -s "$f" "$tmp/t/$(basename "$f")" || fail "$(basename "$f") was changed"; done
[ -e "$tmp/outside/made.idx" ] && fail "a batch file was written through a link"
[ -f "$tmp/t/temp01.idx" ] && [ ! -L "$tmp/t/temp01.idx" ] || fail "temp01.idx is not a file of its own"

# A folder that takes no file: one message, no closing message, status 1,
# nothing changed. Root writes anywhere, so the run is made as nobody.
fresh
"$cli" batch "$tmp/t/UNIT4.idx" --tests 2 --use 1,1,1 >/dev/null 2>&1 || fail "first run failed"
ls -l "$tmp/t" > "$tmp/before"
chmod 755 "$tmp"
chmod 555 "$tmp/t"
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${as_user[@]}" "$cli" batch "$tmp/t/UNIT4.idx" --tests 5 --use 1,1,1 >/dev/null 2>"$tmp/err" &&
  fail "a read-only folder gave exit status 0"
chmod 755 "$tmp/t"
[ "$(cat "$tmp/err")" = "Unable to write in $tmp/t: Permission denied" ] || fail "unexpected messages: $(cat "$tmp/err")"
ls -l "$tmp/t" | cmp -s - "$tmp/before" || fail "the read-only folder changed"
echo "ok"
