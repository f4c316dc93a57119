// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoCongregation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::datawriter {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::readBytes;
using testing::writeBytes;

// A folder that holds one of the congregation files.
struct HeldFileRow {
    // name labels the test; file is the one congregation file written into the folder.
    const char* name;
    const char* file;
};
void PrintTo(const HeldFileRow& row, std::ostream* out) { *out << row.name; }

// Each of these files alone, with any content, makes the folder count as holding a congregation.
const HeldFileRow kHeldFileRows[] = {
    {"PublisherFile", "tdat9.bin"},
    {"GroupFile", "bkstudy.dat"},
    {"ExtendedFile", "xten7.dat"},
    {"RemarksFile", "remark9.dat"},
};

class PrepareDemoFolderHolding : public ::testing::TestWithParam<HeldFileRow> {};

// An empty string means the folder is ready; a refusal must name the file found and the --replace
// option, and passing true for replace turns the same folder into a success.
TEST_P(PrepareDemoFolderHolding, RefusedUnlessToldToReplace)
{
    TempDir dir;
    writeBytes(dir / GetParam().file, "real data");
    const std::string problem = prepareDemoFolder(dir.path(), false);
    EXPECT_NE(problem.find("already holds a congregation"), std::string::npos) << problem;
    EXPECT_NE(problem.find(GetParam().file), std::string::npos) << problem;
    EXPECT_NE(problem.find("--replace"), std::string::npos) << problem;
    EXPECT_EQ(prepareDemoFolder(dir.path(), true), "");
}

INSTANTIATE_TEST_SUITE_P(DemoFolder, PrepareDemoFolderHolding, ::testing::ValuesIn(kHeldFileRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A password-protected congregation is refused just the same, and its publisher file keeps its
// exact bytes.
TEST(PrepareDemoFolder, AProtectedCongregationIsNotOverwritten)
{
    TempDir dir;
    DemoOptions protectedData;
    protectedData.password = "secret";
    makeDemoCongregation(protectedData).writeTo(dir.path());
    const std::string before = readBytes(dir / "tdat9.bin");
    EXPECT_FALSE(prepareDemoFolder(dir.path(), false).empty());
    EXPECT_EQ(readBytes(dir / "tdat9.bin"), before);
}

// Every missing folder on the path is created, and the demo data can then be written there.
TEST(PrepareDemoFolder, MissingFolderIsMadeWithTheFoldersAbove)
{
    TempDir dir;
    const fs::path target = dir / "a/b/demo";
    EXPECT_EQ(prepareDemoFolder(target, false), "");
    EXPECT_TRUE(fs::is_directory(target));
    makeDemoCongregation({}).writeTo(target);
    EXPECT_TRUE(fs::exists(target / "tdat9.bin"));
}

// A folder holding only unrelated files is ready; a regular file is refused even with replace, and
// a path beneath a file cannot be created.
TEST(PrepareDemoFolder, EmptyFolderIsReadyAndAFileIsNoFolder)
{
    TempDir dir;
    EXPECT_EQ(prepareDemoFolder(dir.path(), false), "");
    writeBytes(dir / "notes.txt", "");
    EXPECT_EQ(prepareDemoFolder(dir.path(), false), "") << "other files are no congregation";
    EXPECT_NE(prepareDemoFolder(dir / "notes.txt", true).find("is not a directory"), std::string::npos);
    EXPECT_NE(prepareDemoFolder(dir / "notes.txt/demo", false).find("cannot create"), std::string::npos);
}

} // namespace
} // namespace quorvel::datawriter
