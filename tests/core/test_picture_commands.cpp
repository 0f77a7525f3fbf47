#include <gtest/gtest.h>

#include "RecordingRunner.h"
#include "TestSupport.h"
#include "core/pictures/PaintProgram.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PictureReferenceEdit.h"

#include <deque>
#include <set>

namespace {

// The two dialogs from a script; records what they were started with.
struct ScriptedDialogs : IPictureEditDialogs {
    std::optional<std::string> file, scale;
    std::string shownPath, shownScale;
    int scaleAsked = 0;
    std::optional<std::string> ChooseBitmapFile(const std::string& oldPath) override
    {
        shownPath = oldPath;
        return file;
    }
    std::optional<std::string> AskScale(const std::string& oldScale) override
    {
        shownScale = oldScale;
        ++scaleAsked;
        return scale;
    }
};

const std::optional<std::string> kCancel;

} // namespace

TEST(PictureEdit, EditInsertBitmap)
{
    RecordingPrompter prompter;
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> file, scale;
        std::string shownPath, shownScale; // what the dialogs start from
        std::optional<std::string> result;
    } cases[] = {
        {"new reference, default scale", "Name the river.", "/home/t/Maps/River.bmp", "100", "", "100",
         "{~/home/t/Maps/River.bmp:;100~}Name the river."},
        {"the path keeps its letter case", "Q", "/pics/MAP.BMP", "75", "", "100", "{~/pics/MAP.BMP:;75~}Q"},
        {"editing keeps the text after the reference", "{~/a/old.bmp:;75~}Name it.", "/a/new.Bmp", "200",
         "/a/old.bmp", "75", "{~/a/new.Bmp:;200~}Name it."},
        {"a cancelled scale keeps the old one", "{~C:\\PICS\\MAP.BMP:;75~}Name it.", "/a/map.bmp", kCancel,
         "C:\\PICS\\MAP.BMP", "75", "{~/a/map.bmp:;75~}Name it."},
        {"a cancelled scale on a new reference is 100", "Q", "/a/map.bmp", kCancel, "", "100",
         "{~/a/map.bmp:;100~}Q"},
        {"the scale is stored as typed", "Q", "/a/map.bmp", "50%", "", "100", "{~/a/map.bmp:;50%~}Q"},
        {"\"{~\" without \"~}\" loses just its first character", "{~C:\\MAP", "/a/m.bmp", "100", "", "100",
         "{~/a/m.bmp:;100~}~C:\\MAP"},
        {"\"{~\" and \"~}\" without \":;\" loses up to the \"~}\"", "{~C:\\MAP~}Name it.", "/a/m.bmp", "100", "",
         "100", "{~/a/m.bmp:;100~}Name it."},
        {"markers inside the text are plain text", "Use {~ and ~} here", "/a/m.bmp", "100", "", "100",
         "{~/a/m.bmp:;100~}Use {~ and ~} here"},
        {"an empty question", "", "/a/m.bmp", "100", "", "100", "{~/a/m.bmp:;100~}"},
        {"blanks and shell characters in the path", "Q", "/a/my pics/$(rm x);'a'.bmp", "100", "", "100",
         "{~/a/my pics/$(rm x);'a'.bmp:;100~}Q"},
        {"Cancel in the file dialog changes nothing", "{~/a/old.bmp:;75~}Q", kCancel, "200", "/a/old.bmp", "",
         std::nullopt},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.file = c.file;
        dialogs.scale = c.scale;
        EXPECT_EQ(c.result, EditInsertBitmap(&c.text, dialogs)) << c.what;
        EXPECT_EQ(c.shownPath, dialogs.shownPath) << c.what;
        EXPECT_EQ(c.shownScale, dialogs.shownScale) << c.what;
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(PictureEdit, RefusalsChangeNothing)
{
    RecordingPrompter prompter;
    ScriptedDialogs dialogs;
    dialogs.file = "/a/map.png";
    dialogs.scale = "100";
    EXPECT_FALSE(EditInsertBitmap(nullptr, dialogs)); // no question
    const std::string text = "{~/a/old.bmp:;75~}Q";
    EXPECT_FALSE(EditInsertBitmap(&text, dialogs));
    EXPECT_EQ(0, dialogs.scaleAsked); // the scale is not asked for a wrong file
    // The reference must leave the question one line of a section file.
    dialogs.file = "/" + std::string(1990, 'd') + ".bmp";
    EXPECT_FALSE(EditInsertBitmap(&text, dialogs));
    const std::string longPath = "/" + std::string(1983, 'd') + ".bmp"; // exactly 1998 with the reference and "Q"
    dialogs.file = longPath;
    EXPECT_EQ(1998u, EditInsertBitmap(&text, dialogs).value().size());
    ASSERT_EQ(3u, prompter.messages.size());
    EXPECT_EQ("You must insert a question to add a BMP file", prompter.messages[0].text);
    EXPECT_EQ("You must select a *.bmp file", prompter.messages[1].text);
    EXPECT_EQ("The picture reference makes the question longer than 1998 characters, more than a test file can "
              "hold. The question is unchanged.",
              prompter.messages[2].text);
    for (const auto& m : prompter.messages) EXPECT_EQ(MsgIcon::Exclamation, m.icon);
}

TEST(PictureEdit, BitmapFileNames)
{
    struct Case { const char* path; bool ok; } cases[] = {
        {"/a/map.bmp", true}, {"/a/MAP.BMP", true}, {"/a/Map.bMp", true}, {"/a/x.bmp.old", true},
        {"/a/map.png", false}, {"/a/bmp", false}, {"/a/mapbmp", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ok, NamesBmpFile(c.path)) << c.path;
}

TEST(PictureEdit, ScaleAcceptance)
{
    struct Case { const char* scale; bool ok; } cases[] = {
        {"25", true},  {"1000", true}, {"100", true}, {"50%", true}, {" 75", true}, {"+30", true},
        {"24", false}, {"1001", false}, {"5.0", false}, {"50.", false}, {"a5", false}, {"", false},
        {"-50", false}, {"0", false}, {"99999999999999999999999", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ok, IsAcceptableScale(c.scale)) << c.scale;
}

TEST(PictureEdit, TypesThatTakePictures)
{
    for (SectionType type : kAllSectionTypes) EXPECT_EQ(type != kMatching, QuestionTakesPicture(type)) << type;
}

TEST(PaintProgram, Choice)
{
    struct Case {
        std::string configured;
        std::set<std::string> installed;
        std::string program;
    } cases[] = {
        {"", {"kolourpaint", "pinta", "gimp"}, "kolourpaint"},
        {"", {"pinta", "gimp"}, "pinta"},
        {"", {"gimp"}, "gimp"},
        {"", {}, "xdg-open"},
        {"mtpaint", {"kolourpaint"}, "mtpaint"},
        {"/opt/paint/bin/paint", {}, "/opt/paint/bin/paint"}, // configured, even when not found
    };
    for (const Case& c : cases) {
        RecordingRunner runner;
        runner.installed = c.installed;
        EXPECT_EQ(c.program, ChoosePaintProgram(c.configured, runner)) << c.configured;
    }
}

TEST(PaintProgram, BitmapStartsTheProgramWithThePathAsItsOneArgument)
{
    RecordingPrompter prompter;
    struct Case {
        std::string text;
        std::string path; // the one argument, UTF-8
    } cases[] = {
        {"{~/home/t/map.bmp:;100~}Name it.", "/home/t/map.bmp"},
        {"{~/home/t/My Pictures/a b.bmp:;50~}", "/home/t/My Pictures/a b.bmp"},
        {"{~/t/x; rm -rf ~ $(id) `id` 'q' \"d\" | & > <.bmp:;75~}Q", "/t/x; rm -rf ~ $(id) `id` 'q' \"d\" | & > <.bmp"},
        {"{~/t/caf\xE9.bmp:;100~}", "/t/caf\xC3\xA9.bmp"}, // the file's code page to the file system's
        {"{~-rf.bmp:;100~}", "./-rf.bmp"}, // never an option
    };
    for (const Case& c : cases) {
        RecordingRunner runner;
        runner.installed = {"pinta"};
        EXPECT_TRUE(OpenBitmap(c.text, "", runner, "")) << c.text;
        ASSERT_EQ(1u, runner.started.size());
        EXPECT_EQ("pinta", runner.started[0].first);
        EXPECT_EQ(std::vector<std::string>{c.path}, runner.started[0].second) << c.text;
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(PaintProgram, AnOldTestsPictureIsOpenedFromBesideTheTest)
{
    CTempDir dir;
    WriteBytes(dir / "Map.bmp", "BM");
    RecordingRunner runner;
    EXPECT_TRUE(OpenBitmap("{~C:\\PICTURES\\MAP.BMP:;75~}Q", "", runner, dir.Dir()));
    EXPECT_TRUE(OpenBitmap("{~C:\\PICTURES\\GONE.BMP:;75~}Q", "", runner, dir.Dir()));
    ASSERT_EQ(2u, runner.started.size());
    EXPECT_EQ(std::vector<std::string>{dir / "Map.bmp"}, runner.started[0].second);
    // Not there either: the path as the reference has it, for the program to report.
    EXPECT_EQ(std::vector<std::string>{"C:\\PICTURES\\GONE.BMP"}, runner.started[1].second);
}

TEST(PaintProgram, BitmapMessages)
{
    RecordingPrompter prompter;
    RecordingRunner runner;
    for (const char* text : {"Name the river.", "", "Text{~/a.bmp:;100~}", "{~/a.bmp~}Q", "{~/a.bmp"})
        EXPECT_FALSE(OpenBitmap(text, "", runner, "")) << text;
    EXPECT_TRUE(runner.started.empty());
    runner.startWorks = false;
    EXPECT_FALSE(OpenBitmap("{~/a.bmp:;100~}Q", "nosuchpaint", runner, ""));
    ASSERT_EQ(1u, runner.started.size());
    EXPECT_EQ("nosuchpaint", runner.started[0].first);
    ASSERT_EQ(6u, prompter.messages.size());
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ("The current question does not contain a bitmap", prompter.messages[i].text);
    EXPECT_EQ("Error calling Paint Brush", prompter.messages[5].text);
    for (const auto& m : prompter.messages) EXPECT_EQ(MsgIcon::Exclamation, m.icon);
}
