#!/usr/bin/env bash
# quindale-cli show on files far larger than any test: refused at once with
# the reason, or read only as far as the index's count needs.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$tmp" <<'PY'
import struct, sys
d = sys.argv[1]
def field(b, n): return (b + b"\0" * n)[:n]
open(d + "/HUGE.idx", "wb").truncate(16 * 1024 * 1024 + 1)
idx = field(b"Three", 52) + struct.pack("<hh", 0, 3) + field(b"Essays", 51) + field(b".001", 5)
open(d + "/LONG.idx", "wb").write(idx)
with open(d + "/LONG.001", "wb") as f:
    f.write(b"Q1\r\nA1\r\nQ2\r\nA2\r\nQ3\r\nA3\r\n")
    f.truncate(3 * 1024 * 1024 * 1024)  # sparse: 3 GB that are never read
PY

"$cli" show "$tmp/HUGE.idx" >/dev/null 2>"$tmp/err" && fail "a 16 MB index was opened"
grep -q "HUGE.idx is larger than 16 MB" "$tmp/err" || fail "no reason given: $(cat "$tmp/err")"

# Far less memory than the file's size: only its head may be read.
out=$( (ulimit -v 400000; "$cli" show "$tmp/LONG.idx") 2>"$tmp/err") || fail "LONG.idx: $(cat "$tmp/err")"
python3 - "$out" <<'PY' || fail "unexpected JSON"
import json, sys
t = json.loads(sys.argv[1])
q = t["sections"][0]["questions"]
assert len(q) == 3, len(q)
PY
# A picture of 4096 x 4096 pixels in a file of 70 bytes, printed to PDF
# under address-space limits from the least a plain test prints in upward:
# never a crash; where its pixels do not fit, "Error reading bitmap: PATH"
# in its place, as for a picture that cannot be read.
examples=$2
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext is not installed"; exit 0; }
mkdir "$tmp/plain" "$tmp/pic"
cp "$examples"/BIOLOGY.* "$tmp/plain/"
cp "$examples"/BIOLOGY.* "$tmp/pic/"
python3 - "$tmp/pic" <<'PY'
import struct, sys
d = sys.argv[1]
info = struct.pack("<IiiHHIIiiII", 40, 4096, 4096, 1, 8, 1, 2, 2835, 2835, 2, 0)
table = b"\0\0\0\0\xff\xff\xff\0"
offset = 14 + len(info) + len(table)
open(d + "/huge.bmp", "wb").write(b"BM" + struct.pack("<IHHI", offset + 2, 0, 0, offset) + info + table + b"\0\1")
path = d + "/BIOLOGY.001"
lines = open(path, "rb").read().split(b"\r\n")
lines[0] = b"{~" + d.encode() + b"/huge.bmp:;100~}" + lines[0]
open(path, "wb").write(b"\r\n".join(lines))
PY
least=""
for kb in $(seq 60000 10000 400000); do
  if (ulimit -v $kb; "$cli" print "$tmp/plain/BIOLOGY.idx" --output "$tmp/plain.pdf") >/dev/null 2>&1; then least=$kb; break; fi
done
[ -n "$least" ] || fail "the plain test did not print under 400 MB"
shown=""
for kb in $(seq "$least" 25000 $((least + 150000))) $((least + 600000)); do
  rm -f "$tmp/pic.pdf"
  (ulimit -v $kb; "$cli" print "$tmp/pic/BIOLOGY.idx" --output "$tmp/pic.pdf") >/dev/null 2>"$tmp/err" ||
    fail "the picture test under $kb KB: status $?: $(cat "$tmp/err")"
  pdftotext "$tmp/pic.pdf" "$tmp/pic.txt" || fail "unreadable PDF under $kb KB"
  if grep -q "Error reading bitmap: $tmp/pic/huge.bmp" "$tmp/pic.txt"; then shown="$shown $kb"; fi
done
case "$shown" in " $least"*) ;; *) fail "no message where the picture cannot fit (under $least KB)" ;; esac
[[ $shown == *" $((least + 600000))" ]] && fail "the picture was not drawn with memory to spare"
echo "ok"
