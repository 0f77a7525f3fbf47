// The installation in a scratch home: files copied safely, the menu group
// and the MIME type written, every failure with its message, and
// uninstalling that leaves the home as it was.
#include <gtest/gtest.h>

#include "SetupFixture.h"

#include "core/common/FileUtil.h"
#include "setup/rules/CopyInstallFile.h"
#include "setup/rules/Uninstall.h"

#include <cstdio>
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

TEST(Install, ExistingFilesAreReplacedAndTheTeachersFilesKept)
{
    CSetupMachine m;
    RecordingPrompter prompter;
    std::filesystem::create_directories(m.Target());
    for (const char* name : {"quindale", "user.dic", "BIOLOGY.idx"}) WriteBytes(m.Target() + "/" + name, "old");
    ::chmod((m.Target() + "/quindale").c_str(), 0600);
    ASSERT_TRUE(m.Install());
    EXPECT_EQ(CSetupMachine::Content("quindale"), ReadBytes(m.Target() + "/quindale"));
    EXPECT_EQ(CSetupMachine::Content("user.dic"), ReadBytes(m.Target() + "/user.dic"));
    EXPECT_EQ(0755u, ModeOf(m.Target() + "/quindale"));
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
    EXPECT_EQ(std::vector<std::string>{"Unable to remove " + readme}, prompter.Texts());
    EXPECT_FALSE(FileUtil::Exists(m.Target() + "/quindale"));
    const std::string list = ReadBytes(m.ManifestPath());
    EXPECT_NE(std::string::npos, list.find("file " + readme + "\n"));
    EXPECT_NE(std::string::npos, list.find("dir " + m.Target() + "\n"));
    EXPECT_EQ(std::string::npos, list.find("file " + m.Target() + "/quindale\n"));

    std::filesystem::remove_all(readme);
    prompter.Clear();
    EXPECT_EQ(0, UninstallQuindale());
    EXPECT_EQ(std::vector<std::string>{"Quindale for Windows has been removed."}, prompter.Texts());
    EXPECT_EQ(before, Tree(m.Root()));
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
