#!/usr/bin/env bash
# quindale-cli print into PDF files: the sample test as Test, Answer key and
# Test with answers read back with pdftotext, the fonts and paper of the
# file, and the errors (no font selected, output that cannot be written).
set -u
cli=$1
examples=$2
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Letter paper whatever this machine's locale: the paper's own category.
unset LC_ALL
export LC_PAPER=en_US.UTF-8
for tool in pdftotext pdfinfo pdffonts; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done

for type in test key answers; do
  "$cli" print "$examples/BIOLOGY.idx" --type $type --output "$tmp/$type.pdf" 2>"$tmp/err" ||
    fail "print --type $type failed: $(cat "$tmp/err")"
  [ -s "$tmp/err" ] && fail "print --type $type said: $(cat "$tmp/err")"
  pdftotext -layout "$tmp/$type.pdf" "$tmp/$type.txt" || fail "pdftotext could not read the $type PDF"
done

python3 - "$tmp" <<'PY' || fail "the printed text is wrong"
import re, sys
d = sys.argv[1]
def lines(name):
    # One blank between words, whatever the column spacing.
    return [re.sub(r"\s+", " ", l).strip() for l in open(f"{d}/{name}.txt", encoding="utf-8").read().split("\n")]
def pages(name):
    return open(f"{d}/{name}.txt", encoding="utf-8").read().count("\f")

test, key, answers = lines("test"), lines("key"), lines("answers")
for name, text in (("test", test), ("key", key), ("answers", answers)):
    # The heading block with the standard heading column, on page 1 only;
    # a key says what it is after the title.
    label = {"test": "", "key": " ANSWER KEY", "answers": " WITH ANSWERS"}[name]
    assert text[0].startswith("Biology Unit 3: Cells, Genetics and Ecology" + label + " Name ___"), (name, text[0])
    assert text[1].startswith("Mrs. Hélène Carter Student No. ___"), (name, text[1])
    assert sum("Student No." in l for l in text) == 1, name
    assert "ESSAY -- Write your answer(s) to the following question(s) in the space provided." in text, name
    assert "Parts of the Cell" in text, name
    # Every page carries its number "- n -" (pdftotext may close up its
    # narrow blanks); the last is the page count.
    numbers = [l.replace(" ", "") for l in text if re.fullmatch(r"- ?\d+ ?-", l)]
    assert numbers == [f"-{n}-" for n in range(1, pages(name) + 1)], (name, numbers)

# Test: questions, blanks and choices, no answers.
assert "1. Compare mitosis and meiosis. Give two ways in which they differ and explain why each matters for the organism." in test
assert any(l.startswith("__ 1. Which organelle is the site of aerobic respiration?") for l in test)
assert "A. Ribosome B. Mitochondrion C. Golgi apparatus D. Nucleus E. Vacuole" in test
assert "Osmosis" not in test
# Matching: numbered questions on the left, lettered answers on the right.
assert any(re.fullmatch(r"___ 1\. Nucleus A\. .+", l) for l in test), [l for l in test if "Nucleus" in l]
assert sum(bool(re.match(r"___ \d\. ", l)) for l in test) == 6

# Answer key: the letters and answers, no question text.
assert "B 1." in key and "T 1." in key and "F 2." in key
assert "1. Osmosis" in key
assert not any("Compare mitosis" in l for l in key)
assert not any("Stores water and wastes" in l for l in key)

# Test with answers: both.
assert "1. Compare mitosis and meiosis. Give two ways in which they differ and explain why each matters for the organism." in answers
assert "Osmosis" in answers and "B 1. Which organelle is the site of aerobic respiration?" in answers

# The same test, so the same letters: question 1 (Nucleus) has letter D.
assert "D 1." in key
assert any(re.fullmatch(r"D 1\. Nucleus [A-F]\. .+", l) for l in answers)
PY

# --no-key-label gives the old key page: no label, the title line as a Test's.
"$cli" print "$examples/BIOLOGY.idx" --type key --no-key-label --output "$tmp/plainkey.pdf" ||
  fail "print --no-key-label failed"
pdftotext -layout "$tmp/plainkey.pdf" - | head -1 | grep -q "ANSWER KEY" && fail "--no-key-label printed the label"
pdftotext -layout "$tmp/plainkey.pdf" - | head -1 | grep -q "^ *Biology Unit 3: Cells, Genetics and Ecology  *Name _" ||
  fail "--no-key-label changed the title line"

# Bold, italic and the instructions font are real faces of the file,
# embedded as subsets (a tag before the name) with their ToUnicode maps.
fonts=$(pdffonts "$tmp/test.pdf")
for face in LiberationSerif LiberationSerif-Bold LiberationSerif-Italic LiberationSans-Bold; do
  grep -Eq "^[A-Z]{6}\+$face +CID TrueType +Identity-H +yes +yes +yes " <<<"$fonts" ||
    fail "the Test does not use $face: $fonts"
done
pdfinfo "$tmp/test.pdf" | grep -q "letter" || fail "the default paper is not letter"
# Without --paper the paper is the locale's (LC_ALL, else LC_PAPER, else
# LANG; C and POSIX take A4), as the program's; --paper wins.
while read -r all paper lang want; do
  [ "$all" = - ] && all=; [ "$paper" = - ] && paper=; [ "$lang" = - ] && lang=
  LC_ALL=$all LC_PAPER=$paper LANG=$lang "$cli" print "$examples/BIOLOGY.idx" --output "$tmp/locale.pdf" ||
    fail "print under LC_ALL=$all LC_PAPER=$paper LANG=$lang failed"
  pdfinfo "$tmp/locale.pdf" | grep -q "$want" ||
    fail "LC_ALL=$all LC_PAPER=$paper LANG=$lang did not give $want: $(pdfinfo "$tmp/locale.pdf" | grep size)"
done <<'EOF'
- - C (A4)
- - POSIX (A4)
- - en_US.UTF-8 letter
- - de_DE.UTF-8 (A4)
- - en_GB.UTF-8 (A4)
- en_US.UTF-8 de_DE.UTF-8 letter
- de_DE.UTF-8 en_US.UTF-8 (A4)
C en_US.UTF-8 en_US.UTF-8 (A4)
en_US.UTF-8 de_DE.UTF-8 - letter
EOF
LC_PAPER=de_DE.UTF-8 "$cli" print "$examples/BIOLOGY.idx" --paper letter --output "$tmp/letter.pdf" ||
  fail "print --paper letter failed"
pdfinfo "$tmp/letter.pdf" | grep -q "letter" || fail "--paper letter did not win over the locale"
"$cli" print "$examples/BIOLOGY.idx" --paper a4 --output "$tmp/a4.pdf" || fail "print --paper a4 failed"
pdfinfo "$tmp/a4.pdf" | grep -q "(A4)" || fail "--paper a4 did not give A4"
"$cli" print "$examples/BIOLOGY.idx" --paper legal --output "$tmp/legal.pdf" 2>/dev/null &&
  fail "--paper legal gave status 0"

# No font selected: the message, status 1 and no file; --font stands in.
mkdir "$tmp/nofont"
for f in "$examples"/BIOLOGY.0*; do cp "$f" "$tmp/nofont/"; done
cp "$examples/BIOLOGY.idx" "$tmp/nofont/"
"$cli" print "$tmp/nofont/BIOLOGY.idx" --output "$tmp/nofont.pdf" 2>"$tmp/err" && fail "print without a font gave status 0"
grep -qx "No font selected. You must select a printer font from the page setup window" "$tmp/err" ||
  fail "wrong message for a missing font: $(cat "$tmp/err")"
[ -e "$tmp/nofont.pdf" ] && fail "print without a font wrote a file"
"$cli" print "$tmp/nofont/BIOLOGY.idx" --font "Courier New 10" --output "$tmp/courier.pdf" ||
  fail "print --font failed"
pdffonts "$tmp/courier.pdf" | grep -Eq "^[A-Z]{6}\+LiberationMono " || fail "Courier New did not print in Liberation Mono"

# Output that cannot be written leaves what was there.
"$cli" print "$examples/BIOLOGY.idx" --output "$tmp/nodir/out.pdf" 2>"$tmp/err" &&
  fail "output into a missing directory gave status 0"
grep -q "Unable to write" "$tmp/err" || fail "no message for output into a missing directory"
mkdir "$tmp/ro"
echo "old" >"$tmp/ro/keep.pdf"
chmod a-w "$tmp/ro"
if [ ! -w "$tmp/ro" ]; then
  "$cli" print "$examples/BIOLOGY.idx" --output "$tmp/ro/keep.pdf" 2>/dev/null && fail "unwritable output gave status 0"
  [ "$(cat "$tmp/ro/keep.pdf")" = "old" ] || fail "the old file was changed"
fi
echo "OK"
