/*
 * Lays a test out as a list of positioned items, each tagged with a font and a page, for drawing
 * later. print_test runs the job: StartJob resets the state, checks the normal font and measures
 * the page; then come the heading, an instruction block and the questions for each section, and
 * the last page number. The steps share m_state, where nCurLine is the line to print on next and
 * nCurFont and nPageCount are copied into the items as they are added. Fonts must be in place
 * before anything is measured.
 */
#include "core/printing/CPrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/common/IPrompter.h"
#include "core/sections/SectionTypes.h"
#include "core/testindex/CQdIdxDoc.h"

const char kNoPrintFontMessage[] = "No font selected. You must select a printer font from the page setup window";

namespace {

std::string PageNumberText(int page)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "- %d -", page);
    return buf;
}

// A heading text of one blank counts as empty.
std::string HeadingText(const std::string& text) { return text == " " ? std::string() : text; }

} // namespace

const char* KeyLabelText(int outputType)
{
    if (outputType == kOutputAnswerKey) return "ANSWER KEY";
    if (outputType == kOutputTestWithAnswers) return "WITH ANSWERS";
    return "";
}

void CPrintLayout::BeginJob(const PrintSettings& settings, const QdLogFont& normal, const QdLogFont& instr)
{
    m_items.clear();
    // A fresh state, the picture's directory kept from the configuration.
    m_state = PrintLayoutState();
    // The reset above wiped the picture's directory too, so m_conf.strTestDir has to be set before
    // this call, as StartJob does.
    m_state.picture.m_strTestDir = m_conf.strTestDir;
    m_conf.settings = settings;
    m_conf.fonts = MakePrintFonts(normal, instr);
}

// Returns 1 when the normal font can be made and selected, else 0 after a message. The other fonts
// are not tried here; each is checked when SelectPrintFont is asked for it.
int CPrintLayout::CreatePrintFonts()
{
    if (!m_device.CanCreateFont(m_conf.fonts[kPrintFontNormal])) {
        QdMessage("Unable to create normal font. (print_test)", MsgIcon::Stop);
        return 0;
    }
    m_state.nSelectedFont = kPrintFontNormal;
    m_state.nCurFont = m_state.nDefaultFont = FONT_NORMAL;
    if (!SelectPrintFont(FONT_NORMAL)) {
        QdMessage("Unable to set Normal font. (print_test)", MsgIcon::Stop);
        return 0;
    }
    return 1;
}

// Chooses the font TextWidth measures with. The font code stored in new items is nCurFont, which
// this leaves alone, so callers that change fonts set both. On failure the earlier selection
// stays.
int CPrintLayout::SelectPrintFont(int fontCode)
{
    // Looked up by font index, not by font code: code 1 is bold, but entry 1 here is italic. The
    // order must follow the indexes PrintFontIndexOf returns.
    static const char* const kMessages[6] = {
        "Unable to select Normal font",     "Unable to select Italic font",
        "Unable to select Bold font",       "Unable to select Underline font",
        "Unable to select Instruction font", "Unable to select script font",
    };
    const int index = PrintFontIndexOf(fontCode);
    if (!m_device.CanCreateFont(m_conf.fonts[static_cast<size_t>(index)])) {
        QdMessage(kMessages[index], MsgIcon::Stop);
        return 0;
    }
    m_state.nSelectedFont = index;
    return 1;
}

int CPrintLayout::AddPrintItem(int x, int y, const std::string& text)
{
    // Reported as success, so that callers move their lines and pages just as they would when
    // printing.
    if (m_state.bMeasureOnly) return 1;
    // Running out of memory is the one way to fail; the caller reports it.
    try {
        m_items.push_back(CPrintItem{x, y, m_state.nCurFont, m_state.nPageCount, text});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CPrintLayout::TextWidth(const std::string& text) const { return m_device.TextWidth(SelectedFont(), text); }

void CPrintLayout::ComputePageGeometry()
{
    const QdLogFont& normal = m_conf.fonts[kPrintFontNormal];
    // A device reporting no size at all must not divide by zero.
    m_conf.nLineHeight = std::max(1, m_device.TextHeight(normal) + m_device.ExternalLeading(normal));
    m_conf.nLinesPerPage = m_device.VertRes() / m_conf.nLineHeight;
    m_conf.nAveCharWidth = std::max(1, m_device.AveCharWidth(normal));
    m_conf.nCharsPerLine = m_device.HorzRes() / m_conf.nAveCharWidth;
}

int CPrintLayout::print_heading(int& line)
{
    // AddPrintItem catches its own lack of memory, but the strings built for the heading can run
    // out as well.
    try {
        return HeadingBlock(line);
    } catch (const std::bad_alloc&) {
        QdMessage("Unable to allocate memory (print_heading)", MsgIcon::Stop);
        return 0;
    }
}

int CPrintLayout::HeadingBlock(int& line)
{
    const int acw = m_conf.nAveCharWidth;
    const int margin = m_conf.settings.nMargin;
    const bool stdHeading = m_conf.settings.bStdHeading && !m_state.bLaterHeadings;
    const int leftX = margin * acw;
    // The standard column starts 50 characters before the right margin. With 85 characters to the
    // line and a margin of 5 that is column 30, or 900 units at 30 units a character.
    const int rightX = (m_conf.nCharsPerLine - 50 - margin) * acw;
    const std::string texts[3] = {HeadingText(m_conf.settings.strTitle), HeadingText(m_conf.settings.strTeacher),
                                  HeadingText(m_conf.settings.strClass)};
    int result = 1;
    for (int k = 0; k < 3; ++k) {
        std::string text = texts[k];
        const std::string number = std::to_string(k + 1);
        const std::string label = k == 0 && m_conf.choices.bKeyLabel ? KeyLabelText(m_conf.settings.nOutputType) : "";
        if ((text.size() >= 2 || !label.empty()) && result == 1) {
            // The cut counts from the left margin, in its test as in its
            // length, so that a long line stops short of the standard
            // heading column instead of running into it. A label keeps its
            // room after the title.
            const int fits = std::max(0, (rightX - leftX) / acw - 2);
            const std::string gap = text.size() >= 2 && !label.empty() ? "  " : "";
            const int room = std::max(0, fits - static_cast<int>(gap.size() + label.size()));
            if (text.size() < 2) text.clear();
            // With columns 5 and 30 as the two edges, 23 characters fit. "ANSWER KEY" and its gap
            // take 12 of them, which leaves room for 11, so a title of 14 is cut to 11 and the
            // label stays whole.
            if (TextWidth(text + gap + label) + leftX >= rightX && static_cast<int>(text.size()) > room)
                text.resize(static_cast<size_t>(room));
            if (!text.empty() && !AddPrintItem(leftX, line * m_conf.nLineHeight, text)) {
                QdMessage("Unable to print Heading line " + number + " (print_heading)", MsgIcon::Stop);
                result = 0;
            }
            if (!label.empty() && result == 1) result = AddKeyLabel(leftX + TextWidth(text + gap), line, label);
        }
        if (stdHeading && result == 1) {
            const std::string heading = HeadingText(m_conf.settings.strStdHeading[static_cast<size_t>(k)]).substr(0, 40);
            std::string fill(40, '_');
            fill.replace(0, heading.size(), heading);
            // Sets the heading off from the line to write on: "Name" becomes "Name", a blank and
            // 35 underscores. A heading of 39 or 40 characters has no room for the blank.
            if (heading.size() < 39) fill[heading.size()] = ' ';
            if (!AddPrintItem(rightX, line * m_conf.nLineHeight, fill)) {
                QdMessage("Unable to print Heading line " + number + "a (print_heading)", MsgIcon::Stop);
                result = 0;
            }
        }
        // A row with nothing on it takes no line, so the next text moves up. With the standard
        // column on, all three rows count, because each prints at least its underscores.
        if (result == 1 && (texts[k].size() >= 2 || !label.empty() || stdHeading)) ++line;
    }
    line += 2;
    return result;
}

// The key label, in bold, so that nobody takes a key for a test.
int CPrintLayout::AddKeyLabel(int x, int line, const std::string& label)
{
    const int font = m_state.nCurFont;
    m_state.nCurFont = FONT_BOLD;
    int result = AddPrintItem(x, line * m_conf.nLineHeight, label);
    if (!result) QdMessage("Unable to print Heading line 1 (print_heading)", MsgIcon::Stop);
    // Put back on failure too, or the items that follow would come out bold.
    m_state.nCurFont = font;
    return result;
}

namespace {

// Lines of an instruction text broken at blanks, each at most `width`
// characters. A word longer than a line is cut at the line width, and every
// line takes at least one character, so no width can stop the breaking.
std::vector<std::string> BreakInstruction(const std::string& text, int width)
{
    std::vector<std::string> lines;
    if (text.size() < 2) return lines;
    const size_t n = static_cast<size_t>(std::max(1, width));
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            if (pos >= text.size()) break;
        }
        size_t end = pos + n;
        if (end < text.size()) {
            // The search starts at the character just past the width, so a word that ends exactly
            // there stays whole. At width 10, "Answer all questions" breaks into "Answer all" and
            // "questions".
            size_t brk = end;
            while (brk > pos && text[brk] != ' ') --brk;
            if (brk > pos) end = brk;
        } else {
            end = text.size();
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

} // namespace

int CPrintLayout::start_secton(const std::string& instruction, const std::string& title)
{
    if (m_state.nCurLine + 12 > m_conf.nLinesPerPage) new_page(m_conf.nCharsPerLine, m_state.nCurLine);
    m_state.nCurFont = m_state.nDefaultFont = FONT_INSTR;
    const int selected = SelectPrintFont(FONT_INSTR);
    const QdLogFont& instr = m_conf.fonts[kPrintFontInstr];
    const int instrLineHeight = m_device.TextHeight(instr) + m_device.ExternalLeading(instr);
    // Counted in the instruction font's own characters, less a margin on both sides, since that
    // font may be wider or narrower than the normal one.
    const int instrChars =
        m_device.HorzRes() / std::max(1, m_device.AveCharWidth(instr)) - 2 * m_conf.settings.nMargin;
    const int x = m_conf.settings.nMargin * m_conf.nAveCharWidth;
    int titleLines = 0;
    if (selected && m_conf.settings.bSectionTitles) {
        if (AddPrintItem(x, m_state.nCurLine * m_conf.nLineHeight, title))
            titleLines = 1;
        else
            QdMessage("Unable to print title line.(start_secton)", MsgIcon::Stop);
    }
    for (const auto& text : BreakInstruction(instruction, instrChars)) {
        if (AddPrintItem(x, m_state.nCurLine * m_conf.nLineHeight + titleLines * instrLineHeight, text))
            ++titleLines;
        else
            QdMessage("Unable to print title line.(start_secton)", MsgIcon::Stop);
    }
    m_state.nCurLine += static_cast<int>(
                      std::ceil(static_cast<double>(instrLineHeight) / m_conf.nLineHeight * titleLines)) +
                  1;
    m_state.nCurFont = m_state.nDefaultFont = FONT_NORMAL;
    return SelectPrintFont(FONT_NORMAL);
}

int CPrintLayout::new_page(int charsPerLine, int& line)
{
    int result = 1;
    line = m_conf.nLinesPerPage - 5;
    const std::string number = PageNumberText(m_state.nPageNo);
    const int x = (charsPerLine * m_conf.nAveCharWidth - TextWidth(number)) / 2;
    if (!AddPrintItem(x, line * m_conf.nLineHeight, number)) {
        QdMessage("Unable to print text.(new_page)", MsgIcon::Stop);
        result = 0;
    }
    // The page-end mark has to go in before nPageCount rises, so that it belongs to the page being
    // closed.
    AddPrintItem(-1, 0, " ");
    line = 1;
    ++m_state.nPageNo;
    ++m_state.nPageCount;
    return result;
}

// Numbers the last page at the same height as new_page does, but adds no page-end mark and leaves
// nPageCount alone, so PageCount() does not count a page that was never begun.
int CPrintLayout::AddFinalPageNumber(int& line)
{
    line = m_conf.nLinesPerPage - 5;
    const std::string number = PageNumberText(m_state.nPageNo);
    const int x = (m_conf.nCharsPerLine * m_conf.nAveCharWidth - TextWidth(number)) / 2;
    if (!AddPrintItem(x, line * m_conf.nLineHeight, number)) {
        QdMessage("Unable to print page no.(print_test)", MsgIcon::Stop);
        return 0;
    }
    return 1;
}

PrintTestResult CPrintLayout::StartJob(const CQdIdxDoc& doc)
{
    const PageSetup& ps = doc.PageSetupRecord();
    PrintSettings settings = PrintSettings::FromPageSetup(ps);
    // The default of -1 falls outside this range and leaves the type from the page setup in force.
    if (m_conf.choices.nOutputType >= kOutputTest && m_conf.choices.nOutputType <= kOutputTestWithAnswers)
        settings.nOutputType = m_conf.choices.nOutputType;
    m_conf.strTestDir = doc.GetDirectory();
    BeginJob(settings, ps.m_lfNormal, ps.m_lfInstr);
    if (!ps.m_lfNormal.IsSelected()) {
        QdMessage(kNoPrintFontMessage, MsgIcon::Stop);
        return PrintTestResult::kNoFont;
    }
    if (!CreatePrintFonts()) return PrintTestResult::kFailed;
    ComputePageGeometry();
    return PrintTestResult::kPrinted;
}

PrintTestResult CPrintLayout::print_test(const CQdIdxDoc& doc)
{
    const PrintTestResult start = StartJob(doc);
    if (start != PrintTestResult::kPrinted) return start;
    int result = print_heading(m_state.nCurLine);
    // Set once the first heading is down, so heading blocks printed later in the job leave out the
    // standard column.
    m_state.bLaterHeadings = true;
    const std::array<std::string, 6> instructions = doc.GetInstructions();
    if (result) {
        for (int i = 0; i < doc.GetSectionCount(); ++i) {
            SectionType type = kEssay;
            int count = 0;
            std::string title, ext;
            doc.GetSection(i)->Get(type, count, title, ext);
            // The section type picks one of the six instructions, so it must lie between 0 and 5.
            start_secton(instructions[static_cast<size_t>(type)], title);
            result = PrintSection(type, count, doc.GetBasePath() + ext);
        }
    }
    if (!AddFinalPageNumber(m_state.nCurLine)) result = 0;
    return result ? PrintTestResult::kPrinted : PrintTestResult::kFailed;
}
