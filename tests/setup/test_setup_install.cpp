// The installation in a scratch home: files copied safely, the menu group
// and the MIME type written, every failure with its message, and
// uninstalling that leaves the home as it was.
#include <gtest/gtest.h>

#include "SetupFixture.h"

#include "core/common/FileUtil.h"
#include "setup/rules/CopyInstallFile.h"
#include "setup/rules/Sha256.h"
#include "setup/rules/Uninstall.h"

#include <cstdio>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

const char kInstalled[] = "Quindale For Windows has been installed!";

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool HaveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// desktop-file-validate's complaints, hints included; "" when it has none.
std::string Validate(const std::string& path)
{
    std::string out;
    if (std::FILE* p = ::popen(("desktop-file-validate " + path + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        if (::pclose(p) != 0 && out.empty()) out = "failed";
    }
    return out;
}

const char* const kMenuFiles[] = {
    "/.local/share/applications/quindale-for-windows-quindale.desktop",
    "/.local/share/applications/quindale-for-windows-readme-txt.desktop",
    "/.local/share/desktop-directories/quindale-for-windows.directory",
    "/.config/menus/applications-merged/quindale-for-windows.menu",
    "/.local/share/mime/packages/quindale.xml",
};

} // namespace

TEST(Install, CopiesEveryFileAndAddsTheMenuGroup)
{
    CSetupMachine m;
    RecordingPrompter prompter;
    ASSERT_TRUE(m.Install());
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ(kInstalled, prompter.messages[0].text);
    EXPECT_EQ(MsgIcon::Information, prompter.messages[0].icon);
    EXPECT_EQ((std::vector<std::string>{"copy+", "copy-", "close+", "close-"}), m.progress.calls);

    for (const InstallFile& f : InstallFileTable()) {
        const std::string target = m.Target() + "/" + f.name;
        EXPECT_EQ(CSetupMachine::Content(f.name), ReadBytes(target)) << f.name;
        EXPECT_EQ(ModeOf(m.Dist() + "/" + f.name) & 0111, ModeOf(target) & 0111) << f.name;
    }
    EXPECT_EQ(0755u, ModeOf(m.Target() + "/quindale"));
    for (const char* file : kMenuFiles) EXPECT_TRUE(FileUtil::IsRegularFile(m.Home() + file)) << file;

    const std::string dir = m.Target();
    EXPECT_EQ("[Desktop Entry]\nType=Application\nName=Quindale for Windows\n"
              "Exec=" + dir + "/quindale %f\nTryExec=" + dir + "/quindale\nIcon=" + dir + "/quindale.svg\n"
              "Terminal=false\nMimeType=application/x-quindale-test;\n",
              ReadBytes(m.Home() + kMenuFiles[0]));
    EXPECT_EQ("[Desktop Entry]\nType=Application\nName=Readme.txt\nExec=xdg-open " + dir + "/readme.txt\n"
              "Icon=text-x-generic\nTerminal=false\n",
              ReadBytes(m.Home() + kMenuFiles[1]));
    const std::string menu = ReadBytes(m.Home() + kMenuFiles[3]);
    for (const char* part : {"<Name>Applications</Name>", "<Name>Quindale for Windows</Name>",
                             "<Directory>quindale-for-windows.directory</Directory>",
                             "<Filename>quindale-for-windows-quindale.desktop</Filename>\n"
                             "      <Filename>quindale-for-windows-readme-txt.desktop</Filename>"})
        EXPECT_NE(std::string::npos, menu.find(part)) << part;
    // The same type the packages install.
    EXPECT_NE(std::string::npos, ReadBytes(m.Home() + kMenuFiles[4]).find("<glob pattern=\"*.idx\""));
    if (HaveProgram("update-mime-database")) {
        EXPECT_TRUE(FileUtil::IsRegularFile(m.DataHome() + "/mime/application/x-quindale-test.xml"));
    }
}

TEST(Install, MenuEntriesPassTheDesktopValidator)
{
    if (!HaveProgram("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
    // A place whose path needs quoting and escaping in an Exec line.
    for (const std::string placeName : {"", "My Tests 100% $HOME"}) {
        CSetupMachine m;
        RecordingPrompter prompter;
        const std::string place = placeName.empty() ? m.Home() : m.Root() + placeName;
        std::filesystem::create_directories(place);
        ASSERT_TRUE(m.Install(true, place));
        for (const char* file : {kMenuFiles[0], kMenuFiles[1], kMenuFiles[2]})
            EXPECT_EQ("", Validate(m.Home() + file)) << place << file;
    }
}

TEST(Install, WithoutTheMenuBoxOnlyFilesAreCopied)
{
    CSetupMachine m;
    RecordingPrompter prompter;
    ASSERT_TRUE(m.Install(false));
    EXPECT_EQ(std::vector<std::string>{kInstalled}, prompter.Texts());
    EXPECT_EQ((std::vector<std::string>{"copy+", "copy-"}), m.progress.calls);
    for (const InstallFile& f : InstallFileTable()) EXPECT_TRUE(FileUtil::IsRegularFile(m.Target() + "/" + f.name));
    EXPECT_FALSE(FileUtil::Exists(m.ConfigHome()));
    EXPECT_FALSE(FileUtil::Exists(m.DataHome() + "/applications"));
}

TEST(Install, AMissingSourceFileStopsAtThatFile)
{
    const auto& table = InstallFileTable();
    for (size_t missing = 0; missing < table.size(); ++missing) {
        CSetupMachine m;
        RecordingPrompter prompter;
        FileUtil::RemoveFile(m.Dist() + "/" + table[missing].name);
        EXPECT_FALSE(m.Install());
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ("File " + m.Dist() + "/" + table[missing].name + "not found", prompter.messages[0].text);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
        EXPECT_EQ((std::vector<std::string>{"copy+", "copy-"}), m.progress.calls);
        // The files before it stay; nothing after it is copied, no menu made.
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(i < missing, FileUtil::Exists(m.Target() + "/" + table[i].name)) << table[i].name;
        EXPECT_FALSE(FileUtil::Exists(m.ConfigHome()));
    }
}

TEST(Install, WhatSetupWroteIsReplacedAndTheTeachersFilesKept)
{
    CSetupMachine m;
    RecordingPrompter prompter;
    ASSERT_TRUE(m.Install(false));
    // A newer distribution over the installed one.
    for (const char* name : {"quindale", "readme.txt", "user.dic"}) WriteBytes(m.Dist() + "/" + name, "new");
    WriteBytes(m.Target() + "/BIOLOGY.idx", "old");
    ::chmod((m.Target() + "/quindale").c_str(), 0600);
    prompter.Clear();
    ASSERT_TRUE(m.Install(false));
    EXPECT_EQ(std::vector<std::string>{kInstalled}, prompter.Texts());
    EXPECT_EQ("new", ReadBytes(m.Target() + "/quindale"));
    EXPECT_EQ("new", ReadBytes(m.Target() + "/readme.txt"));
    EXPECT_EQ(0755u, ModeOf(m.Target() + "/quindale"));
    // The user dictionary is never replaced.
    EXPECT_EQ(CSetupMachine::Content("user.dic"), ReadBytes(m.Target() + "/user.dic"));
    EXPECT_EQ("old", ReadBytes(m.Target() + "/BIOLOGY.idx"));
    // No temporary file left beside them.
    std::vector<std::string> expected = {"BIOLOGY.idx"};
    for (const InstallFile& f : InstallFileTable()) expected.push_back(f.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, AllNames(m.Target()));

    // Uninstalling takes its own files and leaves the test and its folder.
    EXPECT_EQ(0, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"BIOLOGY.idx"}, AllNames(m.Target()));
}

namespace {

// Everything at `path`: a link's own target text, else the file's bytes.
std::string Snapshot(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) return "link:" + std::filesystem::read_symlink(path, ec).string();
    return FileUtil::IsRegularFile(path) ? "file:" + ReadBytes(path) : std::string("other");
}

} // namespace

// A file in the way that setup did not write is kept byte for byte, never
// listed (so uninstalling leaves it) and named once; a link is never
// written through; the user dictionary is kept without a word.
TEST(Install, FilesInTheWayAreKeptAndNotListed)
{
    struct Case {
        const char* name;
        const char* file; // below the home
        bool reported;
        std::function<void(CSetupMachine&, const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"a teacher's own file", "/quindale/readme.txt", true,
         [](CSetupMachine&, const std::string& p) { WriteBytes(p, "my notes"); }},
        {"the teacher's dictionary", "/quindale/user.dic", false,
         [](CSetupMachine&, const std::string& p) { WriteBytes(p, "Mitochondrion\n"); }},
        {"a link to a file outside", "/quindale/quindale", true,
         [](CSetupMachine& m, const std::string& p) {
             WriteBytes(m.Root() + "/outside", "keep me");
             std::filesystem::create_symlink(m.Root() + "/outside", p);
         }},
        {"a dangling link", "/quindale/quindale.html", true,
         [](CSetupMachine& m, const std::string& p) { std::filesystem::create_symlink(m.Root() + "/nowhere", p); }},
        {"a menu entry of the same name", "/.local/share/applications/quindale-for-windows-readme-txt.desktop", true,
         [](CSetupMachine&, const std::string& p) { WriteBytes(p, "[Desktop Entry]\nName=Mine\n"); }},
        {"a link for the MIME package", "/.local/share/mime/packages/quindale.xml", true,
         [](CSetupMachine& m, const std::string& p) {
             WriteBytes(m.Root() + "/outside", "keep me");
             std::filesystem::create_symlink(m.Root() + "/outside", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSetupMachine m;
        const std::string path = m.Home() + c.file;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        c.make(m, path);
        const std::string before = Snapshot(path);
        const std::string outside = Snapshot(m.Root() + "/outside");
        RecordingPrompter prompter;
        ASSERT_TRUE(m.Install());
        std::vector<std::string> texts = {kInstalled};
        if (c.reported)
            texts.insert(texts.begin(), "These files were already there and were left as they are:\n" + path);
        EXPECT_EQ(texts, prompter.Texts());
        EXPECT_EQ(before, Snapshot(path));
        EXPECT_EQ(outside, Snapshot(m.Root() + "/outside"));
        EXPECT_EQ(std::string::npos, ReadBytes(m.ManifestPath()).find(" " + path + "\n"));
        // A second installation keeps it as well; uninstalling leaves it.
        prompter.Clear();
        ASSERT_TRUE(m.Install());
        EXPECT_EQ(texts, prompter.Texts());
        prompter.Clear();
        EXPECT_EQ(0, UninstallQuindale());
        EXPECT_EQ(std::vector<std::string>{"Quindale for Windows has been removed."}, prompter.Texts());
        EXPECT_EQ(before, Snapshot(path));
        EXPECT_EQ(outside, Snapshot(m.Root() + "/outside"));
    }
}

// A list from an earlier setup (paths without size and hash) still reads:
// its files are replaced and recorded by the next installation, but its
// user dictionary is kept and taken off the list.
TEST(Install, AnEarlierListIsReadAndItsFilesRecorded)
{
    CSetupMachine m;
    std::filesystem::create_directories(m.Target());
    std::filesystem::create_directories(m.DataHome() + "/quindale");
    std::string list = "dir " + m.Target() + "\n";
    for (const char* name : {"readme.txt", "user.dic"}) {
        WriteBytes(m.Target() + "/" + name, "old " + std::string(name));
        list += "file " + m.Target() + "/" + name + "\n";
    }
    WriteBytes(m.ManifestPath(), list);
    RecordingPrompter prompter;
    // Without a record, uninstalling keeps them and says why.
    EXPECT_EQ(1, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"Unable to remove " + m.Target() + "/user.dic: setup has no record of the file it wrote there\n"
                                       "Unable to remove " + m.Target() + "/readme.txt: setup has no record of the file it wrote there"},
              prompter.Texts());
    EXPECT_EQ("old readme.txt", ReadBytes(m.Target() + "/readme.txt"));
    prompter.Clear();
    ASSERT_TRUE(m.Install(false));
    EXPECT_EQ(std::vector<std::string>{kInstalled}, prompter.Texts());
    EXPECT_EQ(CSetupMachine::Content("readme.txt"), ReadBytes(m.Target() + "/readme.txt"));
    EXPECT_EQ("old user.dic", ReadBytes(m.Target() + "/user.dic"));
    const std::string saved = ReadBytes(m.ManifestPath());
    const std::string readme = CSetupMachine::Content("readme.txt");
    EXPECT_NE(std::string::npos, saved.find("file " + std::to_string(readme.size()) + " " + CSha256::Of(readme) + " "
                                            + m.Target() + "/readme.txt\n"))
        << saved;
    EXPECT_EQ(std::string::npos, saved.find("/user.dic")) << saved;
    prompter.Clear();
    EXPECT_EQ(0, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"user.dic"}, AllNames(m.Target()));
}

TEST(CopyInstallFile, CopiesEverySizeInChunksOf64000Bytes)
{
    CTempDir dir;
    RecordingPrompter prompter;
    for (size_t size : {0, 1, 63999, 64000, 64001, 128000, 200000}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
        WriteBytes(dir / "source", bytes);
        EXPECT_EQ(1, CopyInstallFile(dir / "source", dir / "target")) << size;
        EXPECT_EQ(bytes, ReadBytes(dir / "target")) << size;
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(CopyInstallFile, FailuresGiveTheirMessagesAndKeepTheOldFile)
{
    CTempDir dir;
    WriteBytes(dir / "source", std::string(100000, 'n'));
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string source, target, message;
    } cases[] = {
        {dir / "nothing", dir / "target", "File " + (dir / "nothing") + "not found"},
        {dir / "folder", dir / "target", "File " + (dir / "folder") + "not found"},
        {dir / "source", dir / "folder", "Unable to open file " + (dir / "folder")},
        {dir / "source", dir / "no/such/dir/target", "Unable to open file " + (dir / "no/such/dir/target")},
    };
    for (const auto& c : cases) {
        RecordingPrompter prompter;
        EXPECT_EQ(0, CopyInstallFile(c.source, c.target));
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ(c.message, prompter.messages[0].text);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
    }
    // A full disk: the program already there comes through whole.
    WriteBytes(dir / "target", "the old program");
    RecordingPrompter prompter;
    {
        CFileSizeLimit limit(65536);
        EXPECT_EQ(0, CopyInstallFile(dir / "source", dir / "target"));
    }
    EXPECT_EQ(std::vector<std::string>{kDiskFullMessage}, prompter.Texts());
    EXPECT_EQ("the old program", ReadBytes(dir / "target"));
    EXPECT_EQ((std::vector<std::string>{"folder", "source", "target"}), AllNames(dir.Dir()));
}

TEST(Install, MenuFailuresGiveTheirMessages)
{
    struct Case {
        const char* what;
        std::function<void(CSetupMachine&)> spoil;
        std::string message;
    } cases[] = {
        {"no home", [](CSetupMachine& m) { m.Env().Set("HOME", std::nullopt); }, "Error on DDE initialize"},
        {"menus is a file",
         [](CSetupMachine& m) {
             std::filesystem::create_directories(m.ConfigHome());
             WriteBytes(m.ConfigHome() + "/menus", "");
         },
         "SendShellCommand(CreateGroup) failed!"},
        {"applications is a file",
         [](CSetupMachine& m) {
             std::filesystem::create_directories(m.DataHome());
             WriteBytes(m.DataHome() + "/applications", "");
         },
         "SendShellCommand(AddItem1) failed!"},
        {"read-me entry is a folder",
         [](CSetupMachine& m) {
             std::filesystem::create_directories(m.DataHome() +
                                                 "/applications/quindale-for-windows-readme-txt.desktop");
         },
         "SendShellCommand(AddItem2) failed!"},
    };
    for (const auto& c : cases) {
        CSetupMachine m;
        RecordingPrompter prompter;
        c.spoil(m);
        EXPECT_FALSE(m.Install(true, m.Home())) << c.what;
        ASSERT_EQ(1u, prompter.messages.size()) << c.what;
        EXPECT_EQ(c.message, prompter.messages[0].text);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
        EXPECT_EQ((std::vector<std::string>{"copy+", "copy-"}), m.progress.calls) << c.what;
        // The files stay: nothing is rolled back.
        EXPECT_TRUE(FileUtil::IsRegularFile(m.Target() + "/user.dic")) << c.what;
    }
}

TEST(Uninstall, LeavesTheHomeAsItWas)
{
    for (bool bOtherApps : {false, true}) {
        CSetupMachine m;
        if (bOtherApps) {
            // Someone else's menu entry and MIME type stay.
            std::filesystem::create_directories(m.DataHome() + "/applications");
            WriteBytes(m.DataHome() + "/applications/other.desktop", "[Desktop Entry]\n");
            std::filesystem::create_directories(m.DataHome() + "/mime/packages");
            WriteBytes(m.DataHome() + "/mime/packages/other.xml",
                       "<?xml version=\"1.0\"?>\n<mime-info "
                       "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "<mime-type type=\"text/x-other\"><glob pattern=\"*.other\"/></mime-type>\n</mime-info>\n");
        }
        const auto before = Tree(m.Root());
        {
            RecordingPrompter prompter;
            ASSERT_TRUE(m.Install());
            ASSERT_TRUE(m.Install()) << "installed twice";
        }
        RecordingPrompter prompter;
        EXPECT_EQ(0, UninstallQuindale());
        EXPECT_EQ(std::vector<std::string>{"Quindale for Windows has been removed."}, prompter.Texts());
        const auto after = Tree(m.Root());
        for (const std::string& path : before)
            EXPECT_NE(after.end(), std::find(after.begin(), after.end(), path)) << path;
        // Only the other type's refreshed database may be new, none of ours.
        for (const std::string& path : after) {
            if (std::find(before.begin(), before.end(), path) != before.end()) continue;
            EXPECT_TRUE(bOtherApps && path.rfind("home/.local/share/mime/", 0) == 0) << path;
            EXPECT_EQ(std::string::npos, path.find("quindale")) << path;
        }
        prompter.Clear();
        EXPECT_EQ(0, UninstallQuindale());
        EXPECT_EQ(std::vector<std::string>{"Quindale for Windows is not installed."}, prompter.Texts());
    }
}

TEST(Uninstall, WhatCannotBeRemovedStaysListedForTheNextAttempt)
{
    CSetupMachine m;
    const auto before = Tree(m.Root());
    RecordingPrompter prompter;
    ASSERT_TRUE(m.Install());
    // Something has put a folder with a file in place of the read-me.
    const std::string readme = m.Target() + "/readme.txt";
    FileUtil::RemoveFile(readme);
    std::filesystem::create_directory(readme);
    WriteBytes(readme + "/notes", "");
    prompter.Clear();
    EXPECT_EQ(1, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"Unable to remove " + readme + ": it is not the file setup wrote"}, prompter.Texts());
    EXPECT_FALSE(FileUtil::Exists(m.Target() + "/quindale"));
    const std::string list = ReadBytes(m.ManifestPath());
    EXPECT_NE(std::string::npos, list.find(" " + readme + "\n"));
    EXPECT_NE(std::string::npos, list.find("dir " + m.Target() + "\n"));
    EXPECT_EQ(std::string::npos, list.find(" " + m.Target() + "/quindale\n"));

    std::filesystem::remove_all(readme);
    prompter.Clear();
    EXPECT_EQ(0, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"Quindale for Windows has been removed."}, prompter.Texts());
    EXPECT_EQ(before, Tree(m.Root()));
}

// A list line that names something outside the places setup writes, or a
// file that is no longer what setup wrote, is reported and kept; nothing
// it names is touched.
TEST(Uninstall, ActsOnlyOnWhatSetupWroteWhereItWrites)
{
    struct Case {
        const char* name;
        // Makes what the line names (below the scratch root) and gives the line.
        std::function<std::string(CSetupMachine&)> line;
        const char* reason;
    };
    auto record = [](const std::string& path) {
        return std::to_string(FileUtil::FileSize(path)) + " " + CSha256::Of(ReadBytes(path)) + " " + path;
    };
    const std::vector<Case> cases = {
        {"a file outside", [&](CSetupMachine& m) { return "file " + record(m.Root() + "/outside/readme.txt"); },
         "it is not in a place setup writes"},
        {"a path with ..",
         [&](CSetupMachine& m) { return "file " + record(m.Target() + "/../../outside/quindale/readme.txt"); },
         "it is not in a place setup writes"},
        {"a name setup never gives",
         [&](CSetupMachine& m) { return "file " + record(m.Target() + "/BIOLOGY.idx"); },
         "it is not in a place setup writes"},
        {"a file changed since",
         [&](CSetupMachine& m) {
             const std::string line = "file " + record(m.Target() + "/readme.txt");
             WriteBytes(m.Target() + "/readme.txt", "changed");
             return line;
         },
         "it has changed since setup wrote it"},
        {"a link to a file outside",
         [&](CSetupMachine& m) {
             std::filesystem::remove(m.Target() + "/readme.txt");
             std::filesystem::create_symlink(m.Root() + "/outside/readme.txt", m.Target() + "/readme.txt");
             return "file " + record(m.Target() + "/readme.txt");
         },
         "it is not the file setup wrote"},
        {"a MIME database elsewhere", [](CSetupMachine& m) { return "mime " + m.Root() + "/outside"; },
         "it is not the MIME database setup refreshes"},
        {"a folder outside", [](CSetupMachine& m) { return "dir " + m.Root() + "/outside/empty"; },
         "it is not a folder setup makes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSetupMachine m;
        for (const std::string& dir : {m.Target(), m.Root() + "/outside/quindale", m.Root() + "/outside/empty",
                                       m.DataHome() + "/quindale"})
            std::filesystem::create_directories(dir);
        for (const std::string& file : {m.Root() + "/outside/readme.txt", m.Root() + "/outside/quindale/readme.txt",
                                        m.Root() + "/outside/notes.txt", m.Target() + "/readme.txt",
                                        m.Target() + "/BIOLOGY.idx"})
            WriteBytes(file, "teacher's " + file);
        const std::string line = c.line(m);
        WriteBytes(m.ManifestPath(), line + "\n");
        std::map<std::string, std::string> before;
        for (const std::string& path : Tree(m.Root())) before[path] = Snapshot(m.Root() + "/" + path);
        RecordingPrompter prompter;
        EXPECT_EQ(1, UninstallQuindale());
        const std::string path = line.substr(line.rfind(" /") + 1);
        EXPECT_EQ(std::vector<std::string>{"Unable to remove " + path + ": " + c.reason}, prompter.Texts());
        std::map<std::string, std::string> after;
        for (const std::string& p : Tree(m.Root())) after[p] = Snapshot(m.Root() + "/" + p);
        EXPECT_EQ(before, after);
    }
}

// With no package left, refreshing the MIME database removes the files the
// update tool generates and nothing else of the folder.
TEST(Uninstall, TheMimeRefreshRemovesOnlyGeneratedFiles)
{
    CSetupMachine m;
    const std::string mime = m.DataHome() + "/mime";
    std::filesystem::create_directories(m.DataHome() + "/quindale");
    std::filesystem::create_directories(mime + "/application");
    std::filesystem::create_directories(mime + "/packages");
    std::filesystem::create_directories(mime + "/mine");
    for (const char* generated : {"/globs2", "/mime.cache", "/types", "/application/x-quindale-test.xml"})
        WriteBytes(mime + generated, "generated");
    for (const char* own : {"/notes.txt", "/mine/list.txt", "/application/readme.txt"})
        WriteBytes(mime + own, "the teacher's");
    WriteBytes(m.ManifestPath(), "mime " + mime + "\n");
    RecordingPrompter prompter;
    EXPECT_EQ(0, UninstallQuindale());
    EXPECT_EQ((std::vector<std::string>{"application", "application/readme.txt", "mine", "mine/list.txt",
                                        "notes.txt", "packages"}),
              Tree(mime));
}

TEST(Uninstall, ADamagedListIsReportedAndNothingIsTouched)
{
    CSetupMachine m;
    std::filesystem::create_directories(m.DataHome() + "/quindale");
    WriteBytes(m.ManifestPath(), "file /home/x\ngarbage\n");
    RecordingPrompter prompter;
    EXPECT_EQ(1, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"Unable to read the list of installed files " + m.ManifestPath()},
              prompter.Texts());
    prompter.Clear();
    EXPECT_FALSE(m.Install());
    EXPECT_EQ(std::vector<std::string>{"Unable to open file " + m.ManifestPath()}, prompter.Texts());
    EXPECT_FALSE(FileUtil::Exists(m.Target()));
    EXPECT_EQ("file /home/x\ngarbage\n", ReadBytes(m.ManifestPath()));
}

TEST(Distribution, HoldsTheTableAndInstalls)
{
    const std::string dist = QUINDALE_DIST_DIR;
    if (!FileUtil::Exists(dist)) GTEST_SKIP() << "the distribution folder is not built";
    for (const InstallFile& f : InstallFileTable()) {
        EXPECT_TRUE(FileUtil::IsRegularFile(dist + "/" + f.name)) << f.name;
        const bool program = f.kind == InstallFileKind::Program || f.kind == InstallFileKind::Tool;
        EXPECT_EQ(program, ::access((dist + "/" + f.name).c_str(), X_OK) == 0) << f.name;
    }
    EXPECT_TRUE(::access((dist + "/quindale-setup").c_str(), X_OK) == 0);

    CSetupMachine m;
    RecordingPrompter prompter;
    CRecordingProgress progress;
    CInstaller installer(m.ManifestPath(), progress);
    ASSERT_TRUE(installer.Install(dist, m.Home(), false));
    // The installed tool runs.
    EXPECT_EQ(0, std::system(("'" + m.Target() + "/quindale-cli' --help >/dev/null 2>&1").c_str()));
    EXPECT_EQ(0, UninstallQuindale());
}
