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
echo "ok"
