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

// The layout phase of a print job: lays a test out as a list of print
// items on the pages of a device. The old program passed a dozen counters
// and metrics from routine to routine; here they are members, and the
// routines keep their old names. Rendering (RenderPrintPage) only reads
// the finished list.
class CPrintLayout {
public:
    explicit CPrintLayout(IPrintDevice& device) : m_device(device) {}

    // The whole layout of `doc`. The items are in m_printItems and the
    // number of pages in m_nPageCount.
    PrintTestResult print_test(const CQdIdxDoc& doc);

    // Set before print_test.
    PrintJobChoices m_choices;

    // Print state.
    CPrintItemList m_printItems;
    int m_nCurFont = FONT_NORMAL;     // font code of every item added
    int m_nDefaultFont = FONT_NORMAL; // what "{!e!}" and a style-free blank return to
    int m_nPageCount = 1;
    bool m_bMeasureOnly = false;      // lines and pages move, nothing is added
    PrintFonts m_printFonts{};

    // Page geometry, in device units and lines.
    int m_nLineHeight = 1;
    int m_nLinesPerPage = 1;
    int m_nAveCharWidth = 1;
    int m_nCharsPerLine = 1;

    // Layout counters.
    int m_nCurLine = 1;
    int m_nPageNo = 1;
    int m_nNumberBase = 0;

    PrintSettings m_settings;
    // The picture being measured; its m_strTestDir is the test's directory.
    CPictureState m_picture;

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
    int HeadingBlock(int& line);
    int AddKeyLabel(int x, int line, const std::string& label);
    int PrintQuestions(const QuestionLayoutInfo& info, int count, const std::string& path);
    int QuestionBody(const QuestionLayoutInfo& info, const std::string& question,
                     const std::array<std::string, 5>& choices);
    int AnswerSpace(int space);
    int PictureRoom();
    int TextWidth(const std::string& text) const;
    const QdLogFont& SelectedFont() const { return m_printFonts[static_cast<size_t>(m_nSelectedIndex)]; }

    IPrintDevice& m_device;
    int m_nSelectedIndex = kPrintFontNormal; // the font the device measures with
};
