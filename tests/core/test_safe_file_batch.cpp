#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"

// With one flush at commit: targets change only at Commit, all together,
// each as the safe writer would have written it.
TEST(SafeFileBatch, ReplacesTheTargetsAtCommit)
{
    CTempDir dir;
    WriteBytes(dir / "old.idx", "old");
    ASSERT_EQ(0, ::chmod((dir / "old.idx").c_str(), 0640));
    WriteBytes(dir / "real.001", "real");
    ASSERT_EQ(0, ::symlink("real.001", (dir / "link.001").c_str()));
    {
        CSafeFileBatch batch(CSafeFileBatch::SyncMode::OnceAtCommit);
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "old.idx", "new index"));
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "new.hed", "heading"));
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "link.001", "through the link"));
        EXPECT_EQ("old", ReadBytes(dir / "old.idx"));
        EXPECT_FALSE(FileUtil::Exists(dir / "new.hed"));
        std::string error;
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Commit(&error)) << error;
    }
    EXPECT_EQ("new index", ReadBytes(dir / "old.idx"));
    EXPECT_EQ("heading", ReadBytes(dir / "new.hed"));
    EXPECT_EQ("through the link", ReadBytes(dir / "real.001"));
    struct stat st{};
    ASSERT_EQ(0, ::stat((dir / "old.idx").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);
    EXPECT_EQ((std::vector<std::string>{"link.001", "new.hed", "old.idx", "real.001"}), AllNames(dir.Dir()));
}

TEST(SafeFileBatch, FailuresAndUncommittedFilesLeaveNothingBehind)
{
    CTempDir dir;
    ::mkdir((dir / "adir").c_str(), 0755);
    const std::string old(100, 'o');
    WriteBytes(dir / "big.001", old);
    {
        CSafeFileBatch batch(CSafeFileBatch::SyncMode::OnceAtCommit);
        std::string error;
        EXPECT_NE(CSafeFileBatch::Result::Ok, batch.Write(dir / "adir", "x", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(CSafeFileBatch::Result::Ok, batch.Write(dir / "missing/x.idx", "x"));
        bool added = true;
        {
            CFileSizeLimit full(4096);
            added = batch.Write(dir / "big.001", std::string(10000, 'n')) == CSafeFileBatch::Result::Ok;
        }
        EXPECT_FALSE(added);
        ASSERT_EQ(CSafeFileBatch::Result::Ok, batch.Write(dir / "never.idx", "not committed"));
    }
    EXPECT_EQ(old, ReadBytes(dir / "big.001"));
    EXPECT_EQ((std::vector<std::string>{"adir", "big.001"}), AllNames(dir.Dir())); // no temporary left
}
