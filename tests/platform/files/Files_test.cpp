#include "platform/files/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TempDir.h"

namespace tb {
namespace {

// Content and text files are read only when they are regular files of sane
// size: a folder, a pipe or a device must neither block nor be read forever.
TEST(FilesTest, OnlyRegularFilesWithinTheCapAreRead) {
    test::TempDir dir;
    const std::string small = dir / "small.txt";
    std::ofstream(small) << "twelve bytes";
    const std::string folder = dir / "folder";
    std::filesystem::create_directory(folder);
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir / "link";
    std::filesystem::create_symlink(small, link);

    const struct {
        std::string Path;
        std::uint64_t MaxBytes;
        const char* Problem;  // nullptr: readable
    } cases[] = {
        {small, 12, nullptr},
        {link, 12, nullptr},  // a link to a regular file is that file
        {small, 11, "it holds 12 bytes, more than the 11"},
        {folder, 100, "it is a folder, not a file"},
        {fifo, 100, "it is not a regular file"},
        {"/dev/zero", 100, "it is not a regular file"},
        {dir / "missing", 100, "it does not exist"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem = Files::RegularFileProblem(c.Path, c.MaxBytes);
        std::string error;
        const std::optional<std::string> text = Files::ReadText(c.Path, &error, c.MaxBytes);
        if (!c.Problem) {
            EXPECT_FALSE(problem.has_value()) << c.Path << ": " << *problem;
            EXPECT_TRUE(Files::IsReadableRegularFile(c.Path, c.MaxBytes)) << c.Path;
            EXPECT_EQ(text, "twelve bytes") << c.Path;
            EXPECT_TRUE(Files::Exists(c.Path)) << c.Path;
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.Path;
        EXPECT_NE(problem->find(c.Problem), std::string::npos) << c.Path << ": " << *problem;
        EXPECT_FALSE(Files::IsReadableRegularFile(c.Path, c.MaxBytes)) << c.Path;
        EXPECT_FALSE(text.has_value()) << c.Path;
        EXPECT_EQ(error, *problem) << c.Path;
    }
    // Never opened, so the pipe does not block.
    EXPECT_FALSE(Files::Exists(fifo));
    EXPECT_FALSE(Files::Exists(folder));
}

TEST(FilesTest, TheDefaultCapAllowsAFewMegabytes) {
    test::TempDir dir;
    const std::string path = dir / "big.json";
    std::ofstream(path) << std::string(Files::MaxTextBytes, 'x');
    EXPECT_EQ(Files::ReadText(path).value_or("").size(), Files::MaxTextBytes);
    std::ofstream(path, std::ios::app) << 'x';
    EXPECT_FALSE(Files::ReadText(path).has_value());
}

}  // namespace
}  // namespace tb
