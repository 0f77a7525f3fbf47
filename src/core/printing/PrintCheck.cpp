#include "core/printing/PrintCheck.h"

#include <memory>

#include "core/common/IPrompter.h"
#include "core/pictures/CPictureState.h"
#include "core/pictures/PictureFiles.h"
#include "core/printing/QuestionNumbering.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/ChoiceText.h"
#include "core/sections/FormatCodes.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

class CTestChecker {
public:
    CTestChecker(const CQdIdxDoc& doc, std::vector<PrintFinding>& findings) : m_doc(doc), m_findings(findings) {}

    void Section(int index, CQdSectionDoc& section)
    {
        m_nSection = index;
        const std::array<std::string, 5>* group = nullptr;
        int record = 0;
        int number = 0;
        for (CQuestionPos pos = section.GetFirstQuestionPosition(); pos;) {
            const CQdQuestion& q = *section.GetNextQuestion(pos);
            ++record;
            if (q.IsAnswerGroup()) {
                group = &q.Fields().strChoices;
                Codes(record, 0, q.Fields().strChoices, "a choice of the answer group");
                continue;
            }
            ++number;
            Question(record, number, q, group);
        }
    }

    void Add(int record, int number, PrintProblem problem, const std::string& text)
    {
        PrintFinding f;
        f.nSection = m_nSection;
        f.nRecord = record;
        f.nNumber = number;
        f.strSectionTitle = m_doc.GetSection(m_nSection)->GetTitle();
        f.problem = problem;
        f.strText = text;
        m_findings.push_back(std::move(f));
    }

    int m_nSection = 0;

private:
    void Question(int record, int number, const CQdQuestion& q, const std::array<std::string, 5>* group)
    {
        const std::string& text = q.GetQuestionText();
        if (text.find_first_not_of(' ') == std::string::npos)
            Add(record, number, PrintProblem::kEmptyQuestion, "the question is empty");
        if (HasPictureReference(text)) Picture(record, number, text);
        Codes(record, number, text, "the question");
        const SectionType type = q.GetType();
        if (type == kEssay || type == kIdentification || type == kMatching)
            Codes(record, number, q.GetAnswerText(), type == kMatching ? "the answer column" : "the answer");
        if (type == kMultipleChoice) {
            Codes(record, number, q.Fields().strChoices, "a choice");
            Correct(record, number, q.Fields().strChoices, q.GetNumber());
        }
        if (type == kGroupAnswer) {
            static const std::array<std::string, 5> kNone{};
            Correct(record, number, group ? *group : kNone, q.GetNumber());
        }
    }

    void Picture(int record, int number, const std::string& text)
    {
        const PrintedPictureReference ref = SplitPictureReference(text);
        CPictureState picture;
        picture.m_strTestDir = m_doc.GetDirectory();
        picture.m_szPictureFile = ref.strPath;
        if (CPictureState::ScaleOf(ref.strScale) == 0)
            Add(record, number, PrintProblem::kBadScale,
                "the picture's scale \"" + ref.strScale + "\" is not a number: it would print as an invalid scale");
        else if (!picture.LoadPicture())
            Add(record, number, PrintProblem::kUnreadablePicture,
                "the picture " + ref.strPath + " cannot be read: \"Error reading bitmap\" would print instead");
    }

    // One finding per field list: the first code that does nothing.
    void Codes(int record, int number, const std::array<std::string, 5>& texts, const char* where)
    {
        for (const std::string& text : texts)
            if (Codes(record, number, text, where)) return;
    }
    bool Codes(int record, int number, const std::string& text, const char* where)
    {
        const std::vector<size_t> found = FindCodesInsideWords(text);
        if (found.empty()) return false;
        const size_t at = found.front();
        const size_t from = at >= 12 ? at - 12 : 0;
        Add(record, number, PrintProblem::kCodeInsideWord,
            "a code inside a word in " + std::string(where) + " changes nothing on paper: \"" +
                text.substr(from, at + 5 - from) + "\"; put {!e!} in front of the code");
        return true;
    }

    void Correct(int record, int number, const std::array<std::string, 5>& choices, int correct)
    {
        const std::string text = HiddenCorrectChoiceText(choices, correct);
        if (!text.empty()) Add(record, number, PrintProblem::kCorrectChoiceHidden, text);
    }

    const CQdIdxDoc& m_doc;
    std::vector<PrintFinding>& m_findings;
};

} // namespace

std::vector<PrintFinding> CheckTestForPrinting(const CQdIdxDoc& doc, const OpenSectionLookup& open)
{
    std::vector<PrintFinding> findings;
    CTestChecker checker(doc, findings);
    for (int i = 0; i < doc.GetSectionCount(); ++i) {
        SectionType type = kEssay;
        int count = 0;
        std::string title, ext;
        doc.GetSection(i)->Get(type, count, title, ext);
        const std::string path = doc.GetBasePath() + ext;
        checker.m_nSection = i;
        if (CQdSectionDoc* shown = open ? open(path, type) : nullptr) {
            checker.Section(i, *shown);
            continue;
        }
        std::unique_ptr<CQdSectionDoc> read = CreateSectionDoc(type, path);
        if (!read) continue;
        std::string reason;
        bool ok = false;
        {
            const CKeptMessages kept;
            ok = read->ReadSectionFile(count);
            reason = kept.m_strText;
        }
        // One finding is one line.
        for (char& c : reason)
            if (c == '\n') c = ' ';
        if (!ok) {
            checker.Add(0, 0, PrintProblem::kUnreadableSection,
                        "the section file cannot be read; only its title would print (" + reason + ")");
            continue;
        }
        checker.Section(i, *read);
    }
    return findings;
}

const char* PrintProblemName(PrintProblem problem)
{
    switch (problem) {
    case PrintProblem::kUnreadablePicture: return "unreadable-picture";
    case PrintProblem::kBadScale: return "bad-scale";
    case PrintProblem::kCorrectChoiceHidden: return "correct-choice-does-not-print";
    case PrintProblem::kCodeInsideWord: return "code-inside-word";
    case PrintProblem::kEmptyQuestion: return "empty-question";
    case PrintProblem::kUnreadableSection: return "unreadable-section-file";
    }
    return "";
}

std::string FormatPrintFinding(const PrintFinding& f)
{
    std::string line = "Section " + std::to_string(f.nSection + 1) + " (" + f.strSectionTitle + ")";
    if (f.nNumber > 0) line += ", question " + std::to_string(f.nNumber);
    else if (f.nRecord > 0) line += ", answer group at record " + std::to_string(f.nRecord);
    return line + ": " + f.strText;
}
