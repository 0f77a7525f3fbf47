#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pictures/CPictureState.h"
#include "core/printing/CPrintItem.h"
#include "core/printing/IPrintDevice.h"
#include "core/printing/PrintFonts.h"
#include "core/printing/PrintSettings.h"
#include "core/sections/SectionTypes.h"

class CQdIdxDoc;
class CQdSectionDoc;
class CQdQuestion;
struct QuestionFields;
struct QuestionLayoutInfo;

// The open section document of a section file, or null: the program prints
// what its windows show; the command line leaves it empty and prints files.
using OpenSectionLookup = std::function<CQdSectionDoc*(const std::string& path, SectionType type)>;

// What one print job is told besides the test: none of it is kept in the
// heading file.
struct PrintJobChoices {
    int nOutputType = -1;     // -1: the type the page setup keeps
    bool bKeyLabel = false;   // label keys in the heading block
    OpenSectionLookup findOpenSection;
};

// The label a key's heading block carries after the title; empty for a Test.
const char* KeyLabelText(int outputType);

// Printing refuses to start while the test's normal font is not selected.
extern const char kNoPrintFontMessage[];

// How a layout ended; every end but kPrinted has shown its message.
enum class PrintTestResult {
    kPrinted, // every page laid out
    kNoFont,  // refused before the first page: no normal font selected
    kFailed,  // stopped part-way: only the first page prints
};

// What a job is told and measures before it lays anything out; it does
// not change while the job runs.
struct PrintLayoutConf {
    PrintJobChoices choices;
    PrintSettings settings;
    PrintFonts fonts{};
    std::string strTestDir; // where pictures are looked for

    // Page geometry, in device units and lines.
    int nLineHeight = 1;
    int nLinesPerPage = 1;
    int nAveCharWidth = 1;
    int nCharsPerLine = 1;
};

// What the layout changes as it goes.
struct PrintLayoutState {
    int nCurFont = FONT_NORMAL;     // font code of every item added
    int nDefaultFont = FONT_NORMAL; // what "{!e!}" and a style-free blank return to
    int nPageCount = 1;
    bool bMeasureOnly = false;      // lines and pages move, nothing is added
    int nCurLine = 1;
    int nPageNo = 1;
    int nNumberBase = 0;
    // Heading blocks after the first (pictures) leave the standard column out.
    bool bLaterHeadings = false;
    int nSelectedFont = kPrintFontNormal; // the font the device measures with
    // The picture being measured.
    CPictureState picture;
};

// Where one question stands in its printed test: what laying it out alone
// needs besides its fields.
struct QuestionPrintPlace {
    int nNumber = 1;     // its number as printed
    int nMatchPlace = 0; // Matching: the place of its right item in the lettered column
};

// The layout phase of a print job: lays a test out as a list of print
// items on the pages of a device. The old program passed a dozen counters
// and metrics from routine to routine; here the job's configuration is
// read-only (conf()), what the routines move is its state (state(),
// mutState()), and the items are the result. The routines keep their old
// names. Rendering (RenderPrintPage) only reads the finished list.
class CPrintLayout {
public:
    explicit CPrintLayout(IPrintDevice& device) : m_device(device) {}

    // What the job prints besides the page setup; before print_test.
    void SetChoices(PrintJobChoices choices) { m_conf.choices = std::move(choices); }

    // The whole layout of `doc`: the items are Items(), on PageCount() pages.
    PrintTestResult print_test(const CQdIdxDoc& doc);
    // One question of a section of `doc` laid out alone from the top of a
    // page, by the same code that lays it out in print_test: `fields` as a
    // record of `type` stores them, `place` as PrintPlaceOf finds it.
    int print_question(const CQdIdxDoc& doc, SectionType type, const QuestionFields& fields,
                       const QuestionPrintPlace& place);

    const PrintLayoutConf& conf() const { return m_conf; }
    const PrintLayoutState& state() const { return m_state; }
    PrintLayoutState& mutState() { return m_state; }
    // The result: the items in the order they were added, on PageCount() pages.
    const CPrintItemList& Items() const { return m_items; }
    int PageCount() const { return m_state.nPageCount; }

    // The steps of the layout, usable one by one (tests, pictures).
    void BeginJob(const PrintSettings& settings, const QdLogFont& normal, const QdLogFont& instr);
    int CreatePrintFonts();
    int SelectPrintFont(int fontCode);
    int AddPrintItem(int x, int y, const std::string& text);
    void ComputePageGeometry();
    int print_heading(int& line);
    int start_secton(const std::string& instruction, const std::string& title);
    int new_page(int charsPerLine, int& line);
    int print_text(int reduce, int leftColumn, const std::string& text, int& line);
    int print_Multtext(bool oneAnswerPerLine, int textColumn, const std::array<std::string, 5>& choices,
                       int& line);
    // Places the picture at the front of `text`; 0 when it has not, else 1
    // or, when it began a new page, what print_heading returned.
    int PlacePicture(std::string& text);
    int AddFinalPageNumber(int& line);

    // The six question layouts; each reads its section file.
    int PrintEssay(int count, const std::string& path);
    int PrintIdent(int count, const std::string& path);
    int PrintTF(int count, const std::string& path);
    int PrintMultChoice(int count, const std::string& path);
    int PrintGroupChoice(int count, const std::string& path);
    int PrintMatching(int count, const std::string& path);
    // The layout of a section type, by its code; 0 for an unknown type.
    int PrintSection(SectionType type, int count, const std::string& path);

private:
    // A column that formatted text is laid into.
    struct TextColumn {
        int nLeft;        // column start, in columns
        int nAvail;       // right edge, in columns
        int nIndent;      // extra columns for a word landing at the column start
        const char* pszMore; // the page-break marker
    };
    int LayText(const TextColumn& column, const std::string& source, int& x, int& line);
    int LayWords(const TextColumn& column, const std::string& source, int& x, int& line);
    struct SectionRecords {
        std::unique_ptr<CQdSectionDoc> owned; // a fresh read, or null
        CQdSectionDoc* pDoc = nullptr;
    };
    SectionRecords LoadSection(SectionType type, int count, const std::string& path) const;
    // The start of print_test and print_question: the page setup's settings
    // and fonts; kPrinted when the job may go on, else after the message.
    PrintTestResult StartJob(const CQdIdxDoc& doc);
    int HeadingBlock(int& line);
    int AddKeyLabel(int x, int line, const std::string& label);
    int PrintQuestions(const QuestionLayoutInfo& info, int count, const std::string& path);
    // One record of the five-layout skeleton at the current line. `result`
    // says whether the texts so far went down (a failed text skips later
    // texts, never labels and spacing); false in `stop` ends the section.
    int PrintQuestion(const QuestionLayoutInfo& info, const CQdQuestion& q, int number, int result, bool& stop);
    int QuestionBody(const QuestionLayoutInfo& info, const std::string& question,
                     const std::array<std::string, 5>& choices);
    // A Matching row's left item (its number, in a key its answer's letters,
    // its text) and a right item at place `place` of the lettered column.
    int MatchLeft(const CQdQuestion& q, int number, int place, int& line);
    int MatchRight(const CQdQuestion& q, int place, int& line);
    int MatchMiddle() const;
    int AnswerSpace(int space);
    int PictureRoom();
    int TextWidth(const std::string& text) const;
    const QdLogFont& SelectedFont() const { return m_conf.fonts[static_cast<size_t>(m_state.nSelectedFont)]; }

    IPrintDevice& m_device;
    PrintLayoutConf m_conf;
    PrintLayoutState m_state;
    CPrintItemList m_items;
};

// Where question `number` (from 1) of the open `section` stands in the
// printed `doc`: its printed number (after the earlier sections' questions
// when numbered consecutively; those are counted from their entries, or from
// `open`'s documents or their files in a Group Answer section) and its
// Matching place.
QuestionPrintPlace PrintPlaceOf(const CQdIdxDoc& doc, CQdSectionDoc& section, int number,
                                const OpenSectionLookup& open = {});
