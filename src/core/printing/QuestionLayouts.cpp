// The question layouts: five on one skeleton driven by a table of their
// differences, and Matching with its two columns.
#include "core/printing/QuestionLayouts.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/MatchingOrder.h"
#include "core/printing/QuestionNumbering.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/SectionTypes.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

using KeyLabel = QuestionLayoutInfo::KeyLabel;
using Body = QuestionLayoutInfo::Body;
using Space = QuestionLayoutInfo::Space;

const QuestionLayoutInfo kLayouts[] = {
    {kEssay, "PrintEssay", "%3d.", KeyLabel::Number, 0, 5, Body::WithAnswer, Space::Essay},
    {kIdentification, "PrintIdent", "%3d.", KeyLabel::Number, 0, 5, Body::WithAnswer, Space::Ident},
    {kTrueFalse, "PrintTF", "__%3d.", KeyLabel::TrueFalse, 0, 7, Body::QuestionOnly, Space::None},
    {kMultipleChoice, "PrintMultChoice", "__%3d.", KeyLabel::ChoiceLetter, 0, 7, Body::WithChoices, Space::None},
    {kGroupAnswer, "PrintGroupChoice", "__%3d.", KeyLabel::ChoiceLetter, 3, 10, Body::WithChoiceBlocks, Space::None},
};

std::string NumberLabel(const QuestionLayoutInfo& info, int outputType, int number, const CQdQuestion& q)
{
    char buf[64];
    if (outputType == kOutputTest)
        std::snprintf(buf, sizeof buf, info.pszTestLabel, number);
    else if (info.keyLabel == KeyLabel::TrueFalse)
        std::snprintf(buf, sizeof buf, "%s %3d.", q.IsTrue() ? "T" : "F", number);
    else if (info.keyLabel == KeyLabel::ChoiceLetter)
        std::snprintf(buf, sizeof buf, "%c %3d.", static_cast<char>('A' + q.GetNumber()), number);
    else
        std::snprintf(buf, sizeof buf, "%3d.", number);
    return buf;
}

} // namespace

// The records of a section: the open document's as its window shows them,
// else a fresh read of the file.
CPrintLayout::SectionRecords CPrintLayout::LoadSection(SectionType type, int count, const std::string& path) const
{
    SectionRecords records;
    if (m_conf.choices.findOpenSection) records.pDoc = m_conf.choices.findOpenSection(path, type);
    if (records.pDoc) return records;
    records.owned = CreateSectionDoc(type, path);
    // A file that cannot be read has been reported and gives no questions.
    if (records.owned) records.owned->ReadSectionFile(count);
    records.pDoc = records.owned.get();
    return records;
}

const QuestionLayoutInfo* FindQuestionLayout(SectionType type)
{
    for (const auto& info : kLayouts)
        if (info.nType == type) return &info;
    return nullptr;
}

int CPrintLayout::PrintEssay(int count, const std::string& path)
{
    return PrintQuestions(*FindQuestionLayout(kEssay), count, path);
}
int CPrintLayout::PrintIdent(int count, const std::string& path)
{
    return PrintQuestions(*FindQuestionLayout(kIdentification), count, path);
}
int CPrintLayout::PrintTF(int count, const std::string& path)
{
    return PrintQuestions(*FindQuestionLayout(kTrueFalse), count, path);
}
int CPrintLayout::PrintMultChoice(int count, const std::string& path)
{
    return PrintQuestions(*FindQuestionLayout(kMultipleChoice), count, path);
}
int CPrintLayout::PrintGroupChoice(int count, const std::string& path)
{
    return PrintQuestions(*FindQuestionLayout(kGroupAnswer), count, path);
}

int CPrintLayout::PrintSection(SectionType type, int count, const std::string& path)
{
    if (type == kMatching) return PrintMatching(count, path);
    const QuestionLayoutInfo* info = FindQuestionLayout(type);
    return info ? PrintQuestions(*info, count, path) : 0;
}

// Blank lines to answer on after a question of a Test; space that does not
// fit runs on over the page end.
int CPrintLayout::AnswerSpace(int space)
{
    if (m_state.nCurLine + space + 7 > m_conf.nLinesPerPage) {
        const int old = m_state.nCurLine;
        const int result = new_page(m_conf.nCharsPerLine, m_state.nCurLine);
        m_state.nCurLine += old + space + 7 - m_conf.nLinesPerPage;
        return result;
    }
    m_state.nCurLine += space + 1;
    return 1;
}

// The question and its choices as a Test shows them (nothing in an Answer
// key); Essay and Identification answers are laid out by the skeleton.
int CPrintLayout::QuestionBody(const QuestionLayoutInfo& info, const std::string& question,
                               const std::array<std::string, 5>& choices)
{
    if (m_conf.settings.nOutputType == kOutputAnswerKey) return 1;
    const int column = m_conf.settings.nMargin + info.nTextColumn;
    int result = print_text(m_conf.settings.nMargin, column, question, m_state.nCurLine);
    if (result && info.body == Body::WithChoices)
        result = print_Multtext(m_conf.settings.bOneAnswerPerLine, column, choices, m_state.nCurLine);
    return result;
}

int CPrintLayout::PrintQuestions(const QuestionLayoutInfo& info, int count, const std::string& path)
{
    const SectionRecords section = LoadSection(info.nType, count, path);
    CQdSectionDoc* doc = section.pDoc;
    if (!doc) return 0;
    int k = 1;
    int result = 1;
    CQuestionPos pos = doc->GetFirstQuestionPosition();
    while (pos) {
        const CQdQuestion& q = *doc->GetNextQuestion(pos);
        bool stop = false;
        result = PrintQuestion(info, q, m_state.nNumberBase + k, result, stop);
        if (info.body != Body::WithChoiceBlocks || IsNumberedQuestion(q)) ++k;
        if (stop) break;
    }
    m_state.nNumberBase = NextNumberBase(m_state.nNumberBase, k - 1, m_conf.settings.bNumberConsecutively);
    return result;
}

int CPrintLayout::PrintQuestion(const QuestionLayoutInfo& info, const CQdQuestion& q, int number, int result,
                                bool& stop)
{
    const int margin = m_conf.settings.nMargin;
    const int outputType = m_conf.settings.nOutputType;
    const bool answerKey = outputType == kOutputAnswerKey;
    if (m_state.nCurLine + 7 > m_conf.nLinesPerPage) new_page(m_conf.nCharsPerLine, m_state.nCurLine);
    const std::array<std::string, 5>& choices = q.Fields().strChoices;

    if (info.body == Body::WithChoiceBlocks && !IsNumberedQuestion(q)) {
        // A block of shared choices: no number, choices from the margin.
        if (!answerKey && result)
            result = print_Multtext(m_conf.settings.bOneAnswerPerLine, margin, choices, m_state.nCurLine);
        m_state.nCurLine += answerKey ? 1 : 2;
        return result;
    }

    std::string question = q.GetQuestionText();
    if (HasPictureReference(question) && !PlacePicture(question)) ++m_state.nCurLine;

    if (info.body == Body::WithChoices && !answerKey && result) {
        // Keep the question with its choices: measure first, and start
        // a new page if they would not end on this one.
        const int page = m_state.nPageNo;
        const int line = m_state.nCurLine;
        m_state.bMeasureOnly = true;
        QuestionBody(info, question, choices);
        m_state.bMeasureOnly = false;
        const bool moved = m_state.nPageNo != page;
        m_state.nPageNo = page;
        m_state.nCurLine = line;
        if (moved) new_page(m_conf.nCharsPerLine, m_state.nCurLine);
    }

    const std::string label = NumberLabel(info, outputType, number, q);
    if (!AddPrintItem((margin + info.nLabelColumn) * m_conf.nAveCharWidth, m_state.nCurLine * m_conf.nLineHeight,
                      label)) {
        QdMessage(std::string("Unable to print question number line.(") + info.pszName + ")", MsgIcon::Stop);
        stop = true;
        return 0;
    }
    // Once a text has failed, later texts are skipped; labels and
    // spacing still go down.
    if (info.body != Body::WithAnswer) {
        if (result) result = QuestionBody(info, question, choices);
        m_state.nCurLine += answerKey ? 1 : 2;
        return result;
    }
    const int column = margin + info.nTextColumn;
    if (!answerKey && result) result = print_text(margin, column, question, m_state.nCurLine);
    if (outputType == kOutputTest) {
        AnswerSpace(info.space == Space::Essay ? m_conf.settings.nEssaySpace : m_conf.settings.nIdentSpace);
        return result;
    }
    if (outputType == kOutputTestWithAnswers) m_state.nCurLine += 2;
    if (result) result = print_text(margin, column, q.GetAnswerText(), m_state.nCurLine);
    m_state.nCurLine += 2;
    return result;
}

namespace {

void MatchLabelFailed()
{
    QdMessage("Unable to print question number line.(PrintMatching)", MsgIcon::Stop);
}

} // namespace

int CPrintLayout::MatchMiddle() const { return m_conf.nCharsPerLine / 2 + 2; }

int CPrintLayout::MatchLeft(const CQdQuestion& q, int number, int place, int& line)
{
    const int acw = m_conf.nAveCharWidth;
    const int y = line * m_conf.nLineHeight;
    const int margin = m_conf.settings.nMargin;
    const int outputType = m_conf.settings.nOutputType;
    char buf[32];
    int result = 1;
    if (outputType == kOutputTest) {
        std::snprintf(buf, sizeof buf, "___%3d.", number);
        if (!AddPrintItem(margin * acw, y, buf)) result = 0;
    } else {
        std::snprintf(buf, sizeof buf, "%3d.", number);
        if (!AddPrintItem((margin + (place < 26 ? 1 : 0)) * acw, y, MatchLetters(place)) ||
            !AddPrintItem((margin + 4) * acw, y, buf))
            result = 0;
    }
    if (!result) MatchLabelFailed();
    if (result == 1 && outputType != kOutputAnswerKey && !print_text(MatchMiddle(), margin + 9, q.GetQuestionText(), line))
        result = 0;
    ++line;
    return result;
}

int CPrintLayout::MatchRight(const CQdQuestion& q, int place, int& line)
{
    int result = 1;
    if (m_conf.settings.nOutputType != kOutputAnswerKey) {
        if (!AddPrintItem((MatchMiddle() - (place < 26 ? 0 : 1)) * m_conf.nAveCharWidth, line * m_conf.nLineHeight,
                          MatchLetters(place) + ".")) {
            MatchLabelFailed();
            result = 0;
        } else if (!print_text(m_conf.settings.nMargin, MatchMiddle() + 4, q.GetAnswerText(), line)) {
            result = 0;
        }
    }
    ++line;
    return result;
}

int CPrintLayout::PrintMatching(int count, const std::string& path)
{
    const SectionRecords section = LoadSection(kMatching, count, path);
    CQdSectionDoc* doc = section.pDoc;
    if (!doc) return 0;
    std::vector<const CQdQuestion*> records;
    for (CQuestionPos pos = doc->GetFirstQuestionPosition(); pos;) records.push_back(doc->GetNextQuestion(pos));
    const int n = static_cast<int>(records.size());

    const std::vector<int> order =
        MatchingOrder(n > 0 ? static_cast<uint16_t>(records[0]->GetNumber()) : uint16_t{0}, n);
    const std::vector<int> placeOf = MatchingPlaces(order);

    const int lpp = m_conf.nLinesPerPage;
    const int margin = m_conf.settings.nMargin;
    const int halfWidth = (m_conf.nCharsPerLine - 6 - 2 * margin) / 2;
    const int need = (halfWidth != 0 ? 250 / halfWidth : 250) + 7;

    if (m_state.nCurLine + need > lpp) new_page(m_conf.nCharsPerLine, m_state.nCurLine);
    int leftLine = m_state.nCurLine;
    int rightLine = m_state.nCurLine;
    int left = 0;
    int right = 0;
    int result = 1;
    while ((left < n || right < n) && result == 1) {
        const bool freshPage = leftLine == 1 && rightLine == 1;
        const int placedBefore = left + right;
        while (left < n && result == 1 && need + leftLine <= lpp) {
            result = MatchLeft(*records[static_cast<size_t>(left)], m_state.nNumberBase + left + 1,
                               placeOf[static_cast<size_t>(left)], leftLine);
            ++left;
        }
        while (right < n && result == 1 && need + rightLine <= lpp) {
            result = MatchRight(*records[static_cast<size_t>(order[static_cast<size_t>(right)])], right, rightLine);
            ++right;
        }
        // A page too short for even one item would turn pages for ever.
        if (freshPage && left + right == placedBefore) break;
        if (need + leftLine > lpp || need + rightLine > lpp) {
            new_page(m_conf.nCharsPerLine, leftLine);
            rightLine = leftLine;
        }
    }
    m_state.nCurLine = std::max(leftLine, rightLine);
    m_state.nNumberBase = NextNumberBase(m_state.nNumberBase, left, m_conf.settings.bNumberConsecutively);
    m_state.nCurLine += 2;
    return result;
}

int CPrintLayout::print_question(const CQdIdxDoc& doc, SectionType type, const QuestionFields& fields,
                                 const QuestionPrintPlace& place)
{
    if (StartJob(doc) != PrintTestResult::kPrinted) return 0;
    m_state.bLaterHeadings = true;
    // A record of its own, so that what is laid out never touches the section.
    const std::unique_ptr<CQdSectionDoc> scratch = CreateSectionDoc(type);
    const CQdQuestion* q = scratch ? scratch->AppendQuestion(fields) : nullptr;
    if (!q) return 0;
    if (type == kMatching) {
        int rightLine = m_state.nCurLine;
        int result = MatchLeft(*q, place.nNumber, place.nMatchPlace, m_state.nCurLine);
        if (result) result = MatchRight(*q, place.nMatchPlace, rightLine);
        m_state.nCurLine = std::max(m_state.nCurLine, rightLine);
        return result;
    }
    const QuestionLayoutInfo* info = FindQuestionLayout(type);
    bool stop = false;
    return info ? PrintQuestion(*info, *q, place.nNumber, 1, stop) : 0;
}

namespace {

// The numbered questions of a section entry as print_test counts them.
int NumberedCount(const CQdIdxDoc& doc, const CQdSection& entry, const OpenSectionLookup& open)
{
    SectionType type = kEssay;
    int count = 0;
    std::string title, ext;
    entry.Get(type, count, title, ext);
    const std::string path = doc.GetBasePath() + ext;
    CQdSectionDoc* shown = open ? open(path, type) : nullptr;
    if (shown && type != kGroupAnswer) return shown->GetQuestionCount();
    if (!shown && type != kGroupAnswer) return count;
    std::unique_ptr<CQdSectionDoc> read;
    if (!shown) {
        read = CreateSectionDoc(type, path);
        // A file that cannot be read counts what could be; printing says why.
        const CKeptMessages quiet;
        if (read) read->ReadSectionFile(count);
        shown = read.get();
    }
    int numbered = 0;
    if (shown)
        for (CQuestionPos pos = shown->GetFirstQuestionPosition(); pos;)
            if (IsNumberedQuestion(*shown->GetNextQuestion(pos))) ++numbered;
    return numbered;
}

} // namespace

QuestionPrintPlace PrintPlaceOf(const CQdIdxDoc& doc, CQdSectionDoc& section, int number, const OpenSectionLookup& open)
{
    QuestionPrintPlace place;
    const int count = section.GetQuestionCount();
    if (number < 1 || number > count) return place;
    place.nNumber = section.GetType() == kGroupAnswer ? ShownNumber(section, number) : number;
    if (section.GetType() == kMatching) {
        const CQdQuestion* first = section.GetQuestionAt(section.FindIndex(0));
        const std::vector<int> placeOf = MatchingPlaces(MatchingOrder(static_cast<uint16_t>(first->GetNumber()), count));
        place.nMatchPlace = placeOf[static_cast<size_t>(number - 1)];
    }
    if (!PrintSettings::FromPageSetup(doc.PageSetupRecord()).bNumberConsecutively) return place;
    const CQdSection* entry = doc.FindSectionByExt(FileUtil::ExtensionOf(section.GetSectionPath()));
    for (int i = 0; entry && i < doc.IndexOf(entry); ++i)
        place.nNumber = NextNumberBase(place.nNumber, NumberedCount(doc, *doc.GetSection(i), open), true);
    return place;
}
