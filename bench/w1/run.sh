#!/bin/bash
# W1 against LaTeX: the 60-question test of W1.gift (45 Multiple Choice, 15
# True/False) made into 30 versions, each printed to PDF with its Answer key
#   quindale-cli batch T.idx --tests 30 --use 45,15 --seed 7
#   quindale-cli print-batch DIR --output-dir OUT --key
# timed against pdflatex typesetting the same 30 versions and their keys
# with the exam class (versions.tex, keys.tex), the two taking turns first,
# ROUNDS times. Prints each round and the median ratio Quindale / pdflatex.
# Usage: bench/w1/run.sh [path/to/quindale-cli] [rounds]
set -eu
CLI=$(realpath "${1:-build/src/cli/quindale-cli}")
ROUNDS=${2:-5}
HERE=$(cd "$(dirname "$0")" && pwd)

if ! command -v pdflatex >/dev/null || ! kpsewhich exam.cls >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "pdflatex and the exam class are needed: apt-get install texlive-latex-extra (as root)" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends texlive-latex-extra
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/q/OUT" "$WORK/tex"
"$CLI" import "$HERE/W1.gift" --format gift --into "$WORK/q/T.idx" --title "Cells and Genetics" 2>/dev/null

# LaTeX gets the very versions the run makes: generated once and read back.
"$CLI" batch "$WORK/q/T.idx" --tests 30 --use 45,15 --seed 7 >/dev/null 2>&1
for n in $(seq -w 1 30); do "$CLI" show "$WORK/q/temp$n.idx" >"$WORK/tex/temp$n.json"; done
python3 - "$WORK/tex" <<'EOF'
import glob, json, sys

def tex(text):
    for a, b in (("\\", r"\textbackslash{}"), ("&", r"\&"), ("%", r"\%"), ("$", r"\$"), ("#", r"\#"),
                 ("_", r"\_"), ("{", r"\{"), ("}", r"\}"), ("~", r"\textasciitilde{}"), ("^", r"\^{}")):
        text = text.replace(a, b)
    return text

# As Quindale prints them: choices in a row; a key lists the answers only.
def document(versions, key):
    out = [r"\documentclass[12pt]{exam}", r"\usepackage[letterpaper,margin=0.75in]{geometry}", r"\begin{document}"]
    for v in versions:
        out += [r"\noindent\begin{tabular}[t]{@{}l@{}}\textbf{" + tex(v["title"]) + (" ANSWER KEY" if key else "") +
                r"}\end{tabular}\hfill\begin{tabular}[t]{l}Name \rule{5cm}{0.4pt}\\ Student No. \rule{4cm}{0.4pt}"
                r"\\ Date \rule{5cm}{0.4pt}\end{tabular}\par\bigskip"]
        instructions = v["pageSetup"]["instructions"]
        for s in v["sections"]:
            mc = s["typeName"] == "Multiple Choice"
            out += [r"\noindent " + tex(s["title"]) + r"\\ \textbf{" + tex(instructions[1 if mc else 3]) + r"}",
                    r"\begin{questions}"]
            for q in s["questions"]:
                if key:
                    out.append(r"\question " + ("ABCDE"[q["correct"]] if mc else q["answer"]))
                elif mc:
                    out.append(r"\question " + tex(q["question"]) + r" \begin{oneparchoices}")
                    out += [r"\choice " + tex(c) for c in q["choices"] if c]
                    out.append(r"\end{oneparchoices}")
                else:
                    out.append(r"\question \rule{2em}{0.4pt} " + tex(q["statement"]))
            out.append(r"\end{questions}")
        out.append(r"\newpage")
    out.append(r"\end{document}")
    return "\n".join(out) + "\n"

work = sys.argv[1]
versions = [json.load(open(p)) for p in sorted(glob.glob(work + "/temp*.json"))]
open(work + "/versions.tex", "w").write(document(versions, False))
open(work + "/keys.tex", "w").write(document(versions, True))
EOF

now() { date +%s%N; }
quindale() {
    local s e
    s=$(now)
    "$CLI" batch "$WORK/q/T.idx" --tests 30 --use 45,15 --seed 7 >/dev/null 2>&1
    /usr/bin/time -f %M -o "$WORK/peak" "$CLI" print-batch "$WORK/q" --output-dir "$WORK/q/OUT" --key >/dev/null 2>&1
    e=$(now)
    echo $(( (e - s) / 1000000 ))
}
latex() {
    local s e
    s=$(now)
    (cd "$WORK/tex" && pdflatex -interaction=batchmode versions.tex >/dev/null && pdflatex -interaction=batchmode keys.tex >/dev/null)
    e=$(now)
    echo $(( (e - s) / 1000000 ))
}

quindale >/dev/null # warm the file cache and the font caches
latex >/dev/null
for r in $(seq "$ROUNDS"); do
    if [ $((r % 2)) -eq 1 ]; then q=$(quindale); l=$(latex); else l=$(latex); q=$(quindale); fi
    echo "round $r  quindale $q ms (print-batch peak $(( $(cat "$WORK/peak") / 1024 )) MB)  pdflatex $l ms  ratio $(awk -v q="$q" -v l="$l" 'BEGIN { printf "%.2f", q / l }')"
done | tee "$WORK/rounds"
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
echo "pages: quindale $(for f in "$WORK"/q/OUT/TEMP??.pdf; do pages "$f"; done | paste -sd+ | bc) + $(for f in "$WORK"/q/OUT/TEMP??-key.pdf; do pages "$f"; done | paste -sd+ | bc) keys," \
    "pdflatex $(pages "$WORK/tex/versions.pdf") + $(pages "$WORK/tex/keys.pdf") keys"
awk '{ print $NF }' "$WORK/rounds" | sort -n | awk '{ r[NR] = $1 } END { printf "median ratio quindale / pdflatex: %s\n", r[int((NR + 1) / 2)] }'
