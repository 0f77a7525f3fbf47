/*
 * Exercises the safe writing of single files, the batch built on it and the bounded file reader,
 * all on real files in a temporary directory. A write passes through Create, Write, Sync, Rename
 * and SyncDirectory, and the tests check what the target holds when the write succeeds, is refused
 * or fails at one of these steps. Links, modes, owners and leftovers of earlier saves are laid out
 * first. Afterwards the directory listing must show no new temporary, and a fault object placed in
 * scope watches the steps or makes one fail.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"

namespace {

using Step = CSafeFileWriter::Step;
using Result = CSafeFileWriter::Result;

// Uses lstat, which looks at the link itself where stat would follow it; a missing path gives
// false.
bool IsLink(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// mkdir makes no parents, so a parent must be listed before its child, as "a" before "a/b".
void MakeDirs(const CTempDir& dir, std::initializer_list<const char*> names)
{
    for (const char* n : names) ::mkdir((dir / n).c_str(), 0755);
}

// The target is stored as given, so a relative one counts from the directory of the link, not from
// dir. A failed ASSERT here leaves just this helper; the calling test goes on.
void Link(const CTempDir& dir, const char* target, const char* name)
{
    ASSERT_EQ(0, ::symlink(target, (dir / name).c_str()));
}

} // namespace

// Each case lays out links, writes through `written` and expects the bytes
// in `real`, with every link still a link.
TEST(SafeFileWriter, LinksResolveAsTheFileSystemResolvesThem)
{
    struct Case {
        const char* name;
        std::function<void(const CTempDir&)> layout;
        const char* written;
        const char* real;
    };
    const Case cases[] = {
        {"relative link inside a linked directory",
         [](const CTempDir& d) {
             // lnk/T.idx is a/b/T.idx, whose "../T.idx" counts from a/b and so means a/T.idx.
             // Joining the texts instead, lnk/../T.idx, would wrongly give T.idx at the top.
             MakeDirs(d, {"a", "a/b"});
             Link(d, "a/b", "lnk");
             Link(d, "../T.idx", "a/b/T.idx");
             WriteBytes(d / "a/T.idx", "old");
         },
         "lnk/T.idx", "a/T.idx"},
        {"chain of links, absolute and relative",
         [](const CTempDir& d) {
             MakeDirs(d, {"x"});
             WriteBytes(d / "x/REAL.idx", "old");
             // Two hops: FIRST.idx leads to x/ABS.idx, which holds the full path of x/REAL.idx.
             Link(d, (d / "x/REAL.idx").c_str(), "x/ABS.idx");
             Link(d, "x/ABS.idx", "FIRST.idx");
         },
         "FIRST.idx", "x/REAL.idx"},
        {"link to a file not yet written",
         [](const CTempDir& d) { Link(d, "NEW.idx", "L.idx"); },
         "L.idx", "NEW.idx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        c.layout(dir);
        std::string error;
        ASSERT_EQ(Result::Ok, CSafeFileWriter::WriteEx(dir / c.written, "new", &error)) << error;
        EXPECT_EQ("new", ReadBytes(dir / c.real));
        // A rename onto the path as written would have put a plain file in place of the link.
        EXPECT_TRUE(IsLink(dir / c.written));
    }
}

TEST(SafeFileWriter, ALinkLoopIsRefusedAndStaysALoop)
{
    CTempDir dir;
    Link(dir, "B.idx", "A.idx");
    Link(dir, "A.idx", "B.idx");
    Link(dir, "loopdir", "loopdir"); // a directory that is a loop
    // The first path loops in its last name, the second in its directory part; both must end in
    // ELOOP and not in endless resolving.
    for (const char* path : {"A.idx", "loopdir/X.idx"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(Result::CannotCreate, CSafeFileWriter::WriteEx(dir / path, "x", &error));
        EXPECT_NE(std::string::npos, error.find(FileUtil::ErrorText(ELOOP))) << error;
    }
    EXPECT_TRUE(IsLink(dir / "A.idx"));
    EXPECT_TRUE(IsLink(dir / "B.idx"));
    EXPECT_EQ((std::vector<std::string>{"A.idx", "B.idx", "loopdir"}), AllNames(dir.Dir()));
}

// Read-only is judged from the mode bits, so it holds for root as well.
TEST(SafeFileWriter, AReadOnlyFileIsNotReplaced)
{
    // The three read-only modes have no write bit at all, the other two have the owner's.
    const struct {
        mode_t mode;
        bool readOnly;
    } cases[] = {{0444, true}, {0400, true}, {0, true}, {0644, false}, {0600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CTempDir dir;
        const std::string path = dir / "MATH.idx";
        WriteBytes(path, "old");
        ASSERT_EQ(0, ::chmod(path.c_str(), c.mode));
        std::string error;
        const Result result = CSafeFileWriter::WriteEx(path, "new", &error);
        if (c.readOnly) {
            EXPECT_EQ(Result::CannotCreate, result);
            EXPECT_EQ(path + " is read-only", error);
            // Copying is refused on the same ground as writing, even when source and target are
            // one file.
            EXPECT_EQ(Result::CannotCreate, CSafeFileWriter::CopyEx(path, path));
            ::chmod(path.c_str(), 0644);
            // The mode had to be opened up first: with mode 0 not even the owner can read the
            // file.
            EXPECT_EQ("old", ReadBytes(path));
        } else {
            EXPECT_EQ(Result::Ok, result) << error;
            EXPECT_EQ("new", ReadBytes(path));
        }
        EXPECT_EQ(std::vector<std::string>{"MATH.idx"}, AllNames(dir.Dir()));
    }
}

TEST(SafeFileWriter, KeepsOwnerAndGroup)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    CTempDir dir;
    const std::string path = dir / "MATH.001";
    WriteBytes(path, "old");
    // The two ids differ, so a swap of owner and group would show. chown takes plain numbers, so
    // no such accounts need exist.
    ASSERT_EQ(0, ::chown(path.c_str(), 4321, 8765));
    ASSERT_TRUE(CSafeFileWriter::Write(path, "new"));
    struct stat st{};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(4321u, st.st_uid);
    EXPECT_EQ(8765u, st.st_gid);
}

TEST(SafeFileWriter, RemovesItsOwnLeftoversForTheTargetOnly)
{
    CTempDir dir;
    // A save killed before its rename leaves such a file.
    for (const char* name : {".MATH.idx.Ab12Cd", ".MATH.idx.zzzzzz", ".MATH.idx.notmine", ".MATH.001.Ab12Cd",
                             ".MATH.idx.Ab-2Cd"})
        WriteBytes(dir / name, "stale");
    ASSERT_TRUE(CSafeFileWriter::Write(dir / "MATH.idx", "index"));
    // Two files go, those with six letters or digits after ".MATH.idx.". "notmine" has seven
    // characters, "Ab-2Cd" contains a dash, and ".MATH.001.Ab12Cd" belongs to another target.
    EXPECT_EQ((std::vector<std::string>{".MATH.001.Ab12Cd", ".MATH.idx.Ab-2Cd", ".MATH.idx.notmine", "MATH.idx"}),
              AllNames(dir.Dir()));
}

TEST(SafeFileWriter, SyncsTheDirectoryAfterTheRename)
{
    CTempDir dir;
    // No target ends in "never", so nothing fails and the object just collects the steps.
    CWriterFault watch(Step::Create, "never");
    ASSERT_TRUE(CSafeFileWriter::Write(dir / "MATH.idx", "index"));
    std::vector<Step> steps;
    for (const auto& [step, target] : watch.seen) steps.push_back(step);
    // The order matters: the data is synced before the rename, so the target name does not come to
    // stand for unwritten bytes after a crash, and the directory sync then makes the rename itself
    // last.
    EXPECT_EQ((std::vector<Step>{Step::Create, Step::Write, Step::Sync, Step::Rename, Step::SyncDirectory}), steps);
}

// Every step failing in turn: the old file comes through whole and no
// temporary stays. A failed directory sync comes after the rename; it is
// still reported, so that the document stays modified and is saved again.
TEST(SafeFileWriter, EachFailingStepIsReportedWithTheSystemsReason)
{
    const struct {
        Step step;
        Result result;
        bool replaced;
    } cases[] = {
        {Step::Create, Result::CannotCreate, false}, {Step::Write, Result::WriteFailed, false},
        {Step::Sync, Result::WriteFailed, false},    {Step::Rename, Result::WriteFailed, false},
        {Step::SyncDirectory, Result::WriteFailed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        CTempDir dir;
        const std::string path = dir / "MATH.001";
        WriteBytes(path, "old");
        std::string error;
        {
            // ENOSPC is used for all five steps, so the reason in the message has to come from the
            // code handed in. The block ends the fault before the file is read back.
            CWriterFault fault(c.step, "MATH.001", ENOSPC);
            EXPECT_EQ(c.result, CSafeFileWriter::WriteEx(path, "new", &error));
        }
        EXPECT_EQ(path + ": " + FileUtil::ErrorText(ENOSPC), error);
        EXPECT_EQ(c.replaced ? "new" : "old", ReadBytes(path));
        EXPECT_EQ(std::vector<std::string>{"MATH.001"}, AllNames(dir.Dir()));
    }
}

TEST(SafeFileBatch, NothingIsRenamedUntilEveryFileIsStaged)
{
    CTempDir dir;
    WriteBytes(dir / "A.001", "old a");
    WriteBytes(dir / "A.002", "old b");
    {
        CSafeFileBatch batch;
        EXPECT_EQ(Result::Ok, batch.Write(dir / "A.001", "new a"));
        // Made after A.001 is staged and aimed at A.002, so one good file is waiting when the
        // second fails.
        CWriterFault fault(Step::Write, "A.002", ENOSPC);
        EXPECT_EQ(Result::WriteFailed, batch.Write(dir / "A.002", "new b"));
        EXPECT_EQ("old a", ReadBytes(dir / "A.001"));
    } // dropped without a commit
    EXPECT_EQ("old a", ReadBytes(dir / "A.001"));
    EXPECT_EQ((std::vector<std::string>{"A.001", "A.002"}), AllNames(dir.Dir()));

    CSafeFileBatch batch;
    EXPECT_EQ(Result::Ok, batch.Write(dir / "A.001", "new a"));
    // Copy takes the bytes A.001 has on disk at this moment, "old a", and not the "new a" staged
    // just before.
    EXPECT_EQ(Result::Ok, batch.Copy(dir / "A.001", dir / "A.002"));
    // A target staged twice (an index listing one file twice): the last wins.
    EXPECT_EQ(Result::Ok, batch.Write(dir / "A.003", "first"));
    EXPECT_EQ(Result::Ok, batch.Write(dir / "A.003", "second"));
    EXPECT_EQ(Result::Ok, batch.Commit());
    EXPECT_EQ("new a", ReadBytes(dir / "A.001"));
    EXPECT_EQ("old a", ReadBytes(dir / "A.002")); // copied before the commit
    EXPECT_EQ("second", ReadBytes(dir / "A.003"));
    // The first temporary of A.003 must be gone too, although the second one replaced it.
    EXPECT_EQ((std::vector<std::string>{"A.001", "A.002", "A.003"}), AllNames(dir.Dir()));
}

TEST(FileUtil, ReadsAreBoundedAndSayWhy)
{
    CTempDir dir;
    WriteBytes(dir / "small", "12345");
    ::mkdir((dir / "adir").c_str(), 0755);
    std::string bytes, error;
    // The limit is inclusive: five bytes pass with a limit of 5 and are too large with 4.
    EXPECT_EQ(FileUtil::ReadResult::Ok, FileUtil::ReadFile(dir / "small", bytes, 5));
    EXPECT_EQ("12345", bytes);
    EXPECT_EQ(FileUtil::ReadResult::TooLarge, FileUtil::ReadFile(dir / "small", bytes, 4));
    // bytes still held "12345" from the read before, so this shows that a refused read clears it.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(FileUtil::ReadResult::Missing, FileUtil::ReadFile(dir / "none", bytes, 5, &error));
    EXPECT_EQ(FileUtil::ErrorText(ENOENT), error);
    // A directory exists, so it counts as Failed and not as Missing, and the new reason replaces
    // the one already in error.
    EXPECT_EQ(FileUtil::ReadResult::Failed, FileUtil::ReadFile(dir / "adir", bytes, 5, &error));
    EXPECT_EQ(FileUtil::ErrorText(EISDIR), error);
}
