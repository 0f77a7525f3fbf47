#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each for a given time, with
# seed corpora made from the sample test (and, for pictures, generated).
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUINDALE_FUZZ=ON \
#       -DQUINDALE_BUILD_UI=OFF -DQUINDALE_BUILD_TESTS=OFF -DQUINDALE_BUILD_BENCH=OFF
#   cmake --build build-fuzz -j2
#   scripts/fuzz.sh build-fuzz 600                 # every target, 10 minutes each
#   scripts/fuzz.sh build-fuzz 60 index section     # some targets
#
# Corpora grow in build-fuzz/fuzz-work/<target>/corpus; a crash, leak or
# sanitizer report leaves its input in build-fuzz/fuzz-work/<target>/findings
# and the run's log beside it. Exits 1 when any target found something.
set -u
build=${1:?usage: fuzz.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(index heading section reference cp1252 bmp gift aiken gift_writer moodle_xml moodle_xml_writer)
root=$(cd "$(dirname "$0")/.." && pwd)
examples=$root/examples
work=$build/fuzz-work

seed() { # target name bytes-from-stdin
    mkdir -p "$work/$1/corpus"
    cat > "$work/$1/corpus/seed-$2"
}

make_seeds() {
    local t=$1
    case $t in
    index) seed index idx < "$examples/BIOLOGY.idx" ;;
    heading) seed heading hed < "$examples/BIOLOGY.hed" ;;
    section)
        # A type byte and a 16-bit count before the file's bytes; the sample's
        # files are in type order.
        for n in 1 2 3 4 5 6; do
            { printf "\\x$(printf %02x $((n - 1)))\\x14\\x00"; cat "$examples/BIOLOGY.00$n"; } | seed section "00$n"
        done ;;
    reference)
        for n in 1 2 3 4 5 6; do
            printf '%s~Section %s caf\xc3\xa9~%d~%d' "$examples/BIOLOGY.00$n" "$n" $((n - 1)) 20 | seed reference "00$n"
        done ;;
    cp1252)
        for n in 1 2 3 4 5 6; do seed cp1252 "00$n" < "$examples/BIOLOGY.00$n"; done
        printf 'Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cquoted\xe2\x80\x9d' | seed cp1252 utf8 ;;
    bmp) python3 "$root/scripts/make-bmp.py" kinds "$work/bmp/corpus" ;;
    gift)
        printf '%s\n' '// comment' '$CATEGORY: $course$/Unit/Part' '' '::MC::[html]Pick <b>one</b>{=yes#good ~no ~%%50%%half}' '' \
            '::TF::True?{T}' '' '::SA::Name it{=Oxygen =%%50%%O2}' '' '::E::Write{####[html]<p>key</p>}' '' \
            '::M::Match{=a -> 1 =b -> 2 = -> 3}' '' 'No name{~=It ~There}' | seed gift kinds
        printf '::A::One{T}\r\r::B::Two\\{x\\}{~[moodle]a ~=[plain]b}\r' | seed gift cr ;;
    aiken)
        printf 'Q1?\nA. one\nB) two\nANSWER: B\n\nQ2?\r\nA)x1\r\nB.y2\r\nANSWER: A\r\nstray\nC. orphan\n' | seed aiken kinds ;;
    gift_writer)
        printf 'Sec\001tion\nText {!b!}bold{!e!} %%50%%\n[plain]answer->x\n%%100%%a\n[html]b\nc\n\n\nleft\nright\nl2\n%%r2\n' |
            seed gift_writer kinds ;;
    moodle_xml)
        printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<quiz>' \
            '<question type="category"><category><text>$course$/Unit/Part//2</text></category></question>' \
            '<question type="multichoice"><name><text>MC</text></name><questiontext format="html"><text><![CDATA[<p>Pick <b>one</b> &amp; <a href="x">go</a></p><pre>  a  b</pre>]]></text><file name="a.png" encoding="base64">AAAA</file></questiontext>' \
            '<answer fraction="100" format="html"><text>Yes &lt;</text></answer><answer fraction="0"><text><i>No</i></text></answer></question>' \
            '<question type="truefalse"><name><text>TF</text></name><questiontext><text>Sky?</text></questiontext><answer fraction="0"><text> Vrai </text></answer><answer fraction="100"><text>Faux</text></answer></question>' \
            '<question type="shortanswer"><name><text>SA</text></name><questiontext format="plain_text"><text>Name it</text></questiontext><answer fraction="nan"><text>x</text></answer><answer fraction="100"><text>Oxygen</text></answer></question>' \
            '<question type="essay"><name><text>E</text></name><questiontext><text><p>Write &#233;</p></text></questiontext><image_base64>AAAA</image_base64><graderinfo format="html"><text>key</text></graderinfo></question>' \
            '<question type="matching"><name><text>M</text></name><questiontext><text>Match</text></questiontext><subquestion><text>a</text><answer><text>1</text></answer></subquestion><subquestion><text>b</text><answer><text>2</text></answer></subquestion><subquestion><text></text><answer><text>3</text></answer></subquestion></question>' \
            '</quiz>' | seed moodle_xml kinds
        printf '<?xml version="1.0" encoding="windows-1252"?>\n<!DOCTYPE quiz SYSTEM "q.dtd">\r\n<quiz><question type="essay"><questiontext><text>caf\xe9</text></questiontext></question></quiz>' |
            seed moodle_xml cp1252 ;;
    moodle_xml_writer)
        printf 'Sec/tion\nText {!b!}bold{!e!}\x0b{!n!} ]]> <\nanswer\x1b & "x"\n{!i!}a{!e!}\nbb\nc\n\n\nleft\nright\nl2\nr2\n' |
            seed moodle_xml_writer kinds ;;
    esac
}

status=0
for t in "${targets[@]}"; do
    exe=$build/fuzz/fuzz_$t
    if [ ! -x "$exe" ]; then
        echo "no fuzz target $exe (configure with -DQUINDALE_FUZZ=ON)" >&2
        status=1
        continue
    fi
    make_seeds "$t"
    mkdir -p "$work/$t/findings"
    echo "== fuzz_$t for ${seconds}s"
    dict=()
    [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
    "$exe" "$work/$t/corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$work/$t/findings/" > "$work/$t/log.txt" 2>&1
    rc=$?
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE" "$work/$t/log.txt" | tail -3
    if [ $rc -ne 0 ] || [ -n "$(ls -A "$work/$t/findings")" ]; then
        echo "fuzz_$t FOUND SOMETHING (exit $rc): see $work/$t/log.txt and $work/$t/findings" >&2
        status=1
    else
        echo "fuzz_$t: nothing found; corpus $(ls "$work/$t/corpus" | wc -l) inputs"
    fi
done
exit $status
