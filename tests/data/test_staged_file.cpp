// A file written in two steps: the target keeps its old content until the commit, a discard or
// a failed write leaves nothing behind, the waiting file is its owner's alone, and the commit
// keeps the old file's permissions (a new file's readable by all).

#include "data/StagedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using rr::data::StagedFile;

namespace {

std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class StagedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("rr-staged-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = dir / "d112.xml";
        std::ofstream(target) << "old";
    }
    void TearDown() override { fs::remove_all(dir); }
    int entries() const { return int(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    fs::path dir, target;
};

TEST_F(StagedFileTest, TheTargetChangesOnlyAtTheCommit)
{
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string why;
    StagedFile f;
    ASSERT_TRUE(f.write(target.string(), "new", why)) << why;
    EXPECT_TRUE(f.staged());
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 2);
    // the waiting file is its owner's alone
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != target) {
            EXPECT_EQ(e.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        }
    ASSERT_TRUE(f.commit(why)) << why;
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // a new file: readable by all once committed
    const fs::path fresh = dir / "nou.xml";
    ASSERT_TRUE(f.write(fresh.string(), "nou", why)) << why;
    ASSERT_TRUE(f.commit(why)) << why;
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(StagedFileTest, ADiscardOrAnUncommittedFileLeavesNothingBehind)
{
    std::string why;
    {
        StagedFile f;
        ASSERT_TRUE(f.write(target.string(), "new", why));
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1);
    StagedFile g;
    ASSERT_TRUE(g.write(target.string(), "new", why));
    g.discard();
    EXPECT_FALSE(g.commit(why));
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(StagedFileTest, AFolderThatIsMissingFailsTheWriteAndSaysWhy)
{
    std::string why;
    StagedFile f;
    EXPECT_FALSE(f.write((dir / "nu" / "exista.xml").string(), "x", why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(f.staged());
    EXPECT_TRUE(rr::data::writeFileAtomically(target.string(), "atomic", why)) << why;
    EXPECT_EQ(read(target), "atomic");
}

} // namespace
