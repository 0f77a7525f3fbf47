// The spelling check: the run over a section's texts with a scripted
// checker, the word walk over a scripted dictionary and word dialog, and
// Hunspell on real words with the system's en_US dictionary.
#include "TestSupport.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/spelling/CSpellCheckRun.h"
#include "core/spelling/CSpellChecker.h"
#include "core/spelling/ISpellDictionary.h"
#include "core/spelling/ISpellPrompt.h"
#include "core/spelling/SpellWords.h"
#include "hunspell/CHunspellDictionary.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kComplete = "The spelling check is complete";
const std::string kFailed = "An Error occurred during the Spelling Check";

// Answers each text from a script keyed by the text; texts not in it come
// back unchanged. Records every text it was handed.
class ScriptedChecker : public ISpellChecker {
public:
    bool OpenCustom(const std::string& name) override
    {
        opened.push_back(name);
        return openOk;
    }
    SpellResult CheckText(const std::string& text) override
    {
        checked.push_back(text);
        const auto it = script.find(text);
        if (it != script.end()) return it->second;
        return {text, 0, kSpellDone};
    }
    std::map<std::string, SpellResult> script;
    std::vector<std::string> checked;
    std::vector<std::string> opened;
    bool openOk = true;
};

std::unique_ptr<CQdSectionDoc> Section(SectionType type, const std::vector<QuestionFields>& records)
{
    auto doc = CreateSectionDoc(type);
    for (const QuestionFields& f : records) doc->AppendQuestion(f);
    // The flag is cleared after the records are in, so IsModified() in the tests shows only what
    // the spelling run did.
    doc->SetModifiedFlag(false);
    return doc;
}

std::vector<QuestionFields> Records(CQdSectionDoc& doc)
{
    std::vector<QuestionFields> out;
    // GetNextQuestion moves pos on, and the loop ends when it is null. The fields are copied out,
    // so the result stays as it was if the document changes later.
    CQuestionPos pos = doc.GetFirstQuestionPosition();
    while (pos) out.push_back(doc.GetNextQuestion(pos)->Fields());
    return out;
}

std::array<std::string, 5> Choices(const char* a, const char* b, const char* c = "", const char* d = "",
                                   const char* e = "")
{
    // Choices left out are empty strings, which are too short to be handed to the checker.
    return {a, b, c, d, e};
}

} // namespace

// Which texts each type hands to the checker, in order.
TEST(SpellCheckRun, TextsOfEachTypeInOrder)
{
    // Each text meant to be checked has three characters or more, since shorter ones are skipped.
    // In a group the first record is the header and brings the shared choices; members have empty
    // ones and add only their own text. The correct-answer number and the True/False marker never
    // reach the checker.
    struct Case {
        const char* name;
        SectionType type;
        std::vector<QuestionFields> records;
        std::vector<std::string> checked;
    } const cases[] = {
        {"Essay: question, answer", kEssay,
         {QuestionFields::Text("Essay one", "Answer one"), QuestionFields::Text("Essay two", "Answer two")},
         {"Essay one", "Answer one", "Essay two", "Answer two"}},
        {"Identification: question, answer", kIdentification, {QuestionFields::Text("Name it", "Mitosis")},
         {"Name it", "Mitosis"}},
        {"Multiple Choice: question, choices A to E", kMultipleChoice,
         {QuestionFields::Choices("Which gas", Choices("Oxygen", "Neon", "Argon", "Xenon", "Radon"), 2)},
         {"Which gas", "Oxygen", "Neon", "Argon", "Xenon", "Radon"}},
        {"Matching: left, right", kMatching, {QuestionFields::Match("Heart", "Pumps blood", 7)},
         {"Heart", "Pumps blood"}},
        {"True/False: the statement only", kTrueFalse,
         {QuestionFields::Text("Cells divide", "1"), QuestionFields::Text("Fish fly", "0")},
         {"Cells divide", "Fish fly"}},
        {"Group Answer: header with its choices, then members", kGroupAnswer,
         {QuestionFields::Choices("[~ANSWER~]", Choices("Producer", "Consumer", "Decomposer"), 0),
          QuestionFields::Choices("Grass", Choices("", ""), 0),
          QuestionFields::Choices("Rabbit", Choices("", ""), 1)},
         {"[~ANSWER~]", "Producer", "Consumer", "Decomposer", "Grass", "Rabbit"}},
    };
    for (const Case& c : cases) {
        // A new prompter for each case: messages pile up, and one left from the case before would
        // break the comparison with a single text.
        RecordingPrompter prompter;
        auto doc = Section(c.type, c.records);
        ScriptedChecker checker;
        CSpellCheckRun(*doc, checker).Run();
        EXPECT_EQ(checker.checked, c.checked) << c.name;
        // The custom dictionary is opened once per run, not once per text: the Multiple Choice
        // case has six texts and one open.
        EXPECT_EQ(checker.opened, std::vector<std::string>{"user.dic"}) << c.name;
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kComplete}) << c.name;
        EXPECT_EQ(prompter.messages.at(0).icon, MsgIcon::Information) << c.name;
        EXPECT_FALSE(doc->IsModified()) << c.name;
    }
}

TEST(SpellCheckRun, ShortTextsAreNeverChecked)
{
    RecordingPrompter prompter;
    // The limit applies to each text, not to the question as a whole: abc is checked while its
    // answer de, two characters long, is skipped.
    auto doc = Section(kEssay, {QuestionFields::Text("ab", "c"), QuestionFields::Text("", "xy"),
                                QuestionFields::Text("abc", "de")});
    ScriptedChecker checker;
    CSpellCheckRun(*doc, checker).Run();
    EXPECT_EQ(checker.checked, std::vector<std::string>{"abc"});
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kComplete});

    // All of them short: the message at once.
    auto shortOnly = Section(kTrueFalse, {QuestionFields::Text("No", "1"), QuestionFields::Text("ok", "0")});
    ScriptedChecker none;
    prompter.Clear();
    CSpellCheckRun(*shortOnly, none).Run();
    EXPECT_TRUE(none.checked.empty());
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kComplete});
}

TEST(SpellCheckRun, ReplacementsAreWrittenBackAndMarkTheDocument)
{
    RecordingPrompter prompter;
    auto doc = Section(kMultipleChoice,
                       {QuestionFields::Choices("Wich gas", Choices("Oxygen", "Neonn", "Argon"), 2),
                        QuestionFields::Choices("Untouched", Choices("Iron", "Gold"), 1)});
    ScriptedChecker checker;
    // Both replaced texts are in one record, the question and its second choice, so two
    // corrections must end up in the same record without undoing each other.
    checker.script["Wich gas"] = {"Which gas", 1, kSpellDone};
    checker.script["Neonn"] = {"Neon", 1, kSpellDone};
    // A changed text reported without a replacement is not taken.
    checker.script["Gold"] = {"Silver", 0, kSpellDone};
    CSpellCheckRun(*doc, checker).Run();
    const auto records = Records(*doc);
    // Whole records are compared, so the key number, the choices not replaced and the empty ones
    // must come through the write-back as well.
    EXPECT_EQ(records[0], QuestionFields::Choices("Which gas", Choices("Oxygen", "Neon", "Argon"), 2));
    EXPECT_EQ(records[1], QuestionFields::Choices("Untouched", Choices("Iron", "Gold"), 1));
    EXPECT_TRUE(doc->IsModified());

    // The truth marker of a True/False record survives the write-back.
    auto tf = Section(kTrueFalse, {QuestionFields::Text("Fish cant fly", "1")});
    ScriptedChecker tfChecker;
    tfChecker.script["Fish cant fly"] = {"Fish can't fly", 1, kSpellDone};
    CSpellCheckRun(*tf, tfChecker).Run();
    EXPECT_EQ(Records(*tf)[0].strQuestion, "Fish can't fly");
    // The answer field of the record is the marker, 1 for true; writing back the new statement
    // must not lose it.
    EXPECT_TRUE(tf->GetQuestionAt(tf->GetFirstQuestionPosition())->IsTrue());
}

TEST(SpellCheckRun, CancelAtQuestionThreeKeepsEarlierCorrections)
{
    RecordingPrompter prompter;
    auto doc = Section(kEssay, {QuestionFields::Text("Frist question", "Answer one"),
                                QuestionFields::Text("Second question", "Anser two"),
                                QuestionFields::Text("Thrid question", "Answer three"),
                                QuestionFields::Text("Fourth question", "Answer four")});
    ScriptedChecker checker;
    checker.script["Frist question"] = {"First question", 1, kSpellDone};
    checker.script["Anser two"] = {"Answer two", 1, kSpellDone};
    // Cancelled in the middle of the text: the replacement made before the
    // cancel is kept, the answer text of that question is not checked.
    checker.script["Thrid question"] = {"Third question", 1, kSpellCancelled};
    // Five texts are handed over, then the run stops: the third question is written back before
    // the stop, while its answer and the fourth question are never reached.
    CSpellCheckRun(*doc, checker).Run();
    EXPECT_EQ(checker.checked,
              (std::vector<std::string>{"Frist question", "Answer one", "Second question", "Anser two", "Thrid question"}));
    const auto records = Records(*doc);
    EXPECT_EQ(records[0], QuestionFields::Text("First question", "Answer one"));
    EXPECT_EQ(records[1], QuestionFields::Text("Second question", "Answer two"));
    EXPECT_EQ(records[2], QuestionFields::Text("Third question", "Answer three"));
    EXPECT_EQ(records[3], QuestionFields::Text("Fourth question", "Answer four"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(SpellCheckRun, ErrorStopsWithItsMessage)
{
    RecordingPrompter prompter;
    auto doc = Section(kIdentification, {QuestionFields::Text("First", "Second"), QuestionFields::Text("Third", "Fourth")});
    ScriptedChecker checker;
    checker.script["Second"] = {"Second", 0, 7};
    CSpellCheckRun(*doc, checker).Run();
    EXPECT_EQ(checker.checked, (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(prompter.Texts(), std::vector<std::string>{kFailed});
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(doc->IsModified());

    // Result codes other than -3 and positive ones are success.
    prompter.Clear();
    ScriptedChecker other;
    // A code of -1 does not stop the run as 7 did: all four texts are checked and the completion
    // message comes. The same document serves again because the failed run left it unchanged.
    other.script["Second"] = {"Second", 0, -1};
    CSpellCheckRun(*doc, other).Run();
    EXPECT_EQ(other.checked.size(), 4u);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kComplete});

    // A checker that cannot open its dictionary has said why; the run adds nothing.
    prompter.Clear();
    ScriptedChecker closed;
    closed.openOk = false;
    CSpellCheckRun(*doc, closed).Run();
    EXPECT_TRUE(closed.checked.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(SpellWords, MarksAndCodesAreNoWords)
{
    // Letters with an apostrophe inside stay together, quotes at the edges are dropped, and a
    // hyphen splits. A run with a digit, such as 3rd or H2O, is left out whole. Codes are skipped
    // only when closed: {!b!} vanishes, but {~broken and {!x are read as text. Bytes such as 0xE9
    // and 0x8A are letters in Windows-1252 and belong to their word.
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } const cases[] = {
        {"The cell's wall, a 3rd time: H2O!", {"The", "cell's", "wall", "a", "time"}},
        {"{!b!}Bold{!e!} and{!e!}{!n!}next {!i!}word{!e!}", {"Bold", "and", "next", "word"}},
        {"{~C:\\PICS\\HEART.BMP:;50~}Label the heart", {"Label", "the", "heart"}},
        {"{~broken picture", {"broken", "picture"}},
        {"[~ANSWER~]", {}},
        {"'quoted' rock-and-roll", {"quoted", "rock", "and", "roll"}},
        {"caf\xE9 na\xEFve \x8Auma", {"caf\xE9", "na\xEFve", "\x8Auma"}},
        {"{!x", {"x"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        // The offsets count in the text with its codes still in it, and nEnd is one past the last
        // letter: Bold after {!b!} runs from 5 to 9.
        for (const SpellWord& w : FindSpellWords(c.text)) words.push_back(std::string(c.text).substr(w.nStart, w.nEnd - w.nStart));
        EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST(SpellWords, SentenceAroundTheWord)
{
    // The sentence starts after the full stop of "First one." and ends with its own, so Last is
    // left out. The codes next to the word are dropped on both sides: the part before is "The "
    // and not "The {!b!}".
    const std::string text = "{~A.BMP:;1~}First one. The {!b!}wrod{!e!} is here. Last";
    const size_t start = text.find("wrod");
    std::string before, after;
    SentenceAround(text, start, start + 4, before, after);
    EXPECT_EQ(before, "The ");
    EXPECT_EQ(after, " is here.");
}

namespace {

class ScriptedDictionary : public ISpellDictionary {
public:
    bool OpenCustom(const std::string&) override { return true; }
    bool IsKnown(const std::string& word) override { return known.count(word) != 0; }
    std::vector<std::string> Suggest(const std::string& word) override { return {word + "!"}; }
    bool AddWord(const std::string& word) override
    {
        known.insert(word);
        added.push_back(word);
        return true;
    }
    std::set<std::string> known;
    std::vector<std::string> added;
};

class ScriptedPrompt : public ISpellPrompt {
public:
    SpellAnswer AskWord(const SpellQuestion& q) override
    {
        asked.push_back(q.strWord);
        questions.push_back(q);
        // With no answer left the dialog cancels. front() on an empty deque is undefined, and this
        // way an unexpected question shows as a cancelled check and an extra entry in asked.
        if (answers.empty()) return {SpellAction::kCancel, {}};
        SpellAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<SpellAnswer> answers;
    std::vector<std::string> asked;
    std::vector<SpellQuestion> questions;
};

} // namespace

TEST(SpellChecker, AnswersOfTheWordDialog)
{
    RecordingPrompter prompter;
    ScriptedDictionary dict;
    dict.known = {"the", "is", "a", "cat"};
    ScriptedPrompt prompt;
    CSpellChecker checker(dict, prompt);
    ASSERT_TRUE(checker.OpenCustom("user.dic"));
    using A = SpellAction;
    prompt.answers = {{A::kReplace, "dog"}, {A::kIgnore, ""}, {A::kIgnoreAll, ""}, {A::kReplaceAll, "mice"},
                      {A::kIgnoreAll, ""}, {A::kAdd, ""}};
    // dgo becomes dog (1). The first zzz is ignored once, so the second is asked about again and
    // then ignored for good. mise becomes mice (2), and its second place follows without a
    // question (3). yyy is ignored for good. qux is added, so its second place is known. That
    // makes six questions and three replacements.
    SpellResult r = checker.CheckText("{!b!}the dgo is zzz a zzz mise yyy mise qux qux yyy{!e!}");
    // Ignore is for this place only; Ignore All, Replace All and Add for the rest.
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"dgo", "zzz", "zzz", "mise", "yyy", "qux"}));
    EXPECT_EQ(r.strText, "{!b!}the dog is zzz a zzz mice yyy mice qux qux yyy{!e!}");
    EXPECT_EQ(r.nReplaceCount, 3);
    EXPECT_EQ(r.nResultCode, kSpellDone);
    EXPECT_EQ(dict.added, std::vector<std::string>{"qux"});
    EXPECT_EQ(prompt.questions[0].suggestions, std::vector<std::string>{"dgo!"});
    EXPECT_EQ(prompt.questions[0].strBefore, "the ");

    // What Ignore All and Replace All remember lasts for the rest of the check ...
    prompt.asked.clear();
    // The script is used up, so a question here would come back as a cancel. mise is still
    // replaced without one and counted; yyy and zzz are passed over.
    r = checker.CheckText("yyy mise zzz");
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(r.strText, "yyy mice zzz");
    EXPECT_EQ(r.nReplaceCount, 1);
    // ... and ends with it. A cancel hands back what was replaced before it.
    ASSERT_TRUE(checker.OpenCustom("user.dic"));
    // OpenCustom starts a new check and forgets the remembered words, so yyy is asked about again.
    // The cancel at mise leaves "why" in place, and zzz is not reached.
    prompt.answers = {{A::kReplace, "why"}, {A::kCancel, ""}};
    r = checker.CheckText("yyy mise zzz");
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"yyy", "mise"}));
    EXPECT_EQ(r.nResultCode, kSpellCancelled);
    EXPECT_EQ(r.strText, "why mise zzz");
    EXPECT_EQ(r.nReplaceCount, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(SpellChecker, ReplacementNeverOverflowsTheLine)
{
    RecordingPrompter prompter;
    ScriptedDictionary dict;
    ScriptedPrompt prompt;
    CSpellChecker checker(dict, prompt);
    ASSERT_TRUE(checker.OpenCustom("user.dic"));
    // The text has 4 + 1990 = 1994 characters. "wordy words" is 8 longer than wrd and would make
    // it 2002, which is refused with a message; the text and the count stay as they were.
    const std::string text = "wrd " + std::string(1990, 'x');
    prompt.answers = {{SpellAction::kReplace, "wordy words"}, {SpellAction::kIgnore, ""}};
    const SpellResult r = checker.CheckText(text);
    EXPECT_EQ(r.strText, text);
    EXPECT_EQ(r.nReplaceCount, 0);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST(SpellChecker, WithoutDictionaryEveryTextFails)
{
    RecordingPrompter prompter;
    CTempDir empty;
    // The one directory searched is empty, so en_US cannot be found. The message has to name both
    // the directory and the file wanted.
    CHunspellDictionary dict({{empty.Dir()}, empty.Dir(), "en_US"});
    ScriptedPrompt prompt;
    CSpellChecker checker(dict, prompt);
    EXPECT_FALSE(checker.OpenCustom("user.dic"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find(empty.Dir()), std::string::npos) << prompter.messages[0].text;
    EXPECT_NE(prompter.messages[0].text.find("en_US.dic"), std::string::npos);
    // After a failed open a check ends as failed; it must not pass the text as if its words were
    // known.
    EXPECT_EQ(checker.CheckText("Anything at all").nResultCode, kSpellFailed);
}

namespace {

// The system's dictionary, the custom one in `userDir`. Missing en_US is a
// failure: these tests are what shows Hunspell works here.
std::unique_ptr<CHunspellDictionary> OpenEnUs(const std::string& userDir)
{
    auto dict = std::make_unique<CHunspellDictionary>(
        HunspellPlaces{CHunspellDictionary::DefaultDictionaryDirs(""), userDir, "en_US"});
    std::string error;
    // An EXPECT, since ASSERT cannot be used in a function that returns a value; a caller may
    // therefore get a dictionary that is not loaded. Load also returns true when only the custom
    // dictionary is unreadable, which CustomError() tells.
    EXPECT_TRUE(dict->Load("user.dic", &error)) << error;
    return dict;
}

} // namespace

TEST(Hunspell, RealWords)
{
    CTempDir dir;
    auto dict = OpenEnUs(dir.Dir());
    ASSERT_TRUE(dict->IsLoaded());
    EXPECT_TRUE(dict->IsKnown("photosynthesis"));
    EXPECT_TRUE(dict->IsKnown("cell's"));
    EXPECT_FALSE(dict->IsKnown("photosynthsis"));
    const auto suggestions = dict->Suggest("recieve");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0], "receive");
    // Windows-1252 accents reach the UTF-8 dictionary as the letters they
    // are: American English spells these without them.
    for (const auto& [accented, plain] : {std::pair<std::string, std::string>{"caf\xE9", "cafe"}, {"na\xEFve", "naive"}}) {
        EXPECT_FALSE(dict->IsKnown(accented)) << accented;
        const auto s = dict->Suggest(accented);
        EXPECT_NE(std::find(s.begin(), s.end(), plain), s.end()) << accented;
    }
    // The custom dictionary was made, empty.
    EXPECT_EQ(ReadBytes(dir / "user.dic"), "");
}

TEST(Hunspell, AddedWordIsKnownInANewRun)
{
    CTempDir dir;
    RecordingPrompter prompter;
    {
        // The block ends the first dictionary before the second opens, so what the second knows of
        // these words can only come from the file.
        auto dict = OpenEnUs(dir.Dir());
        EXPECT_FALSE(dict->IsKnown("Quindale"));
        EXPECT_TRUE(dict->AddWord("Quindale"));
        EXPECT_TRUE(dict->AddWord("cr\xE8mebrul\xE9"));
        // 0x9C is "oe" in Windows-1252, a C1 control in Latin-1.
        EXPECT_TRUE(dict->AddWord("man\x9Cuvre"));
        EXPECT_TRUE(dict->IsKnown("Quindale"));
        EXPECT_TRUE(dict->AddWord("Quindale"));
    }
    // The file is UTF-8, one word a line in the order added, and the word added twice stands once.
    // 0xE8 becomes C3 A8 and 0x9C becomes C5 93; taken as Latin-1, 0x9C would give C2 9C instead.
    EXPECT_EQ(ReadBytes(dir / "user.dic"), "Quindale\ncr\xC3\xA8mebrul\xC3\xA9\nman\xC5\x93uvre\n");
    auto again = OpenEnUs(dir.Dir());
    EXPECT_TRUE(again->IsKnown("Quindale"));
    EXPECT_TRUE(again->IsKnown("cr\xE8mebrul\xE9"));
    EXPECT_TRUE(again->IsKnown("man\x9Cuvre"));
    // Suggestions come back in Windows-1252.
    const auto s = again->Suggest("man\x9Cuvr");
    // The match is with the single byte 0x9C; a suggestion left in UTF-8 would have two bytes
    // there and not be found.
    EXPECT_NE(std::find(s.begin(), s.end(), "man\x9Cuvre"), s.end());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(Hunspell, FormattingCodesAreNotReported)
{
    CTempDir dir;
    RecordingPrompter prompter;
    auto dict = OpenEnUs(dir.Dir());
    ScriptedPrompt prompt;
    CSpellChecker checker(*dict, prompt);
    ASSERT_TRUE(checker.OpenCustom("user.dic"));
    // The picture path and the letters of the codes would turn up as words of their own if the
    // codes were not skipped. No answer is scripted, so a question would be recorded and end the
    // check as cancelled.
    const std::string text = "{~C:\\PICS\\LEAF.BMP:;75~}The {!b!}leaf{!e!}{!n!}makes {!i!}sugar{!e!} in "
                             "{!s!}daylight{!e!}, says the owner.";
    const SpellResult r = checker.CheckText(text);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(r.strText, text);
    EXPECT_EQ(r.nReplaceCount, 0);
    const SpellResult group = checker.CheckText("[~ANSWER~]");
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(group.strText, "[~ANSWER~]");

    // A misspelling among the codes is found, with the expected suggestion first.
    prompt.answers = {{SpellAction::kReplace, "receive"}};
    const SpellResult fixed = checker.CheckText("{!b!}recieve{!e!} it");
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"recieve"});
    EXPECT_EQ(prompt.questions[0].suggestions.at(0), "receive");
    EXPECT_EQ(fixed.strText, "{!b!}receive{!e!} it");
    EXPECT_TRUE(prompter.messages.empty());
}

// A custom dictionary that could not be read is never rewritten: the check
// says so once and goes on with the main dictionary, and adding a word is
// refused with the reason, the file left byte for byte.
TEST(Hunspell, AnUnreadableCustomDictionaryIsNeverRewritten)
{
    const std::string words = "Quindale\nXylofone\n";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"over 16 MB",
         [&](const std::string& path) {
             WriteBytes(path, words);
             // Grows the file to one byte over the limit, with zero bytes after the words. The two
             // words still stand at its start, so a partial read would find Quindale; the file has
             // to be refused whole.
             ASSERT_EQ(0, ::truncate(path.c_str(), FileUtil::kMaxWholeFileBytes + 1));
         },
         "it is larger than 16 MB"},
        {"not a regular file", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0644)); },
         FileUtil::ErrorText(EINVAL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        const std::string path = dir / "user.dic";
        c.make(path);
        struct stat before{};
        ::stat(path.c_str(), &before);
        // A FIFO is not compared by content: opening it to read in the ordinary way waits for a
        // writer. The dictionary, too, has to turn it down without such a wait.
        const std::string bytes = S_ISREG(before.st_mode) ? ReadBytes(path) : std::string();
        RecordingPrompter prompter;
        auto dict = OpenEnUs(dir.Dir());
        EXPECT_EQ(c.reason, dict->CustomError());
        EXPECT_FALSE(dict->IsKnown("Quindale"));
        // True both times, since the main dictionary can still check words. The warning comes
        // once: with the one from AddWord that makes the two messages counted below.
        EXPECT_TRUE(dict->OpenCustom("user.dic"));
        EXPECT_TRUE(dict->OpenCustom("user.dic")) << "said once";
        // A refused word must not stay known in memory either, or it would pass now and be
        // reported in the next run.
        EXPECT_FALSE(dict->AddWord("Zorblat"));
        EXPECT_FALSE(dict->IsKnown("Zorblat"));
        ASSERT_EQ(2u, prompter.messages.size());
        EXPECT_EQ("The custom dictionary " + dict->CustomPath() + " could not be read: " + c.reason
                      + ". Its words are not used, and no word can be added to it.",
                  prompter.messages[0].text);
        EXPECT_EQ(MsgIcon::Exclamation, prompter.messages[0].icon);
        EXPECT_EQ("Unable to add the word to the custom dictionary " + dict->CustomPath() + ": " + c.reason
                      + ". It was left as it is.",
                  prompter.messages[1].text);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[1].icon);
        struct stat after{};
        ASSERT_EQ(0, ::stat(path.c_str(), &after));
        // A rewrite through a temporary file and a rename would give another inode even with the
        // same bytes, so the inode is compared as well as size and mode.
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_size, after.st_size);
        EXPECT_EQ(before.st_mode, after.st_mode);
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(bytes, ReadBytes(path));
        }
        EXPECT_EQ(std::vector<std::string>{"user.dic"}, AllNames(dir.Dir())) << "no temporary file left";
    }
}

// Duplicates and CR LF line ends are taken once each; the file is written
// again only from what was read.
TEST(Hunspell, CustomWordsAreReadOnceEach)
{
    CTempDir dir;
    // Three things in one file: a CR before a line end, words that come twice, and an empty line.
    WriteBytes(dir / "user.dic", "Xylofone\r\nQuindale\nXylofone\n\nQuindale\n");
    RecordingPrompter prompter;
    auto dict = OpenEnUs(dir.Dir());
    EXPECT_EQ("", dict->CustomError());
    EXPECT_TRUE(dict->IsKnown("Xylofone"));
    EXPECT_TRUE(dict->IsKnown("Quindale"));
    // A word already there is a success without a write, so even the CR and the duplicates stay.
    EXPECT_TRUE(dict->AddWord("Quindale"));
    EXPECT_EQ("Xylofone\r\nQuindale\nXylofone\n\nQuindale\n", ReadBytes(dir / "user.dic")) << "nothing new to add";
    EXPECT_TRUE(dict->AddWord("Zorblat"));
    // The new word has the whole list written again: each word once where it first stood, LF line
    // ends, no empty line, and the new one last.
    EXPECT_EQ("Xylofone\nQuindale\nZorblat\n", ReadBytes(dir / "user.dic"));
    EXPECT_TRUE(prompter.messages.empty());
}
