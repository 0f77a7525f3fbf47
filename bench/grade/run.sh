#!/usr/bin/env bash
# A class graded from the command line, timed from outside: 30 students'
# one-page sheets of the sample test, filled in at random (a fixed seed,
# now and then a light mark) and scanned by the fake scanner as one 200 dpi
# PDF of JPEG pages; then quindale-cli grade reads (on 2 threads), grades
# and writes scores, details, review and analysis. Target: under 3 s and
# under 400 MB. Prints wall time and peak memory of each run.
# Usage: bench/grade/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top"/examples/BIOLOGY.* "$work/"
export QT_QPA_PLATFORM=offscreen
"$build/src/cli/quindale-cli" sheet "$work/BIOLOGY.idx" --output "$work/sheet.pdf" --geometry "$work/sheet.json"
python3 - "$work" > "$work/plan" <<'PY'
import json, random, sys
work = sys.argv[1]
rows = {}
for page in json.load(open(f"{work}/sheet.json"))["pages"]:
    for b in page["bubbles"]:
        rows.setdefault((b["section"], b["question"]), []).append(b["answer"])
    for b in page["scores"]:
        rows.setdefault((b["section"], b["question"]), []).append(str(b["points"]))
rnd = random.Random(30)
for s in range(30):
    marks = []
    for (section, question), labels in sorted(rows.items()):
        pick = rnd.choice(labels)
        marks.append(f"{section}:{question}={'light:' if rnd.random() < 0.05 else ''}{pick}")
    print(f"--student {200000 + s} --answers {','.join(marks)}")
PY
# shellcheck disable=SC2046
"$build/tests/grading/quindale_fakescan" --output "$work/class.pdf" --sheet "$work/BIOLOGY.idx" $(cat "$work/plan") >/dev/null
echo "class.pdf: $(du -k "$work/class.pdf" | cut -f1) KB, 30 pages at 200 dpi"
for _ in $(seq "$runs"); do
    /usr/bin/time -f "wall %e s  peak %M KB  (user %U s, system %S s)" \
        "$build/src/cli/quindale-cli" grade --tests "$work/BIOLOGY.idx" --scans "$work/class.pdf" \
        --output "$work/scores.csv" --review "$work/review.json" --details "$work/details.csv" \
        --analysis "$work/analysis.csv" --threads 2 2>&1 | grep -v "^QStandardPaths"
done
echo "students graded: $(($(wc -l < "$work/scores.csv") - 1)), marks to review: $(python3 -c "import json; print(len(json.load(open('$work/review.json'))))")"
