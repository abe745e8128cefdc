/*
 * Tests the whole-file functions against a real folder: each test gets a fresh folder with a
 * random name under the system temporary folder, and TearDown removes it. Paths go through
 * u8string so UTF-8 names reach the file system unchanged, and names() lists the folder so that
 * tests can check that no temporary file is left behind.
 */
#include "platform/files/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/files/utf8.h"

namespace {

namespace fs = std::filesystem;

// u8string yields char8_t, so the bytes are copied into a std::string; fromUtf8 does the reverse.
std::string utf8(const fs::path& p) {
  auto s = p.u8string();
  return std::string(s.begin(), s.end());
}
fs::path fromUtf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("files-test-" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Joins with '/', which both platforms' writeTextFile accept as a separator.
  std::string path(const std::string& name) const { return utf8(dir_) + "/" + name; }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(fromUtf8(path(name)), std::ios::binary) << bytes;
  }
  std::string bytesOf(const std::string& name) const {
    std::ifstream in(fromUtf8(path(name)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& entry : fs::directory_iterator(dir_)) out.push_back(utf8(entry.path().filename()));
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
};

TEST_F(TextFile, ReadsTheWholeFileByteForByteKeepingTheMark) {
  std::string big(200000, 'x');
  // The 200000 extra bytes make the file larger than one 65536-byte read buffer, so the read loop
  // runs several times.
  put("a.csv", "\xEF\xBB\xBFUID,Name\r\n1,Zo\xC3\xAB" + big);
  std::string text = files::readTextFile(path("a.csv"));
  EXPECT_EQ(text, "\xEF\xBB\xBFUID,Name\r\n1,Zo\xC3\xAB" + big);
  EXPECT_EQ(files::dropByteOrderMark(text).substr(0, 3), "UID");
}

TEST_F(TextFile, RefusesAFileThatIsNotUtf8AndSaysWhere) {
  put("latin1.csv", "Name\r\nRen\xE9");
  try {
    files::readTextFile(path("latin1.csv"));
    FAIL() << "no error";
  } catch (const files::FileError& e) {
    // In "Name\r\nRen\xE9", the 6 bytes of the first line plus "Ren" put the Latin-1 byte at
    // offset 9.
    EXPECT_NE(std::string(e.what()).find("offset 9"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("latin1.csv"), std::string::npos) << e.what();
  }
}

TEST_F(TextFile, FailsClearlyOnAMissingFileOrAFolder) {
  // Both a missing file and the test folder itself must fail, and the error keeps the exact path
  // it was given.
  for (const std::string& target : {path("missing.csv"), utf8(dir_)}) {
    try {
      files::readTextFile(target);
      FAIL() << "no error for " << target;
    } catch (const files::FileError& e) {
      EXPECT_EQ(e.path(), target);
      EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
    }
  }
}

TEST_F(TextFile, WriteCreatesThenReplacesTheWholeFile) {
  std::string target = path("exported_data.csv");
  // The longer first text checks that a shorter replacement leaves none of the old bytes behind.
  files::writeTextFile(target, "a much longer first text\r\nwith two rows");
  files::writeTextFile(target, "UID\r\n\xC3\xA9");
  EXPECT_EQ(bytesOf("exported_data.csv"), "UID\r\n\xC3\xA9");
  files::writeTextFile(target, "");
  EXPECT_EQ(bytesOf("exported_data.csv"), "");
  EXPECT_EQ(names(), std::vector<std::string>{"exported_data.csv"});  // no temporary file left
}

TEST_F(TextFile, WorksWithNonAsciiFolderAndFileNames) {
  std::string folder = path("Zo\xC3\xAB \xD1\x84");
  fs::create_directory(fromUtf8(folder));
  std::string target = folder + "/\xE2\x82\xAC.csv";
  files::writeTextFile(target, "x,y");
  EXPECT_EQ(files::readTextFile(target), "x,y");
}

TEST_F(TextFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  fs::create_directory(dir_ / "taken");
  put("taken/inside", "kept");
  // A folder at the target is refused and its content kept; a missing folder fails when the
  // temporary file is created. Afterwards only "taken" exists, so neither failure left a temporary
  // file.
  EXPECT_THROW(files::writeTextFile(path("taken"), "new text"), files::FileError);
  EXPECT_EQ(bytesOf("taken/inside"), "kept");
  EXPECT_THROW(files::writeTextFile(path("no-such-folder/x.csv"), "new text"), files::FileError);
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

#ifndef _WIN32
TEST_F(TextFile, AReplacedFileKeepsItsPermissionBits) {
  put("shared.csv", "old");
  // 0640 is set so that a file freshly created with default bits would not match.
  fs::permissions(dir_ / "shared.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  files::writeTextFile(path("shared.csv"), "new");
  EXPECT_EQ(fs::status(dir_ / "shared.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

TEST_F(TextFile, AsyncFormsCompleteWithTheTextOrTheFailure) {
  async::EventLoop loop;
  put("in.csv", "a,b");
  auto read = files::readTextFileAsync(path("in.csv"));
  // The future is already complete on return, with no loop run in between.
  ASSERT_TRUE(read.hasValue());
  EXPECT_EQ(read.value(), "a,b");

  auto missing = files::readTextFileAsync(path("gone.csv"));
  ASSERT_TRUE(missing.hasError());
  EXPECT_THROW(std::rethrow_exception(missing.error()), files::FileError);

  auto written = files::writeTextFileAsync(path("out.csv"), "1,2");
  EXPECT_TRUE(written.hasValue());
  EXPECT_EQ(bytesOf("out.csv"), "1,2");
  auto refused = files::writeTextFileAsync(path("none/out.csv"), "1,2");
  ASSERT_TRUE(refused.hasError());
  refused.ignore();
}

// A text of a few megabytes, appended in rows of odd sizes so that rows
// straddle the blocks' ends, is written whole and in order.
TEST_F(TextFile, ATextInBlocksIsWrittenWholeAcrossItsBlocks) {
  async::EventLoop loop;
  files::BlockText text;
  std::string expected;
  // i % 97 varies each row's length, so rows end at varying offsets and some cross a block
  // boundary.
  for (int i = 0; expected.size() < (size_t{5} << 20); ++i) {
    const std::string row = "row " + std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x') + "\r\n";
    text.append(row);
    expected += row;
  }
  text.append(std::string(size_t{3} << 20, 'y'));  // one append longer than a block
  expected += std::string(size_t{3} << 20, 'y');
  ASSERT_EQ(text.size(), expected.size());
  EXPECT_GT(text.pieces().size(), 2u);
  EXPECT_EQ(text.str(), expected);

  files::BlockText moved = std::move(text);
  // The moved-from text must be empty, as the move constructor resets it.
  EXPECT_EQ(text.size(), 0u);
  // std::move hands the blocks to the write's parameter, which frees them when the call ends.
  EXPECT_TRUE(files::writeTextFileAsync(path("big.csv"), std::move(moved)).hasValue());
  EXPECT_EQ(bytesOf("big.csv"), expected);
  EXPECT_EQ(names(), std::vector<std::string>{"big.csv"}) << "no temporary file is left";
}

}  // namespace
