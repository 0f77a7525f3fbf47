#include "core/exchange/TestExport.h"

#include "core/common/Cp1252.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/QtiWriter.h"
#include "core/pictures/PictureAsPng.h"
#include "core/pictures/PictureFiles.h"
#include "core/printing/QuestionNumbering.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// A choice prints when it has two characters or more; shorter ones are
// left off the page, letter and all.
bool ChoicePrints(const std::string& choice) { return choice.size() >= 2; }

// The question text without its picture reference, which goes on its own.
void SetQuestionText(ExchangeQuestion& q, const std::string& text)
{
    PictureReference ref;
    if (ParsePictureReference(text, ref)) {
        q.strPicture = ref.strPath;
        q.strText = ref.strRest;
    } else {
        q.strText = text;
    }
}

class CSectionExport {
public:
    CSectionExport(ExchangeCategory& category, ExchangeReport& report, const std::string& title)
        : m_category(category), m_report(report), m_strTitle(title)
    {
    }

    std::string Name(int number) const { return m_strTitle + " - " + std::to_string(number); }
    void Skip(const std::string& name, const std::string& why)
    {
        m_report.skipped.push_back(Cp1252::ToUtf8(name) + ": " + why);
    }
    void Convert(const std::string& name, const std::string& what)
    {
        m_report.converted.push_back(Cp1252::ToUtf8(name) + ": " + what);
    }
    void Add(ExchangeQuestion q) { m_category.questions.push_back(std::move(q)); }

    // A single-answer multiple-choice question from five stored choices.
    void AddChoices(const std::string& name, const std::string& text, const std::array<std::string, 5>& choices,
                    int correct)
    {
        ExchangeQuestion q;
        q.nKind = ExchangeKind::kMultiChoice;
        q.strName = name;
        SetQuestionText(q, text);
        bool correctPrints = false;
        for (int i = 0; i < 5; ++i) {
            const std::string& c = choices[static_cast<size_t>(i)];
            if (!ChoicePrints(c)) continue;
            q.choices.push_back({c, i == correct});
            correctPrints = correctPrints || i == correct;
        }
        if (q.choices.size() < 2)
            Skip(name, "fewer than two choices that print");
        else if (!correctPrints)
            Skip(name, "its correct choice does not print");
        else
            Add(std::move(q));
    }

private:
    ExchangeCategory& m_category;
    ExchangeReport& m_report;
    std::string m_strTitle;
};

// Appends the questions of one section; returns how many it numbered.
int ExportSection(CQdSectionDoc& section, int base, const std::string& instruction, CSectionExport& out)
{
    std::vector<const CQdQuestion*> records;
    for (CQuestionPos pos = section.GetFirstQuestionPosition(); pos;) records.push_back(section.GetNextQuestion(pos));

    if (section.GetType() == kMatching) {
        const int n = static_cast<int>(records.size());
        if (n == 0) return 0;
        if (n < 2) {
            // A platform refuses a matching question of one pair.
            ExchangeQuestion q;
            q.nKind = ExchangeKind::kShortAnswer;
            q.strName = out.Name(base + 1);
            q.strText = records[0]->GetQuestionText();
            q.strAnswer = records[0]->GetAnswerText();
            out.Convert(q.strName, "a matching section of one item becomes a short-answer question");
            out.Add(std::move(q));
            return 1;
        }
        ExchangeQuestion q;
        q.nKind = ExchangeKind::kMatching;
        q.strName = out.Name(base + 1) + "-" + std::to_string(base + n);
        q.strText = instruction;
        for (const CQdQuestion* r : records) q.pairs.push_back({r->GetQuestionText(), r->GetAnswerText()});
        out.Add(std::move(q));
        return n;
    }

    int k = 0;
    const CQdQuestion* group = nullptr; // the answer group the members take their choices from
    for (const CQdQuestion* r : records) {
        if (!IsNumberedQuestion(*r)) {
            group = r;
            continue;
        }
        const std::string name = out.Name(base + ++k);
        ExchangeQuestion q;
        q.strName = name;
        switch (section.GetType()) {
        case kEssay:
        case kIdentification:
            q.nKind = section.GetType() == kEssay ? ExchangeKind::kEssay : ExchangeKind::kShortAnswer;
            SetQuestionText(q, r->GetQuestionText());
            q.strAnswer = r->GetAnswerText();
            if (q.nKind == ExchangeKind::kShortAnswer && CodesToPlain(q.strAnswer).empty()) {
                out.Skip(name, "a short-answer question needs an answer");
                continue;
            }
            out.Add(std::move(q));
            break;
        case kTrueFalse:
            q.nKind = ExchangeKind::kTrueFalse;
            SetQuestionText(q, r->GetQuestionText());
            q.bTrue = r->IsTrue();
            out.Add(std::move(q));
            break;
        case kMultipleChoice:
            out.AddChoices(name, r->GetQuestionText(), r->Fields().strChoices, r->GetNumber());
            break;
        case kGroupAnswer:
            if (!group)
                out.Skip(name, "no answer group above it");
            else
                out.AddChoices(name, r->GetQuestionText(), group->Fields().strChoices, r->GetNumber());
            break;
        default:
            break;
        }
    }
    return k;
}

// The title the test prints, else its file name.
std::string TestTitle(const CQdIdxDoc& doc) { return doc.GetTestTitle().empty() ? doc.GetName() : doc.GetTestTitle(); }

} // namespace

bool ParseExchangeFormat(const std::string& name, ExchangeFormat& format)
{
    const std::string upper = FileUtil::ToUpperAscii(name);
    if (upper == "MOODLE") format = ExchangeFormat::kMoodleXml;
    else if (upper == "GIFT") format = ExchangeFormat::kGift;
    else if (upper == "AIKEN") format = ExchangeFormat::kAiken;
    else return false;
    return true;
}

bool ParseExportFormat(const std::string& name, ExchangeFormat& format)
{
    if (FileUtil::ToUpperAscii(name) == "QTI") {
        format = ExchangeFormat::kQti;
        return true;
    }
    return ParseExchangeFormat(name, format) && format != ExchangeFormat::kAiken;
}

std::vector<ExchangeCategory> CollectTestQuestions(const CQdIdxDoc& doc, ExchangeReport& report)
{
    std::vector<ExchangeCategory> categories;
    const PageSetup& ps = doc.PageSetupRecord();
    const std::string test = TestTitle(doc);
    int base = 0;
    for (int i = 0; i < doc.GetSectionCount(); ++i) {
        const CQdSection& entry = *doc.GetSection(i);
        if (!IsValidSectionType(entry.GetType())) continue;
        ExchangeCategory category;
        category.strTest = test;
        category.strSection = entry.GetTitle().empty() ? SectionTypeName(entry.GetType()) : entry.GetTitle();
        const auto section = CreateSectionDoc(entry.GetType(), doc.GetBasePath() + entry.GetExt());
        if (!section->ReadSectionFile(entry.GetCount())) {
            report.skipped.push_back("section " + Cp1252::ToUtf8(category.strSection) + ": its file cannot be read");
            continue;
        }
        CSectionExport out(category, report, category.strSection);
        const int numbered =
            ExportSection(*section, base, ps.m_strInstr[static_cast<size_t>(entry.GetType())], out);
        base = NextNumberBase(base, numbered, ps.m_bNumberConsecutively != 0);
        categories.push_back(std::move(category));
    }
    return categories;
}

bool ExportTest(const CQdIdxDoc& doc, ExchangeFormat format, const std::string& outPath, ExchangeReport& report)
{
    const std::vector<ExchangeCategory> categories = CollectTestQuestions(doc, report);
    // Pictures are read one at a time as their questions are written.
    const PngLoader loadPng = [dir = doc.GetDirectory()](const std::string& path, std::string& png,
                                                         std::string& reason) {
        return PictureAsPng(FindPictureFile(path, dir), png, reason);
    };
    std::string why;
    bool written = false;
    switch (format) {
    case ExchangeFormat::kMoodleXml:
        // Straight into the safe writer's temporary file.
        written = CSafeFileWriter::StreamEx(
                      outPath,
                      [&](const CSafeFileWriter::Sink& sink, std::string&) {
                          WriteMoodleXml(categories, report, loadPng, sink);
                          return true; // a failed write is the sink's to report
                      },
                      &why) == CSafeFileWriter::Result::Ok;
        break;
    case ExchangeFormat::kGift: written = CSafeFileWriter::Write(outPath, WriteGift(categories, report), &why); break;
    case ExchangeFormat::kQti: {
        std::string bytes;
        if (!ZipFiles(WriteQtiPackage(TestTitle(doc), categories, report, loadPng), bytes, why)) {
            QdMessage("Unable to write " + outPath + ": " + why, MsgIcon::Stop);
            return false;
        }
        written = CSafeFileWriter::Write(outPath, bytes, &why);
        break;
    }
    case ExchangeFormat::kAiken:
        QdMessage("Tests are exported as Moodle XML, GIFT or QTI; Aiken is read only.", MsgIcon::Exclamation);
        return false;
    }
    if (!written) {
        QdMessage("Unable to write " + outPath + ": " + why, MsgIcon::Stop);
        return false;
    }
    return true;
}
