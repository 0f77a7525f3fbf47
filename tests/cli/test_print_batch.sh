#!/usr/bin/env bash
# quindale-cli print-batch: every batch test of a directory printed in order
# of their numbers with the first one's heading file, keys beside them.
set -u
cli=$1
examples=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Letter paper whatever this machine's locale: the paper's own category.
unset LC_ALL
export LC_PAPER=en_US.UTF-8

"$cli" --help | grep -q "print-batch DIR --output-dir OUT" || fail "--help does not explain print-batch"

# Usage errors: exit 1 and nothing written.
mkdir "$tmp/out"
for args in "" "$tmp" "--output-dir $tmp/out" "$tmp --output-dir $tmp/out --format doc" "$tmp --output-dir $tmp/out --bogus"; do
    # shellcheck disable=SC2086
    if "$cli" print-batch $args 2>/dev/null; then fail "print-batch $args succeeded"; fi
done
[ -z "$(ls "$tmp/out")" ] || fail "a usage error wrote files"

# A directory without batch tests says so.
mkdir "$tmp/empty"
cp "$examples"/BIOLOGY.* "$tmp/empty/"
"$cli" print-batch "$tmp/empty" --output-dir "$tmp/out" 2>"$tmp/err" && fail "no batch tests gave status 0"
grep -q "No batch tests found in this directory" "$tmp/err" || fail "no message for a directory without batch tests"

# Three versions of the sample, one heading file spoiled, a teacher's own TEMPLATE test.
mkdir "$tmp/src"
cp "$examples"/BIOLOGY.* "$tmp/src/"
"$cli" batch "$tmp/src/BIOLOGY.idx" --tests 3 --use 1,2,1,2,2,3 --seed 11 >/dev/null 2>&1 || fail "batch failed"
cp "$tmp/src/BIOLOGY.idx" "$tmp/src/TEMPLATE.IDX"
printf 'spoiled' > "$tmp/src/temp03.hed"
"$cli" print-batch "$tmp/src" --output-dir "$tmp/out" --key 2>"$tmp/err" || { cat "$tmp/err"; fail "print-batch failed"; }
grep -q "Printing is complete" "$tmp/err" || fail "no closing message"
cmp -s "$tmp/src/temp01.hed" "$tmp/src/temp03.hed" || fail "temp03 did not get the first test's heading file"
[ "$(cd "$tmp/out" && ls | tr '\n' ' ')" = "TEMP01-key.pdf TEMP01.pdf TEMP02-key.pdf TEMP02.pdf TEMP03-key.pdf TEMP03.pdf " ] \
    || fail "unexpected files: $(ls "$tmp/out")"
for g in 01 02 03; do
    pdftotext "$tmp/out/TEMP$g.pdf" - | grep -q "Ecology - $g" || fail "TEMP$g.pdf does not carry its own title"
done
# The key shows the answers, the test the blanks for them.
pdftotext "$tmp/out/TEMP02-key.pdf" - | grep -qE '^[A-E] +1\.' || fail "the key has no lettered answers"
pdftotext "$tmp/out/TEMP02.pdf" - | grep -q "__" || fail "the test has no answer blanks"

# --combined: every version in one PDF and every key in another, in the
# order of the versions, beside the per-version files.
mkdir "$tmp/all"
"$cli" print-batch "$tmp/src" --output-dir "$tmp/all" --key --combined 2>"$tmp/err" || { cat "$tmp/err"; fail "--combined failed"; }
"$cli" print-batch "$tmp/src" --output-dir "$tmp/all" --key --combined 2>"$tmp/err" || { cat "$tmp/err"; fail "--combined did not replace its own files"; }
[ "$(cd "$tmp/all" && ls | tr '\n' ' ')" = "TEMP01-key.pdf TEMP01.pdf TEMP02-key.pdf TEMP02.pdf TEMP03-key.pdf TEMP03.pdf TEMPALL-key.pdf TEMPALL.pdf " ] \
    || fail "unexpected files: $(ls "$tmp/all")"
for kind in "" "-key"; do
    all="$tmp/all/TEMPALL$kind.pdf"
    qpdf --check "$all" >/dev/null || fail "TEMPALL$kind.pdf is not clean for qpdf"
    first=1
    for g in 01 02 03; do
        n=$(qpdf --show-npages "$tmp/all/TEMP$g$kind.pdf")
        pdftotext -f "$first" -l "$first" "$all" - | grep -q "Ecology - $g" || fail "TEMPALL$kind.pdf: page $first does not start version $g"
        [ "$kind" = "" ] || pdftotext -f "$first" -l "$first" "$all" - | grep -q "ANSWER KEY" || fail "TEMPALL-key.pdf: page $first is no key"
        first=$((first + n))
    done
    [ "$(qpdf --show-npages "$all")" = $((first - 1)) ] || fail "TEMPALL$kind.pdf has not the pages of the versions together"
done
# A file of the teacher's under either name stops the run before anything is printed.
"$cli" print-batch "$tmp/src" --output-dir "$tmp/all" --format txt --combined 2>/dev/null && fail "--combined took text output"
for name in TEMPALL.pdf TEMPALL-key.pdf; do
    for own in "my own notes" "a PDF of another program"; do
        rm -rf "$tmp/mine" && mkdir "$tmp/mine"
        if [ "$own" = "my own notes" ]; then printf '%s' "$own" > "$tmp/mine/$name"; else qpdf --empty "$tmp/mine/$name"; fi
        cp "$tmp/mine/$name" "$tmp/kept"
        "$cli" print-batch "$tmp/src" --output-dir "$tmp/mine" --key --combined 2>"$tmp/err" && fail "$name: $own was overwritten"
        grep -q "$tmp/mine/$name is not a PDF file printed by Quindale; it is left as it is" "$tmp/err" || fail "$name: no clear message: $(cat "$tmp/err")"
        cmp -s "$tmp/kept" "$tmp/mine/$name" || fail "$name: $own changed"
        [ "$(ls -A "$tmp/mine")" = "$name" ] || fail "$name: files were printed: $(ls -A "$tmp/mine")"
    done
done

# The text printer instead of PDF.
mkdir "$tmp/txt"
"$cli" print-batch "$tmp/src" --output-dir "$tmp/txt" --format txt 2>/dev/null || fail "txt print-batch failed"
[ "$(ls "$tmp/txt" | tr '\n' ' ')" = "TEMP01.txt TEMP02.txt TEMP03.txt " ] || fail "unexpected txt files: $(ls "$tmp/txt")"
grep -q "Biology Unit 3: Cells," "$tmp/txt/TEMP02.txt" || fail "TEMP02.txt has no heading"
# Batch files in capitals share the heading too; a teacher's TEMP10 is
# neither printed nor changed; a link named like a heading file is replaced,
# its target left alone.
mkdir "$tmp/upper" "$tmp/upper-out" "$tmp/outside"
for f in "$tmp"/src/temp0[12].*; do b=$(basename "$f"); cp "$f" "$tmp/upper/$(echo "$b" | tr a-z A-Z)"; done
cp "$tmp"/src/temp03.[0i]* "$tmp/upper/"
printf 'spoiled' > "$tmp/upper/TEMP02.HED"
printf 'teacher' > "$tmp/outside/own.hed"
ln -s "$tmp/outside/own.hed" "$tmp/upper/temp03.hed"
cp "$tmp/src/BIOLOGY.idx" "$tmp/upper/TEMP10.IDX"
printf 'mine' > "$tmp/upper/TEMP10.HED"
"$cli" print-batch "$tmp/upper" --output-dir "$tmp/upper-out" 2>"$tmp/err" || { cat "$tmp/err"; fail "upper-case print-batch failed"; }
grep -q "not found" "$tmp/err" && fail "a heading file was not found: $(cat "$tmp/err")"
[ "$(grep -c "TEMP10 is not a batch test; it was left as it is" "$tmp/err")" = 1 ] || fail "not one message for TEMP10: $(cat "$tmp/err")"
cmp -s "$tmp/upper/TEMP01.HED" "$tmp/upper/TEMP02.HED" || fail "TEMP02 did not get the first test's heading file"
cmp -s "$tmp/upper/TEMP01.HED" "$tmp/upper/temp03.hed" || fail "temp03 did not get the first test's heading file"
[ -L "$tmp/upper/temp03.hed" ] && fail "temp03.hed is still a link"
[ "$(cat "$tmp/outside/own.hed")" = teacher ] || fail "a heading was copied through a link"
[ "$(cat "$tmp/upper/TEMP10.HED")" = mine ] || fail "the teacher's TEMP10 heading was changed"
cmp -s "$tmp/src/BIOLOGY.idx" "$tmp/upper/TEMP10.IDX" || fail "the teacher's TEMP10 index was changed"
[ "$(ls "$tmp/upper-out" | wc -l)" = 3 ] || fail "unexpected files: $(ls "$tmp/upper-out")"
ls "$tmp/upper-out" | grep -q 10 && fail "the teacher's TEMP10 was printed"
echo "print-batch: ok"
