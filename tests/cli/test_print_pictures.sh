#!/usr/bin/env bash
# Pictures in printed questions: the sample test with two pictures, one an
# old reference (C:\PICTURES\MAP.BMP, found beside the test) at 50 percent
# and one a path of this system at 100 percent, printed on the text printer
# and into a PDF whose page is rendered and measured. QUINDALE_PICTURES_PNG
# names a PNG file to keep the rendered page in.
set -u
cli=$1
examples=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Letter paper whatever this machine's locale: the paper's own category.
unset LC_ALL
export LC_PAPER=en_US.UTF-8
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 0; }

cp "$examples"/BIOLOGY.* "$tmp/"
python3 "$root/scripts/make-bmp.py" picture 300 150 "$tmp/map.bmp" || fail "make-bmp.py failed"
python3 "$root/scripts/make-bmp.py" picture 300 150 "$tmp/Cell Diagram.BMP" || fail "make-bmp.py failed"
# Questions 1 and 2 of the Essay section (lines 1 and 3) get the pictures.
python3 - "$tmp" <<'PY' || fail "could not add the references"
import sys
d = sys.argv[1]
path = f"{d}/BIOLOGY.001"
lines = open(path, "rb").read().split(b"\r\n")
lines[0] = b"{~C:\\PICTURES\\MAP.BMP:;50~}" + lines[0]
lines[2] = b"{~" + f"{d}/Cell Diagram.BMP".encode() + b":;100~}" + lines[2]
open(path, "wb").write(b"\r\n".join(lines))
PY

# The text printer marks each picture's place.
"$cli" print "$tmp/BIOLOGY.idx" --output "$tmp/test.txt" 2>"$tmp/err" || fail "text print failed: $(cat "$tmp/err")"
grep -qF '[picture {~C:\PICTURES\MAP.BMP:;50~}]' "$tmp/test.txt" || fail "no mark of the old reference"
grep -qF "[picture {~$tmp/Cell Diagram.BMP:;100~}]" "$tmp/test.txt" || fail "no mark of the second picture"
grep -q "Error reading bitmap" "$tmp/test.txt" && fail "a picture was not read"

for tool in pdftoppm pdftotext; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
"$cli" print "$tmp/BIOLOGY.idx" --output "$tmp/test.pdf" 2>"$tmp/err" || fail "PDF print failed: $(cat "$tmp/err")"
[ -s "$tmp/err" ] && fail "PDF print said: $(cat "$tmp/err")"
pdftotext -layout "$tmp/test.pdf" "$tmp/pdf.txt" || fail "pdftotext could not read the PDF"
grep -q "Compare mitosis and meiosis" "$tmp/pdf.txt" || fail "question 1 is missing from the PDF"
grep -q "{~" "$tmp/pdf.txt" && fail "a reference was printed as text"
# At 300 dots per inch one pixel of the page is one device unit.
pdftoppm -r 300 -f 1 -l 1 "$tmp/test.pdf" "$tmp/page" || fail "pdftoppm failed"
if [ -n "${QUINDALE_PICTURES_PNG:-}" ]; then
  pdftoppm -r 100 -f 1 -l 1 -png -singlefile "$tmp/test.pdf" "${QUINDALE_PICTURES_PNG%.png}"
fi
python3 - "$tmp"/page*.ppm <<'PY' || fail "the pictures on the page have the wrong size"
import sys
data = open(sys.argv[1], "rb").read()
# Binary PPM: "P6 width height 255" and the pixels.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
width, height = int(fields[1]), int(fields[2])
def red(x, y):
    r, g, b = data[pos + 3 * (y * width + x): pos + 3 * (y * width + x) + 3]
    return r > 180 and g < 80 and b < 80
# The red quarter of each picture: rows of red pixels grouped into blocks.
blocks, current = [], None
for y in range(height):
    xs = [x for x in range(0, width) if red(x, y)]
    if xs:
        if current is None:
            current = [y, y, min(xs), max(xs)]
        else:
            current[1], current[2], current[3] = y, min(current[2], min(xs)), max(current[3], max(xs))
    elif current is not None:
        blocks.append(current)
        current = None
sizes = [(b[3] - b[2] + 1, b[1] - b[0] + 1) for b in blocks]
print("red quarters (width, height):", sizes)
# 300 x 150 pictures: the quarter inside the frame is 149 x 74 pixels.
assert len(sizes) == 2, sizes
(w50, h50), (w100, h100) = sizes
assert abs(w50 - 74.5) <= 2 and abs(h50 - 37) <= 2, sizes
assert abs(w100 - 149) <= 2 and abs(h100 - 74) <= 2, sizes
PY
echo "ok"
