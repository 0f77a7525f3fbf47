#!/usr/bin/env bash
# quindale-cli export and import on the sample test: the GIFT export read by
# an independent parser (gift-pegjs), the Moodle XML export well-formed and
# shaped as Moodle's importer reads it, and the round trip back into a test.
set -u
cli=$1
examples=$2
root=$(cd "$examples/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The checkers are part of the build's dependencies: missing is a failure.
command -v node >/dev/null || fail "node is not installed (scripts/install-deps.sh installs it)"
command -v xmllint >/dev/null || fail "xmllint is not installed (scripts/install-deps.sh installs libxml2-utils)"
[ -d "$root/tools/gift-check/node_modules/gift-pegjs" ] ||
  fail "gift-pegjs is not installed (scripts/install-deps.sh runs npm ci in tools/gift-check)"

"$cli" show "$examples/BIOLOGY.idx" >"$tmp/show.json" || fail "show failed"

"$cli" export "$examples/BIOLOGY.idx" --format gift --output "$tmp/bio.gift" 2>"$tmp/err" ||
  fail "export gift failed: $(cat "$tmp/err")"
grep -qx "Exported 28 questions; 0 converted, 0 skipped." "$tmp/err" || fail "unexpected summary: $(cat "$tmp/err")"
node "$root/tools/gift-check/check.js" "$tmp/bio.gift" >"$tmp/gift.json" || fail "gift-pegjs cannot parse the export"
python3 - "$tmp/show.json" "$tmp/gift.json" <<'PY' || fail "gift-pegjs reads other questions than the test holds"
import json, re, sys
test = json.load(open(sys.argv[1]))
parsed = json.load(open(sys.argv[2]))
def plain(codes):
    return re.sub(r"\{!.!\}", "", codes)
def html(codes):
    # What printing makes of the codes in this sample: a style code counts
    # only at the start of a word; one inside a word is dropped.
    out = codes.replace("{!e!}{!n!}", "<br>")
    for c, t in (("b", "b"), ("i", "i"), ("u", "u"), ("s", "sub"), ("p", "sup")):
        out = re.sub(r"(?:^|(?<= )|(?<=\{!e!\}))\{!%s!\}(.*?)\{!e!\}" % c, r"<%s>\1</%s>" % (t, t), out)
    return plain(out)
expected = []
for s in test["sections"]:
    expected.append(("Category", None))
    qs = s["questions"]
    if s["type"] == 0:
        expected += [("Essay", (html(q["question"]), html(q["answer"]))) for q in qs]
    elif s["type"] == 1:
        expected += [("MC", (html(q["question"]), [(i == q["correct"], html(c)) for i, c in enumerate(q["choices"]) if len(c) >= 2])) for q in qs]
    elif s["type"] == 2:
        expected.append(("Matching", [(html(q["left"]), plain(q["right"])) for q in qs]))
    elif s["type"] == 3:
        expected += [("TF", (html(q["statement"]), q["answer"] == "T")) for q in qs]
    elif s["type"] == 4:
        expected += [("Short", (html(q["question"]), plain(q["answer"]))) for q in qs]
    elif s["type"] == 5:
        group = None
        for q in qs:
            if q.get("header"):
                group = q["choices"]
                continue
            expected.append(("MC", (html(q["question"]), [(i == q["correct"], html(c)) for i, c in enumerate(group) if len(c) >= 2])))
got = []
for q in parsed:
    t = q["type"]
    if t == "Category": got.append((t, None))
    elif t == "Essay": got.append((t, (q["stem"], q["feedback"])))
    elif t == "MC": got.append((t, (q["stem"], [(c["correct"], c["text"]) for c in q["choices"]])))
    elif t == "Matching": got.append((t, [(p["left"], p["right"]) for p in q["pairs"]]))
    elif t == "TF": got.append((t, (q["stem"], q["isTrue"])))
    elif t == "Short": got.append((t, (q["stem"], q["choices"][0]["text"])))
    else: got.append((t, q))
assert len(got) == len(expected), (len(got), len(expected))
for g, e in zip(got, expected):
    assert g == e, (g, e)
assert all(q["format"] == "html" for q in parsed if q["type"] != "Category")
PY

"$cli" export "$examples/BIOLOGY.idx" --format moodle --output "$tmp/bio.xml" 2>"$tmp/err" ||
  fail "export moodle failed: $(cat "$tmp/err")"
xmllint --noout "$tmp/bio.xml" || fail "the Moodle XML export is not well-formed"
python3 - "$tmp/show.json" "$tmp/bio.xml" <<'PY' || fail "the Moodle XML export is not shaped as Moodle reads it"
import json, sys
import xml.etree.ElementTree as ET
test = json.load(open(sys.argv[1]))
raw = open(sys.argv[2], encoding="utf-8").read()
root = ET.fromstring(raw.encode("utf-8"))
assert root.tag == "quiz"
questions = root.findall("question")
cats = [q.find("category/text").text for q in questions if q.get("type") == "category"]
assert cats == ["$course$/%s/%s" % (test["title"], s["title"]) for s in test["sections"]], cats
types = [q.get("type") for q in questions if q.get("type") != "category"]
assert types == ["essay"] * 3 + ["multichoice"] * 6 + ["matching"] + ["truefalse"] * 6 + ["shortanswer"] * 5 + ["multichoice"] * 7, types
for q in questions:
    t = q.get("type")
    if t == "category":
        continue
    assert q.find("name/text").text, "a question without a name"
    assert q.find("questiontext").get("format") == "html"
    if t == "multichoice":
        assert q.find("single").text == "true"
        fractions = [a.get("fraction") for a in q.findall("answer")]
        assert fractions.count("100") == 1 and set(fractions) <= {"0", "100"} and len(fractions) >= 2, fractions
    if t == "truefalse":
        answers = {a.find("text").text: a.get("fraction") for a in q.findall("answer")}
        assert sorted(answers) == ["false", "true"] and sorted(answers.values()) == ["0", "100"], answers
    if t == "shortanswer":
        assert [a.get("fraction") for a in q.findall("answer")] == ["100"]
    if t == "matching":
        subs = q.findall("subquestion")
        assert len(subs) == 6 and all(s.find("answer/text").text for s in subs)
    if t == "essay":
        assert q.find("graderinfo/text").text
# Question texts travel as CDATA.
assert raw.count("<questiontext format=\"html\"><text><![CDATA[") == len(types)
assert "<![CDATA[Compare <b>mitosis</b> and <b>meiosis</b>." in raw
PY

"$cli" export "$examples/BIOLOGY.idx" --format aiken --output "$tmp/x" 2>/dev/null && fail "export took --format aiken"
"$cli" export "$examples/BIOLOGY.idx" --format gift --output "$tmp/none/x.gift" 2>"$tmp/err" &&
  fail "export into a missing directory gave status 0"
grep -q "^Unable to write $tmp/none/x.gift" "$tmp/err" || fail "no message for an unwritable output: $(cat "$tmp/err")"
# The round trip: each export imported into a new test gives the sample's
# questions again (Group Answer members as multiple choice, one section per
# question type).
for fmt in gift moodle; do
  file=$tmp/bio.gift; [ "$fmt" = moodle ] && file=$tmp/bio.xml
  "$cli" import "$file" --format "$fmt" --into "$tmp/BACK$fmt.idx" 2>"$tmp/err" ||
    fail "import $fmt failed: $(cat "$tmp/err")"
  grep -qx "Imported 28 questions, among them 1 Matching question (6 pairs); 0 converted, 0 skipped." "$tmp/err" ||
    fail "unexpected $fmt summary: $(cat "$tmp/err")"
  grep -qx "5 sections added to $tmp/BACK$fmt.idx." "$tmp/err" || fail "no section count: $(cat "$tmp/err")"
  "$cli" show "$tmp/BACK$fmt.idx" >"$tmp/back.json" || fail "the imported test cannot be shown"
  python3 - "$tmp/show.json" "$tmp/back.json" <<'PY' || fail "the $fmt round trip changed the questions"
import json, re, sys
old = json.load(open(sys.argv[1]))
new = json.load(open(sys.argv[2]))
def printed(codes):
    # a style code inside a word does not print, so it does not travel
    return re.sub(r"(?<=[^ }])\{![biusp]!\}(.*?)\{!e!\}", r"\1", codes)
def plain(codes):
    return re.sub(r"\{!.!\}", "", codes)
by_type = {s["type"]: s for s in new["sections"]}
assert sorted(by_type) == [0, 1, 2, 3, 4], sorted(by_type)
for s in old["sections"]:
    t = s["type"]
    if t == 5:
        continue
    back = by_type[t]
    assert back["title"] == s["title"], (back["title"], s["title"])
    pairs = list(zip(s["questions"], back["questions"][:len(s["questions"])]))
    for q, b in pairs:
        if t in (0, 4):
            assert b["question"] == printed(q["question"]), (b, q)
            assert b["answer"] == (printed(q["answer"]) if t == 0 else plain(q["answer"])), (b, q)
        elif t == 1:
            assert (b["question"], b["choices"], b["correct"]) == (printed(q["question"]), q["choices"], q["correct"]), (b, q)
        elif t == 2:
            assert (b["left"], b["right"]) == (q["left"], plain(q["right"])), (b, q)
        elif t == 3:
            assert (b["statement"], b["answer"]) == (printed(q["statement"]), q["answer"]), (b, q)
# Group Answer members follow the Multiple Choice questions.
group = next(s for s in old["sections"] if s["type"] == 5)
members, choices = [], None
for q in group["questions"]:
    if q.get("header"):
        choices = q["choices"]
    else:
        members.append((printed(q["question"]), choices, q["correct"]))
mc = by_type[1]["questions"][len(next(s for s in old["sections"] if s["type"] == 1)["questions"]):]
assert [(q["question"], q["choices"], q["correct"]) for q in mc] == members, mc
PY
done

# A picture travels in Moodle XML as an embedded PNG file that an
# independent decoder (ImageMagick) reads at the picture's size; an old
# reference (another machine's drive) is found beside the test.
mkdir "$tmp/pic"
cp "$examples"/BIOLOGY.* "$tmp/pic/"
python3 "$root/scripts/make-bmp.py" picture 40 20 "$tmp/pic/cell.bmp" || fail "make-bmp.py failed"
{ printf '{~C:\\PICTURES\\CELL.BMP:;50~}'; cat "$examples/BIOLOGY.001"; } >"$tmp/pic/BIOLOGY.001"
"$cli" export "$tmp/pic/BIOLOGY.idx" --format moodle --output "$tmp/pic.xml" 2>"$tmp/err" ||
  fail "export with a picture failed: $(cat "$tmp/err")"
grep -qx 'Exported 28 questions; 1 converted, 0 skipped.' "$tmp/err" || fail "unexpected summary: $(cat "$tmp/err")"
xmllint --noout "$tmp/pic.xml" || fail "the export with a picture is not well-formed"
xmllint --xpath 'string(//question[@type="essay"][1]/questiontext/file[@name="CELL.png"][@encoding="base64"])' \
  "$tmp/pic.xml" | base64 -d >"$tmp/cell.png" || fail "no embedded picture"
[ "$(identify -format '%m %w %h' "$tmp/cell.png")" = "PNG 40 20" ] || fail "the embedded picture is not a 40 x 20 PNG"
xmllint --xpath 'string(//question[@type="essay"][1]/questiontext/text)' "$tmp/pic.xml" |
  grep -q '^<p><img src="@@PLUGINFILE@@/CELL.png" alt="CELL.png"></p>Compare <b>mitosis</b>' ||
  fail "the question text does not show the picture above it"

# QTI: a zip package for Canvas, Blackboard and D2L, read back the way the
# dialect's documentation describes it (the manifest names the assessment,
# each item its question type; the right answer is the response that
# earns the marks) and compared with the test question by question.
"$cli" export "$examples/BIOLOGY.idx" --format qti --output "$tmp/bio.zip" 2>"$tmp/err" ||
  fail "export qti failed: $(cat "$tmp/err")"
grep -qx "Exported 28 questions; 0 converted, 0 skipped." "$tmp/err" || fail "unexpected qti summary: $(cat "$tmp/err")"
zipinfo -1 "$tmp/bio.zip" >"$tmp/qti.list" || fail "the QTI package is not a zip file"
[ "$(head -1 "$tmp/qti.list")" = imsmanifest.xml ] && [ "$(wc -l <"$tmp/qti.list")" -eq 2 ] ||
  fail "unexpected package listing: $(cat "$tmp/qti.list")"
mkdir "$tmp/qti" && unzip -q "$tmp/bio.zip" -d "$tmp/qti" || fail "the QTI package cannot be unpacked"
while read -r f; do xmllint --noout "$tmp/qti/$f" || fail "$f is not well-formed"; done <"$tmp/qti.list"
cat >"$tmp/qti.py" <<'PY'
import sys
import xml.etree.ElementTree as ET
CP = "{http://www.imsglobal.org/xsd/imscp_v1p1}"
Q = "{http://www.imsglobal.org/xsd/ims_qtiasiv1p2}"
def read_package(folder):
    """The assessment's title, its questions, and the manifest's web files."""
    manifest = ET.parse(folder + "/imsmanifest.xml").getroot()
    resources = manifest.findall(CP + "resources/" + CP + "resource")
    qti = [r.find(CP + "file").get("href") for r in resources if r.get("type") == "imsqti_xmlv1p2"]
    web = [r.find(CP + "file").get("href") for r in resources if r.get("type") == "webcontent"]
    assert len(qti) == 1, qti
    assessment = ET.parse(folder + "/" + qti[0]).getroot().find(Q + "assessment")
    return assessment.get("title"), [read_item(i) for i in assessment.iter(Q + "item")], web
def mattext(node):
    return node.find(Q + "material/" + Q + "mattext").text or ""
def read_item(item):
    meta = {f.find(Q + "fieldlabel").text: f.find(Q + "fieldentry").text
            for f in item.iter(Q + "qtimetadatafield")}
    pres = item.find(Q + "presentation")
    marked = {}
    for c in item.iter(Q + "respcondition"):
        eq, setvar = c.find(Q + "conditionvar/" + Q + "varequal"), c.find(Q + "setvar")
        if eq is not None and setvar is not None and float(setvar.text) > 0:
            marked.setdefault(eq.get("respident"), []).append(eq.text)
    kind, text = meta["question_type"], mattext(pres)
    if kind in ("multiple_choice_question", "true_false_question"):
        lid = pres.find(Q + "response_lid")
        right = marked[lid.get("ident")]
        assert len(right) == 1, right
        body = [(l.get("ident") == right[0], mattext(l)) for l in lid.iter(Q + "response_label")]
    elif kind == "short_answer_question":
        body = marked[pres.find(Q + "response_str").get("ident")][0]
    elif kind == "essay_question":
        assert not marked
        body = [mattext(f.find(Q + "flow_mat")) for f in item.findall(Q + "itemfeedback")]
    elif kind == "matching_question":
        body = []
        for lid in pres.findall(Q + "response_lid"):
            labels = {l.get("ident"): mattext(l) for l in lid.iter(Q + "response_label")}
            body.append((mattext(lid), labels[marked[lid.get("ident")][0]]))
    return kind, item.get("title"), meta["points_possible"], text, body
PY
python3 - "$tmp/show.json" "$tmp/qti" "$tmp" <<'PY' || fail "the QTI package holds other questions than the test"
import json, re, sys
sys.path.insert(0, sys.argv[3])
from qti import read_package
test = json.load(open(sys.argv[1]))
title, got, web = read_package(sys.argv[2])
assert title == test["title"] and web == [], (title, web)
def plain(codes):
    return " ".join(re.sub(r"\{!.!\}", "", codes.replace("{!e!}{!n!}", " ")).split())
def html(codes):
    # as printing reads this sample: a style code counts at the start of a word
    out = codes.replace("{!e!}{!n!}", "<br>")
    for c, t in (("b", "b"), ("i", "i"), ("u", "u"), ("s", "sub"), ("p", "sup")):
        out = re.sub(r"(?:^|(?<= )|(?<=\{!e!\}))\{!%s!\}(.*?)\{!e!\}" % c, r"<%s>\1</%s>" % (t, t), out)
    return re.sub(r"\{!.!\}", "", out)
def choices(qs, right):
    return [(i == right, html(c)) for i, c in enumerate(qs) if len(c) >= 2]
setup = test["pageSetup"]
expected, group, base = [], None, 0
for s in test["sections"]:
    qs, t, name = s["questions"], s["type"], s["title"]
    n = 0
    if t == 2:
        n = len(qs)
        expected.append(("matching_question", "%s - %d-%d" % (name, base + 1, base + n), str(n),
                         html(setup["instructions"][2]), [(plain(q["left"]), plain(q["right"])) for q in qs]))
    for q in qs if t != 2 else []:
        if q.get("header"):
            group = q["choices"]
            continue
        n += 1
        label = "%s - %d" % (name, base + n)
        if t == 0: expected.append(("essay_question", label, "1", html(q["question"]), [html(q["answer"])]))
        if t == 1: expected.append(("multiple_choice_question", label, "1", html(q["question"]), choices(q["choices"], q["correct"])))
        if t == 3: expected.append(("true_false_question", label, "1", html(q["statement"]), [(q["answer"] == "T", "True"), (q["answer"] != "T", "False")]))
        if t == 4: expected.append(("short_answer_question", label, "1", html(q["question"]), plain(q["answer"])))
        if t == 5: expected.append(("multiple_choice_question", label, "1", html(q["question"]), choices(group, q["correct"])))
    base = base + n if setup["numberConsecutively"] else 0
assert len(got) == len(expected), (len(got), len(expected))
for g, e in zip(got, expected):
    assert g == e, (g, e)
assert sorted({g[0] for g in got}) == ["essay_question", "matching_question", "multiple_choice_question",
                                       "short_answer_question", "true_false_question"]
PY
# The picture is a PNG file inside the package, listed in the manifest and
# shown from the question's HTML through the package's file base.
"$cli" export "$tmp/pic/BIOLOGY.idx" --format qti --output "$tmp/pic.zip" 2>"$tmp/err" ||
  fail "qti export with a picture failed: $(cat "$tmp/err")"
grep -qx 'Converted: Cells and Heredity: Essay - 1: the picture C:\\PICTURES\\CELL.BMP is packaged as images/CELL.png' "$tmp/err" ||
  fail "unexpected summary: $(cat "$tmp/err")"
mkdir "$tmp/picqti" && unzip -q "$tmp/pic.zip" -d "$tmp/picqti" || fail "the package with a picture cannot be unpacked"
[ "$(identify -format '%m %w %h' "$tmp/picqti/images/CELL.png")" = "PNG 40 20" ] || fail "the packaged picture is not a 40 x 20 PNG"
python3 - "$tmp/picqti" "$tmp" <<'PY' || fail "the picture is not shown from the question"
import sys
sys.path.insert(0, sys.argv[2])
from qti import read_package
title, got, web = read_package(sys.argv[1])
assert web == ["images/CELL.png"], web
assert got[0][3].startswith('<p><img src="$IMS-CC-FILEBASE$/images/CELL.png" alt="CELL.png"></p>Compare <b>mitosis</b>'), got[0][3]
PY
"$cli" export "$examples/BIOLOGY.idx" --format aiken --output "$tmp/x" 2>"$tmp/err" && fail "export took --format aiken"
grep -qx "quindale-cli export: --format takes moodle, gift or qti" "$tmp/err" || fail "unexpected refusal: $(cat "$tmp/err")"

# Aiken: what is skipped makes the status 1 and is named.
printf 'Capital of France?\nA. Paris\nB. Rome\nANSWER: A\n\nBroken key\nA. one\nB. two\nANSWER: Z\n' >"$tmp/in.txt"
"$cli" import "$tmp/in.txt" --format aiken --into "$tmp/AIKEN.idx" --title "Quick check" 2>"$tmp/err" &&
  fail "an import with a skipped question gave status 0"
grep -qx 'Skipped: Broken key: the answer key "Z" names none of its choices' "$tmp/err" || fail "skip not named: $(cat "$tmp/err")"
"$cli" show "$tmp/AIKEN.idx" | python3 -c '
import json, sys
t = json.load(sys.stdin)
assert [(s["typeName"], s["title"], s["count"]) for s in t["sections"]] == [("Multiple Choice", "Quick check", 1)], t["sections"]
' || fail "the Aiken import made other sections"
"$cli" import "$tmp/bio.gift" --format moodle --into "$tmp/X.idx" 2>"$tmp/err" && fail "GIFT read as Moodle XML gave status 0"
grep -q "^Unable to import $tmp/bio.gift: not well-formed XML" "$tmp/err" || fail "no message for a wrong format: $(cat "$tmp/err")"

# A failed import says why and leaves no test behind.
"$cli" import "$tmp/nope.gift" --format gift --into "$tmp/NEW.idx" 2>"$tmp/err" && fail "a missing file gave status 0"
grep -qx "Unable to read $tmp/nope.gift: the file does not exist" "$tmp/err" || fail "no reason: $(cat "$tmp/err")"
printf '::N::How many?{#3}\n' >"$tmp/numbers.gift"
"$cli" import "$tmp/numbers.gift" --format gift --into "$tmp/NEW.idx" 2>"$tmp/err" && fail "an import of nothing gave status 0"
grep -qx "0 sections added to $tmp/NEW.idx." "$tmp/err" || fail "unexpected count: $(cat "$tmp/err")"
ls "$tmp"/NEW.* >/dev/null 2>&1 && fail "a failed import left $(ls "$tmp"/NEW.*)"

# Texts a GIFT reader could take for markup travel field by field: import,
# export (which gift-pegjs parses), import again.
printf '%s\n' '$CATEGORY: $course$/Tricky/Choices' '' '::Weight::Pick one{=%100%right ~wrong}' '' \
  '::Tags::[html]Which <b>tag</b>?{=[plain][plain]x ~[plain][html]y}' '' '::Menu::Where?{=File -> Save ~Edit}' '' \
  '::Reset::Reset command?{=%100%%reset}' '' '::Pairs::Match these{=a -> 1 =b -> 2 =c -> 3}' >"$tmp/tricky.gift"
"$cli" import "$tmp/tricky.gift" --format gift --into "$tmp/TRICKY.idx" 2>"$tmp/err" || fail "tricky import failed: $(cat "$tmp/err")"
grep -qx "Imported 5 questions, among them 1 Matching question (3 pairs); 0 converted, 0 skipped." "$tmp/err" ||
  fail "unexpected tricky summary: $(cat "$tmp/err")"
"$cli" show "$tmp/TRICKY.idx" >"$tmp/tricky.json" || fail "the tricky test cannot be shown"
"$cli" export "$tmp/TRICKY.idx" --format gift --output "$tmp/tricky-out.gift" 2>"$tmp/err" || fail "tricky export failed"
node "$root/tools/gift-check/check.js" "$tmp/tricky-out.gift" >"$tmp/tricky-peg.json" || fail "gift-pegjs cannot parse the tricky export"
"$cli" import "$tmp/tricky-out.gift" --format gift --into "$tmp/AGAIN.idx" 2>"$tmp/err" || fail "re-import failed: $(cat "$tmp/err")"
"$cli" show "$tmp/AGAIN.idx" >"$tmp/again.json" || fail "the re-imported test cannot be shown"
python3 - "$tmp/tricky.json" "$tmp/again.json" "$tmp/tricky-peg.json" <<'PY' || fail "the tricky texts changed on the way"
import json, sys
first, again, peg = (json.load(open(p)) for p in sys.argv[1:4])
def fields(t):
    return [(s["type"], s["title"], [{k: v for k, v in q.items() if k != "seed"} for q in s["questions"]]) for s in t["sections"]]
assert fields(first) == fields(again), (fields(first), fields(again))
mc = next(s for s in first["sections"] if s["type"] == 1)["questions"]
assert [(q["question"], q["choices"][:2], q["correct"]) for q in mc] == [
    ("Pick one", ["%100%right", "wrong"], 0), ("Which {!b!}tag{!e!}?", ["[plain]x", "[html]y"], 0),
    ("Where?", ["File -> Save", "Edit"], 0)], mc
short = next(s for s in first["sections"] if s["type"] == 4)["questions"]
assert [q["answer"] for q in short] == ["%reset"], short
match = next(s for s in first["sections"] if s["type"] == 2)
assert match["title"] == "Pairs" and len(match["questions"]) == 3, match
# gift-pegjs reads the same choices and answers out of the export (choices
# as HTML, short answers as text).
import html
texts = [[html.unescape(c["text"]) if q["type"] == "MC" else c["text"] for c in q["choices"]]
         for q in peg if q["type"] in ("MC", "Short")]
assert ["%100%right", "wrong"] in texts and ["[plain]x", "[html]y"] in texts and ["%reset"] in texts, texts
PY
exit 0
