#include "core/exchange/QuestionImport.h"

#include <algorithm>

#include "core/common/Cp1252.h"
#include "core/common/FileUtil.h"
#include "core/common/IClock.h"
#include "core/common/IPrompter.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/HtmlText.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/ChoiceText.h"
#include "core/sections/QuestionLimit.h"
#include "core/sections/QuestionMarkup.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/CSectionListCommands.h"

namespace {

// The most characters of a section title the index file keeps.
constexpr size_t kMaxSectionTitle = 50;

SectionType TypeOf(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::kEssay: return kEssay;
    case ExchangeKind::kShortAnswer: return kIdentification;
    case ExchangeKind::kMultiChoice: return kMultipleChoice;
    case ExchangeKind::kTrueFalse: return kTrueFalse;
    case ExchangeKind::kMatching: return kMatching;
    }
    return kEssay;
}

class CImportMapper {
public:
    explicit CImportMapper(ExchangeReport& report) : m_report(report) {}

    void Map(const ExchangeQuestion& q, const std::string& categoryTitle)
    {
        m_strName = Cp1252::ToUtf8(q.strName);
        std::vector<QuestionFields> records;
        switch (q.nKind) {
        case ExchangeKind::kEssay:
        case ExchangeKind::kShortAnswer:
            records.push_back(QuestionFields::Text(q.strText, q.strAnswer));
            break;
        case ExchangeKind::kTrueFalse:
            records.push_back(QuestionFields::Text(q.strText, q.bTrue ? "1" : "0"));
            break;
        case ExchangeKind::kMultiChoice:
            if (!MapChoices(q, records)) return;
            break;
        case ExchangeKind::kMatching:
            for (const ExchangePair& p : q.pairs)
                records.push_back(QuestionFields::Match(p.strLeft, p.strRight, Seed()));
            if (records.empty()) return Skip("a matching question without pairs");
            if (!q.strText.empty())
                m_report.converted.push_back(m_strName + ": its text \"" + CodesToPlain(q.strText) +
                                             "\" is left out: a Matching section has no place for it");
            break;
        }
        for (const QuestionFields& f : records) {
            const std::string* texts[] = {&f.strQuestion, &f.strAnswer, &f.strChoices[0], &f.strChoices[1],
                                          &f.strChoices[2], &f.strChoices[3], &f.strChoices[4]};
            for (const std::string* t : texts)
                if (t->size() > kMaxTextLength)
                    return Skip("a text longer than " + std::to_string(kMaxTextLength) + " characters");
            // A text that starts like a picture reference would be read as one.
            if (IsPictureReferenceBroken(f.strQuestion)) return Skip("its text begins with \"{~\"");
        }
        ImportedSection& section = SectionOf(TypeOf(q.nKind), categoryTitle);
        if (section.records.size() + records.size() > static_cast<size_t>(kMaxQuestions))
            return Skip("a section holds at most " + std::to_string(kMaxQuestions) + " questions");
        section.records.insert(section.records.end(), records.begin(), records.end());
    }

    std::vector<ImportedSection> m_sections;

private:
    void Skip(const std::string& why) { m_report.skipped.push_back(m_strName + ": " + why); }

    bool MapChoices(const ExchangeQuestion& q, std::vector<QuestionFields>& records)
    {
        const auto correct = std::count_if(q.choices.begin(), q.choices.end(), [](const auto& c) { return c.bCorrect; });
        if (q.choices.size() > 5) return Skip("more than five choices"), false;
        if (q.choices.size() < 2) return Skip("fewer than two choices"), false;
        if (correct > 1) return Skip("more than one correct answer"), false;
        if (correct == 0) return Skip("no correct answer"), false;
        std::array<std::string, 5> choices;
        int index = 0;
        for (size_t i = 0; i < q.choices.size(); ++i) {
            std::string text = q.choices[i].strText;
            if (text.empty()) return Skip("an empty choice"), false;
            // A choice of one character would not print; a blank after it
            // makes it print as it is.
            if (const std::string stored = StoredChoice(text); stored != text) {
                text = stored;
                m_report.converted.push_back(m_strName + ": the choice \"" + Cp1252::ToUtf8(q.choices[i].strText) +
                                             "\" gets a blank after it so that it prints");
            }
            choices[i] = text;
            if (q.choices[i].bCorrect) index = static_cast<int>(i);
        }
        records.push_back(QuestionFields::Choices(q.strText, choices, index));
        return true;
    }

    ImportedSection& SectionOf(SectionType type, const std::string& title)
    {
        for (ImportedSection& s : m_sections)
            if (s.nType == type) return s;
        m_sections.push_back({type, title, {}});
        return m_sections.back();
    }

    // Printing shuffles the answer column from the first record's seed.
    static int Seed() { return static_cast<int16_t>(GetClock().Now() & 0xFFFF); }

    ExchangeReport& m_report;
    std::string m_strName;
};

} // namespace

bool ReadExchangeFile(const std::string& path, ExchangeFormat format, std::vector<ExchangeCategory>& out,
                      ExchangeReport& report)
{
    std::string bytes;
    if (!FileUtil::ReadWholeFile(path, bytes)) {
        QdMessage("Unable to read " + path, MsgIcon::Stop);
        return false;
    }
    std::string error;
    bool ok = false;
    switch (format) {
    case ExchangeFormat::kMoodleXml: ok = ReadMoodleXml(bytes, out, report, error); break;
    case ExchangeFormat::kGift: ok = ReadGift(bytes, out, report, error); break;
    case ExchangeFormat::kAiken: ok = ReadAiken(bytes, out, report, error); break;
    }
    if (!ok) QdMessage("Unable to import " + path + ": " + error, MsgIcon::Stop);
    return ok;
}

std::vector<ImportedSection> MapImportedQuestions(const std::vector<ExchangeCategory>& categories,
                                                  ExchangeReport& report)
{
    CImportMapper mapper(report);
    for (const ExchangeCategory& c : categories)
        for (const ExchangeQuestion& q : c.questions) mapper.Map(q, c.strSection);
    return std::move(mapper.m_sections);
}

int ImportIntoTest(CQdIdxDoc& doc, const std::vector<ImportedSection>& sections, const std::string& title,
                   ExchangeReport& report)
{
    CSectionListCommands commands(doc);
    int added = 0;
    for (const ImportedSection& s : sections) {
        if (s.records.empty()) continue;
        const int line = commands.AddSection(s.nType);
        if (line < 0) break;
        CQdSection* entry = doc.GetSection(line);
        const std::string path = doc.GetBasePath() + entry->GetExt();
        const auto section = CreateSectionDoc(s.nType, path);
        for (const QuestionFields& f : s.records) section->AppendQuestion(f);
        if (!section->WriteSectionFile()) {
            // No entry without its questions: the placeholder goes again.
            doc.DeleteSection(entry);
            break;
        }
        std::string name = !title.empty() ? title : !s.strTitle.empty() ? s.strTitle : SectionTypeName(s.nType);
        if (name.size() > kMaxSectionTitle) name.resize(kMaxSectionTitle);
        commands.SetSectionTitle(line, name);
        ++added;
        report.nDone += section->GetQuestionCount();
        if (!doc.OnSectionSaved(path, section->GetQuestionCount())) break;
    }
    return added;
}

int ImportIntoSection(CQdSectionDoc& section, const std::vector<ImportedSection>& sections, ExchangeReport& report)
{
    int added = 0;
    for (const ImportedSection& s : sections) {
        if (s.nType != section.GetType()) {
            report.skipped.push_back(std::to_string(s.records.size()) + " " + SectionTypeName(s.nType) +
                                     " question(s): they do not fit this " + SectionTypeName(section.GetType()) +
                                     " section");
            continue;
        }
        const size_t room = static_cast<size_t>(kMaxQuestions - section.GetQuestionCount());
        for (size_t i = 0; i < s.records.size(); ++i) {
            if (i >= room) {
                report.skipped.push_back(std::to_string(s.records.size() - i) + " question(s): a section holds at most " +
                                         std::to_string(kMaxQuestions) + " questions");
                break;
            }
            section.AppendQuestion(s.records[i]);
            ++added;
            ++report.nDone;
        }
    }
    return added;
}
