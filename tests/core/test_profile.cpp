/*
 * Drives the loading and saving of settings and the creation of new tests against real files in a
 * temporary directory, judging the outcome by return values, messages and the names and bytes left
 * on disk. A RecordingPrompter set up before the calls collects what the user would be told, so
 * one message after several failures shows that the failure was said once. Each table row gets its
 * own directory and prompter, so no row depends on another.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/common/CSafeFileWriter.h"
#include "TestSupport.h"
#include "core/shell/CProfile.h"
#include "core/shell/ShellRules.h"

// A settings file that exists but cannot be read is reported once and
// never written over, whatever the program changes before it ends.
TEST(Profile, OneThatCannotBeReadIsNeverOverwritten)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string reason;
    } cases[] = {
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, FileUtil::ErrorText(EISDIR)},
        {"far too large",
         [](const std::string& p) {
             // The file begins with a valid setting and is then extended to 65537 bytes, one more
             // than 64 * 1024, so its size is the only reason to refuse it.
             WriteBytes(p, "[Options]\nLargeToolBar=1\n");
             ::truncate(p.c_str(), 64 * 1024 + 1);
         },
         "larger than 64 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        const std::string path = dir / "quindale.ini";
        c.make(path);
        // Taken after the obstacle is in place; comparing the names at the end also catches a
        // temporary file left beside it.
        const std::vector<std::string> before = AllNames(dir.Dir());
        const int64_t size = FileUtil::FileSize(path);
        RecordingPrompter prompter;
        CProfile profile(path);
        EXPECT_FALSE(profile.Load());
        // Gives Flush a change to write, which the failed Load must still hold back.
        profile.SetString("Options", "LargeToolBar", "1");
        EXPECT_FALSE(profile.Flush());
        EXPECT_FALSE(profile.Flush());
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ("Unable to read the settings file " + path +
                      "; the program starts with its default settings and leaves the file as it is.\n" + path + ": " +
                      c.reason,
                  prompter.messages[0].text);
        EXPECT_EQ(before, AllNames(dir.Dir()));
        EXPECT_EQ(size, FileUtil::FileSize(path));
    }
}

// A failed write keeps the change pending, so a later Flush can still save it once there is room.
TEST(Profile, AFailedWriteIsReportedOnce)
{
    CTempDir dir;
    const std::string path = dir / "cfg/quindale.ini";
    RecordingPrompter prompter;
    CProfile profile(path);
    EXPECT_TRUE(profile.Load()); // missing: an empty profile
    profile.SetString("Options", "LargeToolBar", "1");
    {
        CWriterFault full(CSafeFileWriter::Step::Write, "quindale.ini", ENOSPC, 0);
        EXPECT_FALSE(profile.Flush());
    }
    {
        CWriterFault full(CSafeFileWriter::Step::Write, "quindale.ini", ENOSPC, 0);
        EXPECT_FALSE(profile.Flush());
    }
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ("Unable to save the settings file " + path + "\n" + path + ": " + FileUtil::ErrorText(ENOSPC),
              prompter.messages[0].text);
    EXPECT_TRUE(profile.Flush());
    // A second profile reads the file from disk, so the value cannot come from the first one's
    // memory.
    CProfile back(path);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(1, back.GetInt("Options", "LargeToolBar", 0));
}

// File > New: an ".idx" name (any letter case), no test that is open, and
// the placeholder written first; each refusal said once, nothing else
// touched.
TEST(ShellRules, NewTestRule)
{
    using R = ShellRules::NewTestResult;
    struct Case {
        const char* name;
        bool open;
        R result;
        const char* message; // its start
    } const cases[] = {
        {"UNIT.idx", false, R::kCreated, nullptr},
        {"Unit.IDX", false, R::kCreated, nullptr},
        {"unit.txt", false, R::kRefused, "A test name must end in .idx: "},
        {"OPEN.idx", true, R::kOpen, "The test "},
        {"missing/UNIT.idx", false, R::kRefused, "Unable to create the test "},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        RecordingPrompter prompter;
        WriteBytes(dir / "OPEN.idx", "the open test");
        const std::string path = dir / c.name;
        EXPECT_EQ(c.result, ShellRules::CreateNewTest(path, c.open)) << c.name;
        if (c.result == R::kCreated) {
            EXPECT_EQ("dummy", ReadBytes(path)) << c.name;
            EXPECT_TRUE(prompter.messages.empty()) << c.name;
        } else {
            ASSERT_EQ(1u, prompter.messages.size()) << c.name;
            // rfind from position 0 can match only at the start, so 0 means the text begins with
            // the expected words.
            EXPECT_EQ(0u, prompter.messages[0].text.rfind(c.message, 0)) << prompter.messages[0].text;
        }
        // In the open row this is the very file that was named, so it proves the placeholder did
        // not replace it.
        EXPECT_EQ("the open test", ReadBytes(dir / "OPEN.idx")) << c.name;
        EXPECT_FALSE(FileUtil::Exists(dir / "unit.txt")) << c.name;
    }
}
