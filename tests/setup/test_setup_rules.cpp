// The installer's rules that need no files: places, paths, the shell's
// command language and the pieces of desktop entries.
#include <gtest/gtest.h>

#include "setup/rules/CInstaller.h"
#include "setup/rules/DesktopEntry.h"
#include "setup/rules/InstallFiles.h"
#include "setup/rules/InstallPlaces.h"
#include "setup/rules/SetupPlaces.h"
#include "setup/rules/Sha256.h"
#include "setup/rules/ShellCommand.h"

#include <set>

TEST(InstallPlaces, HomeFirstThenWritableSystemPlacesThenVolumes)
{
    const std::string mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "/dev/sr0 /media/ann/CDROM iso9660 ro 0 0\n"
        "/dev/sdc1 /run/media/ann/Backup ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/data ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/data ext4 rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "broken-line\n";
    struct Case {
        std::set<std::string> writable;
        std::vector<std::string> places;
    } cases[] = {
        {{"/opt", "/usr/local", "/media/ann/USB STICK", "/run/media/ann/Backup", "/mnt/data"},
         {"/home/ann", "/opt", "/usr/local", "/media/ann/USB STICK", "/run/media/ann/Backup", "/mnt/data"}},
        {{"/usr/local", "/mnt/data", "/run/user/1000"}, {"/home/ann", "/usr/local", "/mnt/data"}},
        {{}, {"/home/ann"}},
    };
    for (const auto& c : cases) {
        auto writable = [&](const std::string& dir) { return c.writable.count(dir) > 0; };
        EXPECT_EQ(c.places, BuildInstallPlaces("/home/ann/", mounts, writable));
    }
    // Without a usable home the list starts with what else there is.
    EXPECT_EQ(std::vector<std::string>{"/opt"},
              BuildInstallPlaces("", "", [](const std::string& d) { return d == "/opt"; }));
}

TEST(InstallPlaces, SourceAndTargetPaths)
{
    struct Case { std::string programDir, sourcePath, sourceDir; } cases[] = {
        {"/media/ann/CDROM/quindale", "/media/ann/CDROM/quindale", "/media/ann/CDROM/quindale/"},
        {"/media/ann/CDROM/", "/media/ann/CDROM", "/media/ann/CDROM/"},
        {"/", "/", "/"}, // started from the root of a disk
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sourcePath, SourcePathText(c.programDir));
        EXPECT_EQ(c.sourceDir, DirWithSlash(SourcePathText(c.programDir)));
    }
    EXPECT_EQ("/home/ann/quindale/", TargetDirFor("/home/ann"));
    EXPECT_EQ("/opt/quindale/", TargetDirFor("/opt/"));
    EXPECT_EQ("/quindale/", TargetDirFor("/"));
}

TEST(InstallFiles, OneRowPerNameAndKindsTheInstallerNeeds)
{
    std::set<std::string> names;
    for (const InstallFile& f : InstallFileTable()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
    EXPECT_STREQ("quindale", InstallFileName(InstallFileKind::Program));
    EXPECT_STREQ("readme.txt", InstallFileName(InstallFileKind::Readme));
    EXPECT_STREQ("user.dic", InstallFileName(InstallFileKind::UserDictionary));
    EXPECT_EQ(nullptr, FindInstallFile("quindale.exe"));
}

TEST(ShellCommand, TheInstallersCommandTexts)
{
    EXPECT_EQ("[CreateGroup(Quindale for Windows)]", CInstaller::CreateGroupCommand());
    EXPECT_EQ("[AddItem(/home/ann/quindale/quindale,Quindale for Windows)]",
              CInstaller::AddItemCommand("/home/ann/quindale/", "quindale", "Quindale for Windows"));
    EXPECT_EQ("[AddItem(/home/ann/quindale/readme.txt,Readme.txt)]",
              CInstaller::AddItemCommand("/home/ann/quindale/", "readme.txt", "Readme.txt"));
    // A path the language cannot hold bare is quoted, and parses back.
    const std::string odd = CInstaller::AddItemCommand("/media/ann/Tests, (old)/quindale/", "quindale", "Q");
    EXPECT_EQ("[AddItem(\"/media/ann/Tests, (old)/quindale/quindale\",Q)]", odd);
    std::vector<ShellCommand> commands;
    ASSERT_TRUE(ParseShellCommands(odd, commands));
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ((std::vector<std::string>{"/media/ann/Tests, (old)/quindale/quindale", "Q"}), commands[0].args);
}

TEST(ShellCommand, ParsesWhatTheShellAcceptsAndRefusesTheRest)
{
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> commands; // verb then arguments; empty when refused
    } cases[] = {
        {"[CreateGroup(Quindale for Windows)]", {{"CreateGroup", "Quindale for Windows"}}},
        {"[AddItem(/a/b, Title )]", {{"AddItem", "/a/b", "Title "}}},
        {"[ShowGroup()] [AddItem(\"x,y\",\"T (1)\")]", {{"ShowGroup"}, {"AddItem", "x,y", "T (1)"}}},
        {"[AddItem(/a,,3)]", {{"AddItem", "/a", "", "3"}}},
        {"", {}},
        {"CreateGroup(X)", {}},
        {"[CreateGroup(X)", {}},
        {"[CreateGroup(X]", {}},
        {"[CreateGroup X]", {}},
        {"[(X)]", {}},
        {"[AddItem(\"open,Title)]", {}},
        {"[AddItem(a(b),T)]", {}},
        {"[CreateGroup(X)] trailing", {}},
    };
    for (const auto& c : cases) {
        std::vector<ShellCommand> parsed;
        const bool ok = ParseShellCommands(c.text, parsed);
        EXPECT_EQ(!c.commands.empty(), ok) << c.text;
        if (!ok) continue;
        std::vector<std::vector<std::string>> got;
        for (const auto& p : parsed) {
            got.push_back({p.verb});
            got.back().insert(got.back().end(), p.args.begin(), p.args.end());
        }
        EXPECT_EQ(c.commands, got) << c.text;
    }
}

TEST(DesktopEntry, ValuesAndExecArgumentsAreEscaped)
{
    struct Case { std::string arg, exec; } cases[] = {
        {"/home/ann/quindale/quindale", "/home/ann/quindale/quindale"},
        {"/home/ann/My Tests/quindale", "\"/home/ann/My Tests/quindale\""},
        {"/home/ann/100%/quindale", "/home/ann/100%%/quindale"},
        // Quoted, the shell's specials get a backslash, and the value
        // escaping doubles every backslash once more.
        {"/home/a$b \"c\"/q", "\"/home/a\\\\$b \\\\\"c\\\\\"/q\""},
        {"/x\\y", "\"/x\\\\\\\\y\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.exec, DesktopEntry::ExecArg(c.arg)) << c.arg;
    EXPECT_EQ("a\\\\b\\nc", DesktopEntry::EscapeValue("a\\b\nc"));
    EXPECT_EQ("Q &amp; A &lt;1&gt;", DesktopEntry::EscapeXml("Q & A <1>"));
    EXPECT_EQ("quindale-for-windows", DesktopEntry::Slug("Quindale for Windows"));
    EXPECT_EQ("readme-txt", DesktopEntry::Slug("readme.txt"));
    EXPECT_EQ("", DesktopEntry::Slug("  ..."));
}

TEST(Sha256, KnownDigests)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(hex, CSha256::Of(text)) << text.size();
}

TEST(SetupPlaces, OnlyNormalPathsWithSetupsNamesInItsFolders)
{
    const CSetupPlaces places("/home/ann/.local/share", "/home/ann/.config");
    const std::pair<const char*, bool> files[] = {
        {"/home/ann/quindale/quindale", true},
        {"/media/ann/USB/quindale/user.dic", true},
        {"/home/ann/.local/share/applications/quindale-for-windows-quindale.desktop", true},
        {"/home/ann/.local/share/desktop-directories/quindale-for-windows.directory", true},
        {"/home/ann/.config/menus/applications-merged/quindale-for-windows.menu", true},
        {"/home/ann/.local/share/mime/packages/quindale.xml", true},
        {"/home/ann/quindale/BIOLOGY.idx", false},
        {"/home/ann/tests/readme.txt", false},
        {"/home/ann/quindale/../tests/quindale/readme.txt", false},
        {"/home/ann/quindale/./readme.txt", false},
        {"/home/ann//quindale/readme.txt", false},
        {"quindale/readme.txt", false},
        {"/home/ann/.local/share/mime/packages/other.xml", false},
        {"/home/ann/.local/share/applications/sub/x.desktop", false},
        {"/home/ann/.local/share/applications/notes.txt", false},
    };
    for (const auto& [path, expected] : files) EXPECT_EQ(expected, places.IsSetupFile(path)) << path;
    EXPECT_TRUE(places.IsMimeDatabase("/home/ann/.local/share/mime"));
    EXPECT_FALSE(places.IsMimeDatabase("/home/ann/.local/share/mime/packages"));
    EXPECT_FALSE(places.IsMimeDatabase("/home/ann"));
    const std::vector<std::string> installDirs = {"/media/ann/USB/quindale"};
    const std::pair<const char*, bool> dirs[] = {
        {"/media/ann/USB/quindale", true},       {"/home/ann/.local/share/applications", true},
        {"/home/ann/.local/share", true},        {"/home/ann/.config/menus", true},
        {"/home/ann/.local/share/quindale", true}, {"/home/ann/tests", false},
        {"/media/ann/USB/quindale/sub", false},  {"/home/ann/.local/share/mime/other", false},
        {"/home/ann/.local/share/../x", false},
    };
    for (const auto& [dir, expected] : dirs) EXPECT_EQ(expected, places.IsSetupDir(dir, installDirs)) << dir;
}
