// Pictures on printed pages: placing during the layout, drawing on the
// page, the scale texts, and where a reference's file is found.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <new>

#include "core/common/CSafeFileWriter.h"
#include "BmpFixture.h"
#include "TestSupport.h"
#include "core/pictures/CPictureState.h"
#include "core/pictures/PictureFiles.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/CTextPrintDevice.h"
#include "core/printing/PrintRender.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// The text printer, noting every picture it is asked to draw.
class CPictureRecorder : public CTextPrintDevice {
public:
    struct Drawn {
        int x, y, width, height;
        bool loaded;
        int pixelsWide;
    };
    bool DrawPicture(int x, int y, const std::string& reference, const CBmpImage* picture, int width,
                     int height) override
    {
        // A printer engine whose own copy of the picture does not fit.
        if (picture && outOfMemory) throw std::bad_alloc();
        drawn.push_back({x, y, width, height, picture != nullptr, picture ? picture->Width() : 0});
        return CTextPrintDevice::DrawPicture(x, y, reference, picture, width, height);
    }
    std::vector<Drawn> drawn;
    bool outOfMemory = false;
};

// One Essay section of the given questions, no answer space, laid out on
// the 85 x 66 text printer (line height 50, character width 30).
class PictureFixture {
public:
    PictureFixture()
    {
        m_doc.SetNameAndDirectory("T", m_dir.Dir());
        m_doc.SetNewTestDefaults();
        QdLogFont font;
        font.SetFaceName("Courier New");
        m_doc.SetNormalFont(font);
        m_doc.SetInstructions({"", "", "", "", "", ""});
        Setup([](PageSetup& ps) {
            ps.m_bStdHeading = 0;
            ps.m_bSectionTitles = 0;
            ps.m_nEssaySpace = 0;
        });
    }
    void Setup(const std::function<void(PageSetup&)>& change)
    {
        PageSetup ps = m_doc.GetPageSetup();
        change(ps);
        m_doc.SetPageSetup(ps);
    }
    std::string Dir() const { return m_dir.Dir(); }
    std::string Picture(const std::string& name, int width, int height, int bits = 24)
    {
        BmpFile f = SolidBmp(width, height, 0xFF0000);
        f.bits = bits;
        if (bits != 24) f.runs = std::string(static_cast<size_t>(width * height * 4), '\0');
        WriteBytes(m_dir / name, f.Bytes());
        return m_dir / name;
    }
    PrintTestResult Run(const std::vector<std::string>& questions)
    {
        m_doc.AddSection(kEssay, static_cast<int>(questions.size()), "SEC", ".001");
        auto section = CreateSectionDoc(kEssay, m_doc.GetBasePath() + ".001");
        for (const auto& q : questions) section->AppendQuestion(QuestionFields::Text(q, "a"));
        EXPECT_TRUE(CSafeFileWriter::Write(section->GetSectionPath(), section->FormatSectionFile()));
        m_layout = std::make_unique<CPrintLayout>(m_device);
        return m_layout->print_test(m_doc);
    }
    CPrintLayout& Layout() { return *m_layout; }
    // Every page as printed, pages parted by "\f"; pictures drawn are recorded.
    std::vector<std::vector<std::string>> Pages()
    {
        std::string text;
        EXPECT_TRUE(PrintItemsAsText(m_layout->Items(), m_layout->PageCount(), m_layout->conf().fonts,
                                     m_device, text, m_layout->conf().strTestDir));
        std::vector<std::vector<std::string>> pages(1);
        std::istringstream in(text);
        for (std::string row; std::getline(in, row);) {
            if (row == "\f") pages.emplace_back();
            else pages.back().push_back(row);
        }
        return pages;
    }
    std::vector<const CPrintItem*> PictureItems() const
    {
        std::vector<const CPrintItem*> items;
        for (const auto& item : m_layout->Items())
            if (item.m_nFont == FONT_BITMAP) items.push_back(&item);
        return items;
    }

    RecordingPrompter m_prompter;
    CPictureRecorder m_device;

private:
    CTempDir m_dir;
    CQdIdxDoc m_doc;
    std::unique_ptr<CPrintLayout> m_layout;
};

std::string Ref(const std::string& path, const std::string& scale) { return "{~" + path + ":;" + scale + "~}"; }

} // namespace

TEST(PrintPictures, TwoHundredByOneHundredAtFiftyAndSeventyFive)
{
    // Both take trunc(s x 100 / 50 + 1) = 2 lines below their item's line,
    // and are drawn trunc(s x 200) by trunc(s x 100) at the item.
    const struct { const char* scale; int width, height; } cases[] = {{"50", 100, 50}, {"75", 150, 75}, {"50%", 100, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        PictureFixture f;
        const std::string path = f.Picture("pic.bmp", 200, 100);
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run({Ref(path, c.scale) + "River"}));
        const auto items = f.PictureItems();
        ASSERT_EQ(1u, items.size());
        EXPECT_EQ(Ref(path, c.scale), items[0]->m_strText);
        EXPECT_EQ(5 * 30, items[0]->m_x); // the margin
        EXPECT_EQ(5 * 50, items[0]->m_y); // the line after the section start
        const auto page = f.Pages()[0];
        EXPECT_EQ("     [picture " + Ref(path, c.scale) + "]", page[5]);
        EXPECT_EQ("", page[6]);
        EXPECT_EQ("       1. River", page[7]);
        ASSERT_EQ(1u, f.m_device.drawn.size());
        const auto& d = f.m_device.drawn[0];
        EXPECT_TRUE(d.loaded);
        EXPECT_EQ(150, d.x);
        EXPECT_EQ(250, d.y);
        EXPECT_EQ(c.width, d.width);
        EXPECT_EQ(c.height, d.height);
        // Nothing stays loaded between operations.
        EXPECT_FALSE(f.Layout().state().picture.m_bPictureLoaded);
        EXPECT_TRUE(f.m_prompter.messages.empty());
    }
}

TEST(PrintPictures, TooTallForTheRestOfThePageStartsANewPageWithTheHeading)
{
    PictureFixture f;
    f.Setup([](PageSetup& ps) {
        ps.m_strTitle = "Biology";
        ps.m_bStdHeading = 1;
        ps.m_nEssaySpace = 40;
    });
    // 14 lines of picture: 14 + 2 + 48 + 7 > 66 once the first question's
    // answer space is behind it.
    const std::string path = f.Picture("tall.bmp", 100, 700);
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run({"First", Ref(path, "100") + "Second"}));
    const auto pages = f.Pages();
    ASSERT_LE(2u, pages.size()); // the second answer space goes on over a third
    EXPECT_EQ("     Biology", pages[0][1].substr(0, 12));
    EXPECT_NE(std::string::npos, pages[0][1].find("Name ___")); // the standard heading column, first page only
    EXPECT_EQ(std::string(40, ' ') + "- 1 -", pages[0][61]);
    EXPECT_EQ("     Biology", pages[1][1]);
    EXPECT_EQ("     [picture " + Ref(path, "100") + "]", pages[1][5]);
    EXPECT_EQ("       2. Second", pages[1][20]); // 4 + 1 + trunc(14 + 1)
    ASSERT_EQ(1u, f.PictureItems().size());
    EXPECT_EQ(2, f.PictureItems()[0]->m_nPage);
}

TEST(PrintPictures, TallerThanAnEmptyPageIsDrawnToFitItsBody)
{
    PictureFixture f;
    f.Setup([](PageSetup& ps) { ps.m_strTitle = "Biology"; });
    // 80 lines at 100 percent; a page with only its heading block leaves
    // 66 - 9 - 4 = 53, so 66.25 percent would fit exactly: the float scale
    // is a hair above it, and the next hundredth down is taken. Below the
    // section start the page no longer has 53 lines, so it goes to the next.
    const std::string path = f.Picture("poster.bmp", 50, 4000);
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run({Ref(path, "100") + "Poster"}));
    const auto items = f.PictureItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(Ref(path, "66.24"), items[0]->m_strText);
    EXPECT_EQ(2, items[0]->m_nPage);
    const auto pages = f.Pages();
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ("     [picture " + Ref(path, "66.24") + "]", pages[1][5]);
    EXPECT_EQ("       1. Poster", pages[1][5 + 53]);
    ASSERT_EQ(1u, f.m_device.drawn.size());
    EXPECT_EQ(2649, f.m_device.drawn[0].height); // within 53 lines of 50
    EXPECT_EQ(33, f.m_device.drawn[0].width);
}

TEST(PrintPictures, OldReferenceIsFoundBesideTheTest)
{
    PictureFixture f;
    f.Picture("Map.Bmp", 8, 4);
    const std::string reference = Ref("C:\\PICTURES\\MAP.BMP", "100");
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run({reference + "Where is it?"}));
    ASSERT_EQ(1u, f.PictureItems().size());
    EXPECT_EQ(reference, f.PictureItems()[0]->m_strText);
    const auto page = f.Pages()[0];
    EXPECT_EQ("     [picture " + reference + "]", page[5]);
    ASSERT_EQ(1u, f.m_device.drawn.size());
    EXPECT_TRUE(f.m_device.drawn[0].loaded);
    EXPECT_EQ(8, f.m_device.drawn[0].pixelsWide);
}

TEST(PrintPictures, PathsAsLongAsTheSystemTakesInTheirOwnEncoding)
{
    // The old program stopped at 127 characters.
    PictureFixture f;
    const std::string dir = f.Dir() + std::string(150, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    WriteBytes(dir + "/Long Name.BMP", SolidBmp(4, 2, 0x00FF00).Bytes());
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run({Ref(dir + "/Long Name.BMP", "100") + "Q"}));
    EXPECT_EQ(1u, f.PictureItems().size());
    CPictureState state;
    state.m_szPictureFile = std::string(PATH_MAX, 'x');
    EXPECT_FALSE(state.LoadPicture());
    // A reference holds Windows-1252 text; the file's name is UTF-8.
    WriteBytes(f.Dir() + "Cellule \xC3\xA9t\xC3\xA9.bmp", SolidBmp(4, 2, 0x00FF00).Bytes());
    state.m_szPictureFile = f.Dir() + "Cellule \xE9t\xE9.bmp";
    EXPECT_TRUE(state.LoadPicture());
    state.m_szPictureFile = "C:\\OLD\\CELLULE \xC9T\xC9.BMP";
    state.m_strTestDir = f.Dir();
    EXPECT_TRUE(state.LoadPicture()); // upper-cased as the old program did, accents too
    state.m_szPictureFile = "C:\\OLD\\CELLULE ETE.BMP";
    EXPECT_FALSE(state.LoadPicture());
}

TEST(PrintPictures, PicturesThatCannotBePlacedPrintTheirMessage)
{
    const struct {
        const char* what;
        std::string file; // written in the test's directory when not empty
        int bits;
        std::string scale;
        int margin;
        const char* message; // followed by the path, on the picture's line
    } cases[] = {
        {"missing file", "", 24, "100", 5, "Error reading bitmap: "},
        {"16 bits per pixel", "p16.bmp", 16, "100", 5, "Error reading bitmap: "},
        {"scale reading as 0", "p.bmp", 24, "abc", 5, "Invalid scale facter on bitmap: "},
        {"scale 0", "p.bmp", 24, "0", 5, "Invalid scale facter on bitmap: "},
        {"negative scale", "p.bmp", 24, "-50", 5, "Invalid scale facter on bitmap: "},
        {"no margin: no message", "", 24, "100", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureFixture f;
        f.Setup([&](PageSetup& ps) { ps.m_nMargin = static_cast<int16_t>(c.margin); });
        const std::string path = c.file.empty() ? f.Dir() + "none.bmp" : f.Picture(c.file, 4, 2, c.bits);
        const std::string margin(static_cast<size_t>(c.margin), ' ');
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run({Ref(path, c.scale) + "Q"}));
        EXPECT_TRUE(f.PictureItems().empty());
        const auto page = f.Pages()[0];
        EXPECT_EQ(c.message ? margin + c.message + path : "", page[4]);
        // The question keeps its reference text, one line further down.
        EXPECT_EQ(margin + "  1. " + Ref(path, c.scale) + "Q", page[5]);
        EXPECT_TRUE(f.m_device.drawn.empty());
    }
}

// 4096 x 4096 pixels in a file of 70 bytes (one run-length "end of
// picture"): whether reading or drawing it runs out of memory, its message
// prints in its place and printing goes on.
TEST(PrintPictures, APictureThatExhaustsMemoryPrintsItsMessage)
{
    BmpFile rle;
    rle.width = rle.height = 4096;
    rle.bits = 8;
    rle.compression = 1;
    rle.palette = {0, 0xFFFFFF};
    rle.clrUsed = 2;
    rle.runs = std::string("\0\1", 2);
    for (const bool whenDrawn : {false, true}) {
        SCOPED_TRACE(whenDrawn ? "drawing" : "reading");
        PictureFixture f;
        const std::string path = f.Dir() + "huge.bmp";
        WriteBytes(path, rle.Bytes());
        ASSERT_GT(100u, rle.Bytes().size());
        std::vector<std::string> page;
        if (whenDrawn) {
            f.m_device.outOfMemory = true;
            // Drawn small, so that it stays on the first page.
            ASSERT_EQ(PrintTestResult::kPrinted, f.Run({Ref(path, "1") + "Q"}));
            page = f.Pages()[0];
            EXPECT_EQ("     Error reading bitmap: " + path, page[5]);
            EXPECT_TRUE(f.m_device.drawn.empty());
            EXPECT_FALSE(f.Layout().state().picture.m_bPictureLoaded);
        } else {
#ifdef __SANITIZE_ADDRESS__
            continue; // a sanitized process cannot run under an address-space limit
#endif
            // The 64 MB of pixels cannot be had: the layout says so.
            const int status = RunWithLittleMemory(16L << 20, [&] {
                if (f.Run({Ref(path, "100") + "Q"}) != PrintTestResult::kPrinted || !f.PictureItems().empty()) return 1;
                return f.Pages()[0][4] == "     Error reading bitmap: " + path ? 0 : 2;
            });
            EXPECT_EQ(0, status) << (status < 0 ? "printing crashed" : "no message in the picture's place");
        }
        EXPECT_TRUE(f.m_prompter.messages.empty());
    }
}

TEST(PrintPictures, ScaleTexts)
{
    const struct { const char* text; float scale; } cases[] = {
        {"100", 1.0f}, {"50%", 0.5f}, {"  75", 0.75f}, {"12.5", 0.125f}, {"1e2", 1.0f}, {"+25", 0.25f},
        {"abc", 0}, {"", 0}, {"0", 0}, {"-50", 0}, {".", 0}, {"1e999", 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.scale, CPictureState::ScaleOf(c.text)) << c.text;
}

TEST(PrintPictures, ReferencesTakenApartByPosition)
{
    const struct { const char* text; const char* path; const char* scale; const char* reference; const char* rest; } cases[] = {
        {"{~C:\\A.BMP:;50~}Text", "C:\\A.BMP", "50", "{~C:\\A.BMP:;50~}", "Text"},
        {"{~/p/Map.bmp:;100~}", "/p/Map.bmp", "100", "{~/p/Map.bmp:;100~}", ""},
        {"{~abc", "a", "~", "{~abc", ""},              // neither mark: one character of each
        {"{~a.bmp:;50", "a.bmp", "5", "{~a.bmp:;50", ""}, // no end mark: one scale character
        {"{~a~}b:;c", "a~}b", "", "{~a~}", "b:;c"},    // end mark before the scale mark
        {"{~", "", "~", "{~", ""},
    };
    for (const auto& c : cases) {
        const PrintedPictureReference ref = SplitPictureReference(c.text);
        EXPECT_EQ(c.path, ref.strPath) << c.text;
        EXPECT_EQ(c.scale, ref.strScale) << c.text;
        EXPECT_EQ(c.reference, ref.strReference) << c.text;
        EXPECT_EQ(c.rest, ref.strRest) << c.text;
    }
}

TEST(PrintPictures, WhereAReferencesFileIsFound)
{
    CTempDir test, elsewhere;
    WriteBytes(test / "Map.Bmp", "x");
    WriteBytes(test / "map.bmp", "x");
    WriteBytes(test / "CHART.BMP", "x");
    WriteBytes(elsewhere / "Chart.bmp", "x");
    const struct { std::string path, expected; } cases[] = {
        {elsewhere / "Chart.bmp", elsewhere / "Chart.bmp"},       // an existing path, as spelt
        {"C:\\PICTURES\\MAP.BMP", test / "Map.Bmp"},             // first match in sorted order
        {"C:\\PICTURES\\map.bmp", test / "map.bmp"},             // the exact spelling first
        {"C:chart.bmp", test / "CHART.BMP"},                     // a drive without a directory
        {elsewhere / "gone/chart.bmp", test / "CHART.BMP"},      // a moved picture
        {"C:\\PICTURES\\NONE.BMP", "C:\\PICTURES\\NONE.BMP"},    // nowhere: as it was
        {"C:\\PICTURES\\", "C:\\PICTURES\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, FindPictureFile(c.path, test.Dir())) << c.path;
    EXPECT_EQ("C:\\MAP.BMP", FindPictureFile("C:\\MAP.BMP", ""));
    EXPECT_TRUE(NamesBmpFile("/home/t/Map.Bmp"));
    EXPECT_TRUE(NamesBmpFile("C:\\PICTURES\\MAP.BMP"));
    EXPECT_FALSE(NamesBmpFile("/home/t/map.png"));
}
