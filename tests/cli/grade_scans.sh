#!/usr/bin/env bash
# quindale-cli grade: the answer sheets of a 3-version batch, filled in and
# scanned synthetically (fixed seeds), graded from one PDF. The scores must
# equal those worked out here from the marks and the keys of `show`, and
# the review must hold exactly the light marks.
set -u
cli=$1
examples=$2
fakescan=$3
# The sheets print on Letter (the fake scanner's paper) whatever the machine's locale.
unset LC_ALL
export LC_PAPER=en_US.UTF-8
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" --help | grep -q "grade --tests PATH... --scans FILE..." || fail "--help does not explain grade"

# Usage errors: exit 1, nothing written.
for args in "" "--tests $tmp" "--tests $tmp --scans x.pdf" "--tests $tmp --scans x.pdf --output $tmp/s.csv --threads 0" \
            "--tests $tmp --scans x.pdf --output $tmp/s.csv --paper legal" "--bogus"; do
    # shellcheck disable=SC2086
    if "$cli" grade $args 2>/dev/null; then fail "grade $args succeeded"; fi
done
[ ! -e "$tmp/s.csv" ] || fail "a usage error wrote the scores"

mkdir "$tmp/src" "$tmp/out"
cp "$examples"/BIOLOGY.* "$tmp/src/"
"$cli" batch "$tmp/src/BIOLOGY.idx" --tests 3 --use 1,2,1,2,2,3 --seed 11 >/dev/null 2>&1 || fail "batch failed"
"$cli" print-batch "$tmp/src" --output-dir "$tmp/out" --sheets >/dev/null 2>&1 || fail "print-batch --sheets failed"
for g in 01 02 03; do [ -s "$tmp/out/TEMP$g-sheet.pdf" ] || fail "no sheet for TEMP$g"; done

# Two students per version. Multiple Choice and True/False questions are
# answered at random from a fixed seed, the essay gets points; one student
# in three leaves a light mark on a row with a clear answer beside it.
for g in 01 02 03; do "$cli" show "$tmp/src/temp$g.idx" > "$tmp/temp$g.json" || fail "show temp$g"; done
python3 - "$tmp" <<'PY' || fail "planning the students failed"
import json, random, sys
tmp = sys.argv[1]
rnd = random.Random(29)
plan, expected, light = [], [], []
n = 0
for g in ("01", "02", "03"):
    test = json.load(open(f"{tmp}/temp{g}.json"))
    consecutive = test["pageSetup"]["numberConsecutively"]
    keys = {}  # (section, number) -> key letter, for the rows answered here
    essays = []
    number = 0
    for s, section in enumerate(test["sections"], 1):
        if not consecutive:
            number = 0
        for q in section["questions"]:
            if q.get("header"):
                continue
            number += 1
            if section["type"] == 1:
                keys[(s, number)] = ("ABCDE"[q["correct"]], "ABCDE")
            elif section["type"] == 3:
                keys[(s, number)] = (q["answer"], "TF")
            elif section["type"] == 0:
                essays.append((s, number))
    for k in range(2):
        n += 1
        student = f"{n:06d}"
        marks, score = [], 0
        for (s, q), (key, letters) in sorted(keys.items()):
            pick = rnd.choice(letters)
            marks.append(f"{s}:{q}={pick}")
            score += pick == key
        for (s, q) in essays:
            points = rnd.randint(0, 5)
            marks.append(f"{s}:{q}={points}")
            score += points
        review = ""
        if n % 3 == 0:
            # A light mark on the first answered row: the row goes to review and scores nothing yet.
            (s, q), (key, letters) = sorted(keys.items())[0]
            first = marks[0].split("=")[1]
            other = next(l for l in letters if l != first)
            marks[0] = f"{s}:{q}={first}+light:{other}"
            score -= first == key
            light.append(f"{student},{s},{q}")
            review = "1"
        plan.append(f"--sheet {tmp}/src/temp{g}.idx --student {student} --answers {','.join(marks)}")
        expected.append(f"{student},{int(g)},{score},{review}")
open(f"{tmp}/plan", "w").write("\n".join(plan) + "\n")
open(f"{tmp}/expected", "w").write("\n".join(expected) + "\n")
open(f"{tmp}/light", "w").write("\n".join(sorted(light)) + "\n")
PY
# shellcheck disable=SC2046
"$fakescan" --output "$tmp/class.pdf" --seed 5 $(cat "$tmp/plan") >/dev/null || fail "the fake scanner failed"

"$cli" grade --tests "$tmp/src" --scans "$tmp/class.pdf" --output "$tmp/scores.csv" --review "$tmp/review.json" \
    --details "$tmp/details.csv" --analysis "$tmp/analysis.csv" --threads 2 2>"$tmp/err" \
    || { cat "$tmp/err"; fail "grade failed"; }
head -1 "$tmp/scores.csv" | grep -qx "student,version,score,maximum,percent,review" || fail "scores header"
head -1 "$tmp/details.csv" | grep -qx "student,version,section,question,read,correct,right,points" || fail "details header"
tail -n +2 "$tmp/scores.csv" | cut -d, -f1,2,3,6 > "$tmp/got"
diff "$tmp/expected" "$tmp/got" >&2 || fail "the scores differ from the marks and keys"
python3 -c "
import json, sys
marks = json.load(open('$tmp/review.json'))
assert all(m['file'] == '$tmp/class.pdf' and m['page'] >= 1 and len(m['darkness']) == len(m['labels']) and m['crop_png_base64'].startswith('iVBORw0KGgo') for m in marks), 'review entry incomplete'
print('\n'.join(sorted(f\"{m['student']},{m['section']},{m['question']}\" for m in marks)))
" > "$tmp/reviewed" || fail "review.json is not as described"
diff "$tmp/light" "$tmp/reviewed" >&2 || fail "the review does not list exactly the light marks"
[ "$(wc -l < "$tmp/details.csv")" -gt 6 ] || fail "details too short"
head -1 "$tmp/analysis.csv" | grep -q "^version,section,question,students,difficulty,discrimination,correct,A,B,C,D,E," \
    || fail "analysis header"

# A page that is no sheet is named with its file and page; status 1, the rest still graded.
python3 -c "
import zlib, struct
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
w, h = 200, 260
raw = b''.join(b'\x00' + b'\xff' * w for _ in range(h))
open('$tmp/blank.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
"
"$cli" grade --tests "$tmp/src" --scans "$tmp/class.pdf" "$tmp/blank.png" --output "$tmp/scores2.csv" --threads 1 \
    2>"$tmp/err" && fail "an unreadable page gave status 0"
grep -q "^$tmp/blank.png page 1: " "$tmp/err" || { cat "$tmp/err"; fail "the unreadable page is not named"; }
cmp -s <(cut -d, -f1-5 "$tmp/scores.csv") <(cut -d, -f1-5 "$tmp/scores2.csv") || fail "one thread graded otherwise"
exit 0
