#include "core/exchange/QuestionImport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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
#include "core/sections/SectionDocFactory.h"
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

// "50", "33.3": a credit in percent as a report gives it.
std::string Percent(double credit)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g %%", credit);
    return buf;
}

std::string Quoted(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + CodesToPlain(t) + "\"";
    return out;
}

// A name the export gives a Matching section's question: "TITLE - 3-5".
bool IsExportedMatchingName(const std::string& name, const std::string& title)
{
    if (title.empty() || name.compare(0, title.size() + 3, title + " - ") != 0) return false;
    const std::string numbers = name.substr(title.size() + 3);
    return !numbers.empty() && numbers.find_first_not_of("0123456789-") == std::string::npos &&
           std::isdigit(static_cast<unsigned char>(numbers[0])) && numbers.back() != '-';
}

class CImportMapper {
public:
    CImportMapper(ExchangeReport& report, const IClock& clock) : m_report(report), m_clock(clock) {}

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
            break;
        }
        if (q.nKind != ExchangeKind::kMatching && CodesToPlain(q.strText).empty())
            return Skip("the question has no text");
        for (const QuestionFields& f : records) {
            const std::string* texts[] = {&f.strQuestion, &f.strAnswer, &f.strChoices[0], &f.strChoices[1],
                                          &f.strChoices[2], &f.strChoices[3], &f.strChoices[4]};
            for (const std::string* t : texts)
                if (t->size() > kMaxTextLength)
                    return Skip("a text longer than " + std::to_string(kMaxTextLength) + " characters");
            // A text that starts like a picture reference would be read as one.
            if (HasPictureReference(f.strQuestion)) return Skip("its text begins with \"{~\"");
        }
        if (q.nKind == ExchangeKind::kMatching) {
            const std::string title = IsExportedMatchingName(q.strName, categoryTitle) ? categoryTitle : q.strName;
            m_sections.push_back({kMatching, title, std::move(records), q.strText, m_strName});
        } else {
            ImportedSection& section = SectionOf(TypeOf(q.nKind), categoryTitle);
            if (section.records.size() + records.size() > static_cast<size_t>(kMaxQuestions))
                return Skip("a section holds at most " + std::to_string(kMaxQuestions) + " questions");
            section.records.insert(section.records.end(), records.begin(), records.end());
        }
        ReportLosses(q);
    }

    std::vector<ImportedSection> m_sections;

private:
    void Skip(const std::string& why) { m_report.skipped.push_back(m_strName + ": " + why); }
    void Convert(const std::string& what) { m_report.converted.push_back(m_strName + ": " + what); }

    // What the file gives that the section has no place for.
    void ReportLosses(const ExchangeQuestion& q)
    {
        if (!q.distractors.empty())
            Convert("the answers " + Quoted(q.distractors) + " that match no item are left out");
        if (!q.otherAnswers.empty()) {
            std::string others;
            for (const ExchangeChoice& a : q.otherAnswers)
                others += (others.empty() ? "\"" : ", \"") + CodesToPlain(a.strText) + "\" (" + Percent(a.Credit()) + ")";
            Convert("only the answer \"" + CodesToPlain(q.strAnswer) + "\" is kept; the other accepted answers " +
                    others + " are left out");
        }
    }

    // One choice with full credit is the correct letter; partial credit of
    // others is dropped (and said); credit shared out is multiple response.
    bool MapChoices(const ExchangeQuestion& q, std::vector<QuestionFields>& records)
    {
        if (q.choices.size() > 5) return Skip("more than five choices"), false;
        if (q.choices.size() < 2) return Skip("fewer than two choices"), false;
        std::vector<size_t> full, partial;
        for (size_t i = 0; i < q.choices.size(); ++i) {
            const double credit = q.choices[i].Credit();
            if (credit >= 99.9) full.push_back(i);
            else if (credit > 0) partial.push_back(i);
        }
        if (full.size() > 1) return Skip("more than one correct answer"), false;
        if (full.empty() && partial.size() > 1)
            return Skip("more than one correct answer: the credit is shared among them (multiple response)"), false;
        if (full.empty() && partial.size() == 1)
            return Skip("no choice has full credit; the best has " + Percent(q.choices[partial[0]].Credit())), false;
        if (full.empty()) return Skip("no correct answer"), false;
        std::array<std::string, 5> choices;
        for (size_t i = 0; i < q.choices.size(); ++i) {
            std::string text = q.choices[i].strText;
            if (text.empty()) return Skip("an empty choice"), false;
            // A choice of one character would not print; a blank after it
            // makes it print as it is.
            if (const std::string stored = StoredChoice(text); stored != text) {
                text = stored;
                Convert("the choice \"" + Cp1252::ToUtf8(q.choices[i].strText) + "\" gets a blank after it so that it prints");
            }
            choices[i] = text;
        }
        if (!partial.empty()) {
            std::string letters;
            for (size_t i : partial) letters += std::string(letters.empty() ? "" : ", ") + static_cast<char>('A' + i);
            Convert("partial credit of choice" + std::string(partial.size() > 1 ? "s " : " ") + letters + " is not kept");
        }
        records.push_back(QuestionFields::Choices(q.strText, choices, static_cast<int>(full[0])));
        return true;
    }

    ImportedSection& SectionOf(SectionType type, const std::string& title)
    {
        for (ImportedSection& s : m_sections)
            if (s.nType == type) return s;
        m_sections.push_back({type, title, {}, {}, {}});
        return m_sections.back();
    }

    // Printing shuffles the answer column from the first record's seed.
    int Seed() const { return static_cast<int16_t>(m_clock.Now() & 0xFFFF); }

    ExchangeReport& m_report;
    const IClock& m_clock;
    std::string m_strName;
};

} // namespace

namespace {

const char* FormatName(ExchangeFormat format)
{
    switch (format) {
    case ExchangeFormat::kMoodleXml: return "Moodle XML";
    case ExchangeFormat::kGift: return "GIFT";
    case ExchangeFormat::kAiken: return "Aiken";
    }
    return "";
}

// The format a file's text looks like: XML markup, GIFT's braces, or
// Aiken's answer lines; false when it looks like none of them.
bool LooksLike(const std::string& bytes, ExchangeFormat& format)
{
    const std::string text = WithoutBom(bytes);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<') {
        format = ExchangeFormat::kMoodleXml;
        return true;
    }
    if (text.find('{') != std::string::npos && text.find('}') != std::string::npos) {
        format = ExchangeFormat::kGift;
        return true;
    }
    for (const std::string& line : SplitLines(text))
        if (line.compare(0, 7, "ANSWER:") == 0) {
            format = ExchangeFormat::kAiken;
            return true;
        }
    return false;
}

std::string ReadFailure(const std::string& path, FileUtil::ReadResult read, const std::string& why)
{
    switch (read) {
    case FileUtil::ReadResult::Missing: return "the file does not exist";
    case FileUtil::ReadResult::TooLarge:
        return "the file is larger than " + std::to_string(FileUtil::kMaxWholeFileBytes / (1024 * 1024)) + " MB";
    default: break;
    }
    if (FileUtil::Exists(path) && !FileUtil::IsRegularFile(path)) return "it is a directory, not a file";
    return why;
}

} // namespace

bool ReadExchangeFile(const std::string& path, ExchangeFormat format, std::vector<ExchangeCategory>& out,
                      ExchangeReport& report)
{
    std::string bytes, why;
    const FileUtil::ReadResult read = FileUtil::ReadFile(path, bytes, FileUtil::kMaxWholeFileBytes, &why);
    if (read != FileUtil::ReadResult::Ok) {
        QdMessage("Unable to read " + path + ": " + ReadFailure(path, read, why), MsgIcon::Stop);
        return false;
    }
    std::string error;
    bool ok = false;
    switch (format) {
    case ExchangeFormat::kMoodleXml: ok = ReadMoodleXml(bytes, out, report, error); break;
    case ExchangeFormat::kGift: ok = ReadGift(bytes, out, report, error); break;
    case ExchangeFormat::kAiken: ok = ReadAiken(bytes, out, report, error); break;
    case ExchangeFormat::kQti: error = "QTI packages are written, not read"; break;
    }
    const bool none = std::all_of(out.begin(), out.end(), [](const auto& c) { return c.questions.empty(); });
    ExchangeFormat looks = format;
    const bool other = LooksLike(bytes, looks) && looks != format;
    // Nothing read, and the file looks like another format: it was chosen wrongly.
    if (ok && none && other) {
        ok = false;
        error = std::string("no ") + FormatName(format) + " questions were found";
    }
    if (!ok && other) error += std::string("; the file looks like ") + FormatName(looks);
    if (!ok) QdMessage("Unable to import " + path + ": " + error, MsgIcon::Stop);
    return ok;
}

std::vector<ImportedSection> MapImportedQuestions(const std::vector<ExchangeCategory>& categories,
                                                  ExchangeReport& report, const IClock& clock)
{
    CImportMapper mapper(report, clock);
    for (const ExchangeCategory& c : categories)
        for (const ExchangeQuestion& q : c.questions) mapper.Map(q, c.strSection);
    return std::move(mapper.m_sections);
}

namespace {

// A Matching question's text as the test's Matching instructions: taken
// when the test had no Matching section (`free`), else reported when it
// says something else than the instructions.
void TakeInstruction(CQdIdxDoc* doc, bool& free, const ImportedSection& s, ExchangeReport& report)
{
    if (s.strInstruction.empty()) return;
    std::array<std::string, 6> instructions =
        doc ? doc->GetInstructions() : std::array<std::string, 6>{};
    if (CodesToPlain(s.strInstruction) == CodesToPlain(instructions[kMatching])) return;
    if (doc && free) {
        instructions[kMatching] = s.strInstruction;
        doc->SetInstructions(instructions);
        free = false;
        return;
    }
    const std::string why = doc ? "the test's Matching instructions are \"" + CodesToPlain(instructions[kMatching]) + "\""
                                : "a Matching section has no place for it";
    report.converted.push_back(s.strQuestion + ": its text \"" + CodesToPlain(s.strInstruction) + "\" is left out: " + why);
}

void CountDone(const ImportedSection& s, size_t records, ExchangeReport& report)
{
    if (s.nType != kMatching) {
        report.nDone += static_cast<int>(records);
        return;
    }
    ++report.nDone;
    ++report.nMatching;
    report.nPairs += static_cast<int>(records);
}

} // namespace

int ImportIntoTest(CQdIdxDoc& doc, const std::vector<ImportedSection>& sections, const std::string& title,
                   ExchangeReport& report)
{
    CSectionListCommands commands(doc);
    bool free = true;
    for (int i = 0; i < doc.GetSectionCount(); ++i) free = free && doc.GetSection(i)->GetType() != kMatching;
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
        const std::array<std::string, 6> instructions = doc.GetInstructions();
        if (s.nType == kMatching) TakeInstruction(&doc, free, s, report);
        if (!doc.OnSectionSaved(path, section->GetQuestionCount())) {
            // The saved index does not list it: neither file nor entry stays.
            doc.SetInstructions(instructions);
            doc.DeleteSection(entry);
            // Written by this import and listed by no saved index.
            FileUtil::RemoveFile(path);
            break;
        }
        ++added;
        CountDone(s, s.records.size(), report);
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
        size_t taken = 0;
        for (; taken < s.records.size(); ++taken) {
            if (taken >= room) {
                report.skipped.push_back(std::to_string(s.records.size() - taken) + " question(s): a section holds at most " +
                                         std::to_string(kMaxQuestions) + " questions");
                break;
            }
            section.AppendQuestion(s.records[taken]);
            ++added;
        }
        if (taken > 0) CountDone(s, taken, report);
        bool free = false;
        if (taken > 0 && s.nType == kMatching) TakeInstruction(nullptr, free, s, report);
    }
    return added;
}
