/*
 * Checks that a batch of file writes shows nothing at its targets before Commit, and that a
 * dropped batch or a failed file sync leaves the old files and no temporaries. Each test works in
 * its own temporary directory, stages files with Write, then commits or lets the batch go out of
 * scope, and compares file contents and the directory listing. CStepLog hooks into the writer's
 * steps to record their order and thread and to make one of them fail. It is declared before the
 * batch, so it is still in place while the batch is destroyed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"

// With one flush at commit: targets change only at Commit, all together,
// each as the safe writer would have written it.
TEST(SafeFileBatch, ReplacesTheTargetsAtCommit)
{
    CTempDir dir;
    WriteBytes(dir / "old.idx", "old");
    // 0640 is neither the 0600 of a mkstemp file nor the 0644 common for new files, so the stat at
    // the end shows that the mode was carried over.
    ASSERT_EQ(0, ::chmod((dir / "old.idx").c_str(), 0640));
    WriteBytes(dir / "real.001", "real");
    // The link text is relative, so it resolves from the directory of the link and not from the
    // working directory.
    ASSERT_EQ(0, ::symlink("real.001", (dir / "link.001").c_str()));
    {
        CSafeFileBatch batch(CSafeFileBatch::SyncMode::InBackground);
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "old.idx", "new index"));
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "new.hed", "heading"));
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "link.001", "through the link"));
        // Staged data must not be visible yet: the old index still reads "old" and the new file
        // has no name.
        EXPECT_EQ("old", ReadBytes(dir / "old.idx"));
        EXPECT_FALSE(FileUtil::Exists(dir / "new.hed"));
        std::string error;
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Commit(&error)) << error;
    }
    EXPECT_EQ("new index", ReadBytes(dir / "old.idx"));
    EXPECT_EQ("heading", ReadBytes(dir / "new.hed"));
    // Had the rename replaced the link itself, real.001 would still read "real".
    EXPECT_EQ("through the link", ReadBytes(dir / "real.001"));
    struct stat st{};
    ASSERT_EQ(0, ::stat((dir / "old.idx").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);
    EXPECT_EQ((std::vector<std::string>{"link.001", "new.hed", "old.idx", "real.001"}), AllNames(dir.Dir()));
}

// Three writes fail in different ways and a fourth succeeds but is not committed; leaving the
// block has to clean up after all four.
TEST(SafeFileBatch, FailuresAndUncommittedFilesLeaveNothingBehind)
{
    CTempDir dir;
    ::mkdir((dir / "adir").c_str(), 0755);
    const std::string old(100, 'o');
    WriteBytes(dir / "big.001", old);
    {
        CSafeFileBatch batch(CSafeFileBatch::SyncMode::InBackground);
        std::string error;
        EXPECT_NE(CSafeFileBatch::Result::Ok, batch.Write(dir / "adir", "x", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(CSafeFileBatch::Result::Ok, batch.Write(dir / "missing/x.idx", "x"));
        bool added = true;
        {
            // 4096 is below the 10000 bytes to be written, so this write cannot complete. The
            // result is checked after the block, when the limit object is gone, so a failure
            // message is not printed under it.
            CFileSizeLimit full(4096);
            added = batch.Write(dir / "big.001", std::string(10000, 'n')) == CSafeFileBatch::Result::Ok;
        }
        EXPECT_FALSE(added);
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "never.idx", "not committed"));
    }
    EXPECT_EQ(old, ReadBytes(dir / "big.001"));
    EXPECT_EQ((std::vector<std::string>{"adir", "big.001"}), AllNames(dir.Dir())); // no temporary left
}

namespace {

using Step = CSafeFileWriter::Step;

// Records the steps of every write, with the thread each ran on, and fails
// the first step `step` of a target ending in `suffix`.
class CStepLog : public CSafeFileWriter::IFaults {
public:
    CStepLog(Step step, std::string suffix, int err = EIO)
        : m_step(step), m_strSuffix(std::move(suffix)), m_nErr(err), m_scope(*this)
    {
    }
    // Returns 0 to let the step go on, or an errno value to make it fail. The step is logged
    // before that is decided, so a failed step is in the log too. An empty suffix matches any
    // target.
    int Fault(Step s, const std::string& target) override
    {
        // Keeps the part after the last slash. Without a slash rfind gives npos, and npos + 1 is
        // 0, so the whole name is kept.
        steps.push_back({s, target.substr(target.rfind('/') + 1), std::this_thread::get_id()});
        const bool match = s == m_step && target.size() >= m_strSuffix.size() &&
                           target.compare(target.size() - m_strSuffix.size(), m_strSuffix.size(), m_strSuffix) == 0;
        // The comma expression sets the flag and yields the error, so a later matching step
        // passes.
        return match && !m_bFailed ? (m_bFailed = true, m_nErr) : 0;
    }
    struct Seen {
        Step step;
        std::string name;
        std::thread::id thread;
    };
    std::vector<Seen> steps;

private:
    Step m_step;
    std::string m_strSuffix;
    int m_nErr;
    bool m_bFailed = false;
    // Has to stay the last member: it is handed *this, so the fields that Fault uses must be
    // initialised before it and destroyed after it.
    CSafeFileWriter::FaultScope m_scope;
};

} // namespace

// Files synced on the worker (in the caller with one core, more files than
// wait at a time): a sync that fails fails the commit, no target changes and
// no temporary stays.
TEST(SafeFileBatch, ASyncThatFailsFailsTheCommitAndReplacesNothing)
{
    for (const unsigned cores : {1u, 2u}) {
        // The failure falls early in one run, on the fifth of 40 files, and near the end in the
        // other.
        for (const char* failing : {"F05.001", "F39.idx"}) {
            SCOPED_TRACE(std::to_string(cores) + " cores, failing " + failing);
            CTempDir dir;
            WriteBytes(dir / "F05.001", "old section");
            WriteBytes(dir / "F39.idx", "old index");
            const auto before = AllNames(dir.Dir());
            std::string error;
            std::vector<CStepLog::Seen> steps;
            {
                CStepLog log(Step::Sync, failing);
                CSafeFileBatch batch(CSafeFileBatch::SyncMode::InBackground, cores);
                for (int i = 1; i <= 40; ++i) {
                    char name[16];
                    // i % 10 == 9 holds for 9, 19, 29 and 39, so four files are index files and 36
                    // are sections.
                    std::snprintf(name, sizeof name, "F%02d.%s", i, i % 10 == 9 ? "idx" : "001");
                    // Ok is expected even for the file whose sync fails; that failure is reported
                    // by Commit.
                    ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / name, "new " + std::string(name)));
                }
                EXPECT_EQ(CSafeFileBatch::Result::WriteFailed, batch.Commit(&error));
                steps = log.steps;
            }
            EXPECT_EQ(dir / failing + ": " + FileUtil::ErrorText(EIO), error);
            EXPECT_EQ(before, AllNames(dir.Dir()));
            EXPECT_EQ("old section", ReadBytes(dir / "F05.001"));
            EXPECT_EQ("old index", ReadBytes(dir / "F39.idx"));
            int syncs = 0;
            for (const auto& seen : steps) {
                EXPECT_NE(Step::Rename, seen.step) << seen.name;
                if (seen.step != Step::Sync) continue;
                ++syncs;
                EXPECT_EQ(cores == 1, seen.thread == std::this_thread::get_id()) << seen.name;
            }
            // One failed sync does not stop the others: all 40 files are synced once.
            EXPECT_EQ(40, syncs);
        }
    }
}

// The other files are renamed first and each directory synced once, then
// the index files and their directories: a directory sync that fails after
// the first renames leaves every index as it was.
TEST(SafeFileBatch, IndexFilesAreRenamedAfterTheDirectoriesOfTheOthersAreSynced)
{
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        CTempDir dir;
        ASSERT_EQ(0, ::mkdir((dir / "sub").c_str(), 0755));
        WriteBytes(dir / "A.idx", "old index");
        std::vector<std::string> order;
        std::string error;
        {
            // To fail, the empty suffix picks the first directory sync, whatever its target.
            // Otherwise no target ends in "never", so the log just records.
            CStepLog log(fail ? Step::SyncDirectory : Step::Create, fail ? "" : "never");
            CSafeFileBatch batch(CSafeFileBatch::SyncMode::InBackground);
            // Index files are mixed in with the others, one with an upper-case extension, so the
            // expected order cannot come from the order of staging.
            for (const char* name : {"A.idx", "A.001", "sub/B.001", "A.hed", "sub/B.IDX"})
                ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / name, std::string("new ") + name));
            EXPECT_EQ(fail ? CSafeFileBatch::Result::WriteFailed : CSafeFileBatch::Result::Ok, batch.Commit(&error));
            for (const auto& seen : log.steps)
                if (seen.step == Step::Rename) order.push_back(seen.name);
                else if (seen.step == Step::SyncDirectory) order.push_back("sync after " + seen.name);
        }
        if (fail) {
            // Three renames, then the first directory sync fails and nothing follows: no index is
            // renamed and "sub" is not synced.
            EXPECT_EQ((std::vector<std::string>{"A.001", "B.001", "A.hed", "sync after A.hed"}), order);
            EXPECT_EQ(dir / "A.hed: " + FileUtil::ErrorText(EIO), error);
            EXPECT_EQ("old index", ReadBytes(dir / "A.idx"));
            EXPECT_EQ((std::vector<std::string>{"A.001", "A.hed", "A.idx", "sub"}), AllNames(dir.Dir()));
            // Renames already made are not undone, so B.001 stays, while the staged B.IDX leaves
            // no trace.
            EXPECT_EQ((std::vector<std::string>{"B.001"}), AllNames(dir / "sub"));
            continue;
        }
        EXPECT_EQ((std::vector<std::string>{"A.001", "B.001", "A.hed", "sync after A.hed", "sync after B.001", "A.idx",
                                            "B.IDX", "sync after A.idx", "sync after B.IDX"}),
                  order);
        EXPECT_EQ("new A.idx", ReadBytes(dir / "A.idx"));
        EXPECT_EQ("new sub/B.IDX", ReadBytes(dir / "sub/B.IDX"));
    }
}
