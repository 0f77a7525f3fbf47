// The question layouts: five on one skeleton driven by a table of their
// differences, and Matching with its two columns.
#include "core/printing/QuestionLayouts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/common/IPrompter.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/MatchingOrder.h"
#include "core/printing/QuestionNumbering.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/SectionTypes.h"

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
    if (m_choices.findOpenSection) records.pDoc = m_choices.findOpenSection(path, type);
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
    if (m_nCurLine + space + 7 > m_nLinesPerPage) {
        const int old = m_nCurLine;
        const int result = new_page(m_nCharsPerLine, m_nCurLine);
        m_nCurLine += old + space + 7 - m_nLinesPerPage;
        return result;
    }
    m_nCurLine += space + 1;
    return 1;
}

// The question and its choices as a Test shows them (nothing in an Answer
// key); Essay and Identification answers are laid out by the skeleton.
int CPrintLayout::QuestionBody(const QuestionLayoutInfo& info, const std::string& question,
                               const std::array<std::string, 5>& choices)
{
    if (m_settings.nOutputType == kOutputAnswerKey) return 1;
    const int column = m_settings.nMargin + info.nTextColumn;
    int result = print_text(m_settings.nMargin, column, question, m_nCurLine);
    if (result && info.body == Body::WithChoices)
        result = print_Multtext(m_settings.bOneAnswerPerLine, column, choices, m_nCurLine);
    return result;
}

int CPrintLayout::PrintQuestions(const QuestionLayoutInfo& info, int count, const std::string& path)
{
    const SectionRecords section = LoadSection(info.nType, count, path);
    CQdSectionDoc* doc = section.pDoc;
    if (!doc) return 0;
    const int margin = m_settings.nMargin;
    const int outputType = m_settings.nOutputType;
    const bool answerKey = outputType == kOutputAnswerKey;
    int k = 1;
    int result = 1;
    CQuestionPos pos = doc->GetFirstQuestionPosition();
    while (pos) {
        const CQdQuestion& q = *doc->GetNextQuestion(pos);
        if (m_nCurLine + 7 > m_nLinesPerPage) new_page(m_nCharsPerLine, m_nCurLine);
        const std::array<std::string, 5>& choices = q.Fields().strChoices;

        if (info.body == Body::WithChoiceBlocks && !IsNumberedQuestion(q)) {
            // A block of shared choices: no number, choices from the margin.
            if (!answerKey && result)
                result = print_Multtext(m_settings.bOneAnswerPerLine, margin, choices, m_nCurLine);
            m_nCurLine += answerKey ? 1 : 2;
            continue;
        }

        std::string question = q.GetQuestionText();
        if (HasPictureReference(question) && !PlacePicture(question)) ++m_nCurLine;

        if (info.body == Body::WithChoices && !answerKey && result) {
            // Keep the question with its choices: measure first, and start
            // a new page if they would not end on this one.
            const int page = m_nPageNo;
            const int line = m_nCurLine;
            m_bMeasureOnly = true;
            QuestionBody(info, question, choices);
            m_bMeasureOnly = false;
            const bool moved = m_nPageNo != page;
            m_nPageNo = page;
            m_nCurLine = line;
            if (moved) new_page(m_nCharsPerLine, m_nCurLine);
        }

        const std::string label = NumberLabel(info, outputType, m_nNumberBase + k, q);
        ++k;
        if (!AddPrintItem((margin + info.nLabelColumn) * m_nAveCharWidth, m_nCurLine * m_nLineHeight, label)) {
            QdMessage(std::string("Unable to print question number line.(") + info.pszName + ")", MsgIcon::Stop);
            result = 0;
            break;
        }
        // Once a text has failed, later texts are skipped; labels and
        // spacing still go down.
        if (info.body != Body::WithAnswer) {
            if (result) result = QuestionBody(info, question, choices);
            m_nCurLine += answerKey ? 1 : 2;
            continue;
        }
        const int column = margin + info.nTextColumn;
        if (!answerKey && result) result = print_text(margin, column, question, m_nCurLine);
        if (outputType == kOutputTest) {
            AnswerSpace(info.space == Space::Essay ? m_settings.nEssaySpace : m_settings.nIdentSpace);
            continue;
        }
        if (outputType == kOutputTestWithAnswers) m_nCurLine += 2;
        if (result) result = print_text(margin, column, q.GetAnswerText(), m_nCurLine);
        m_nCurLine += 2;
    }
    m_nNumberBase = NextNumberBase(m_nNumberBase, k - 1, m_settings.bNumberConsecutively);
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

    const int acw = m_nAveCharWidth;
    const int lh = m_nLineHeight;
    const int lpp = m_nLinesPerPage;
    const int margin = m_settings.nMargin;
    const int outputType = m_settings.nOutputType;
    const int middle = m_nCharsPerLine / 2 + 2;
    const int halfWidth = (m_nCharsPerLine - 6 - 2 * margin) / 2;
    const int need = (halfWidth != 0 ? 250 / halfWidth : 250) + 7;

    if (m_nCurLine + need > lpp) new_page(m_nCharsPerLine, m_nCurLine);
    int leftLine = m_nCurLine;
    int rightLine = m_nCurLine;
    int left = 0;
    int right = 0;
    int result = 1;
    const auto labelFailed = [&result] {
        QdMessage("Unable to print question number line.(PrintMatching)", MsgIcon::Stop);
        result = 0;
    };
    while ((left < n || right < n) && result == 1) {
        const bool freshPage = leftLine == 1 && rightLine == 1;
        const int placedBefore = left + right;
        while (left < n && result == 1 && need + leftLine <= lpp) {
            const CQdQuestion& q = *records[static_cast<size_t>(left)];
            const int number = m_nNumberBase + left + 1;
            char buf[32];
            if (outputType == kOutputTest) {
                std::snprintf(buf, sizeof buf, "___%3d.", number);
                if (!AddPrintItem(margin * acw, leftLine * lh, buf)) labelFailed();
            } else {
                const int p = placeOf[static_cast<size_t>(left)];
                std::snprintf(buf, sizeof buf, "%3d.", number);
                if (!AddPrintItem((margin + (p < 26 ? 1 : 0)) * acw, leftLine * lh, MatchLetters(p)) ||
                    !AddPrintItem((margin + 4) * acw, leftLine * lh, buf))
                    labelFailed();
            }
            if (result == 1 && outputType != kOutputAnswerKey &&
                !print_text(middle, margin + 9, q.GetQuestionText(), leftLine))
                result = 0;
            ++leftLine;
            ++left;
        }
        while (right < n && result == 1 && need + rightLine <= lpp) {
            const CQdQuestion& q = *records[static_cast<size_t>(order[static_cast<size_t>(right)])];
            if (outputType != kOutputAnswerKey) {
                if (!AddPrintItem((middle - (right < 26 ? 0 : 1)) * acw, rightLine * lh, MatchLetters(right) + "."))
                    labelFailed();
                else if (!print_text(margin, middle + 4, q.GetAnswerText(), rightLine))
                    result = 0;
            }
            ++rightLine;
            ++right;
        }
        // A page too short for even one item would turn pages for ever.
        if (freshPage && left + right == placedBefore) break;
        if (need + leftLine > lpp || need + rightLine > lpp) {
            new_page(m_nCharsPerLine, leftLine);
            rightLine = leftLine;
        }
    }
    m_nCurLine = std::max(leftLine, rightLine);
    m_nNumberBase = NextNumberBase(m_nNumberBase, left, m_settings.bNumberConsecutively);
    m_nCurLine += 2;
    return result;
}
