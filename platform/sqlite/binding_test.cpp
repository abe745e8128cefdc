#include "platform/sqlite/binding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/sqlite/utf8_path.h"

namespace fs = std::filesystem;
using sqlite::Binding;
using sqlite::BindingError;

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("sqlite-binding-" + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

TEST(SqliteBinding, ThePlainNameLoadsAWorkingLibrary) {
  auto binding = Binding::load({});
  EXPECT_EQ(binding->version().substr(0, 2), "3.");
  EXPECT_EQ(binding->file().filename().string(), Binding::plainLibraryName());
  EXPECT_NE(binding->api().threadsafe(), 0);
}

TEST(SqliteBinding, PreparingOpensAndClosesAnInMemoryDatabase) {
  EXPECT_NO_THROW(sqlite::prepareBinding());
  EXPECT_EQ(Binding::instance().version().substr(0, 2), "3.");
}

TEST(SqliteBinding, ADevelopmentCopyThatLoadsIsTheOneUsed) {
  // The same file as the plain name finds, given as a development copy by path.
  fs::path file = Binding::load({})->file();
  auto binding = Binding::load(file);
  EXPECT_EQ(fs::canonical(binding->file()), fs::canonical(file));
}

TEST(SqliteBinding, ADevelopmentCopyThatFailsToLoadIsReportedAndThePlainNameIsNotTried) {
  TempFolder folder;
  fs::path broken = folder.path / "sqlite3.dll";
  std::ofstream(broken) << "not a library";

  testing::internal::CaptureStderr();
  std::string message;
  try {
    Binding::load(broken);
  } catch (const BindingError& e) {
    message = e.what();
  }
  std::string errors = testing::internal::GetCapturedStderr();

  // The plain name would have loaded (see above), so a failure shows it was not tried.
  EXPECT_EQ(errors, "Failed to load sqlite3.dll at " + sqlite::utf8FromPath(broken) + "\n");
  EXPECT_NE(message.find("Failed to load sqlite3.dll at " + sqlite::utf8FromPath(broken)), std::string::npos);
}

TEST(SqliteBinding, AConfiguredDevelopmentCopyThatIsNotThereFallsBackToThePlainName) {
  TempFolder folder;
  testing::internal::CaptureStderr();
  auto binding = Binding::load(folder.path / "absent" / "sqlite3.dll");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(binding->file().filename().string(), Binding::plainLibraryName());
}

TEST(SqliteBinding, ThePlainNameSearchNeverLooksInTheCurrentDirectory) {
  // A working copy of the library under a name found nowhere but in the
  // current directory: the search by name must not find it there.
  TempFolder folder;
  const std::string name = "tolven_planted_sqlite.dll";
  fs::copy_file(Binding::load({})->file(), folder.path / name);
  fs::path before = fs::current_path();
  fs::current_path(folder.path);
  std::string byNameError, byFileError;
  auto byName = sqlite::LoadedLibrary::openByName(name, byNameError);
  auto byFile = sqlite::LoadedLibrary::openFile(folder.path / name, byFileError);
  fs::current_path(before);
  EXPECT_EQ(byName, nullptr) << "loaded from the current directory";
  EXPECT_NE(byFile, nullptr) << "the planted copy itself loads: " << byFileError;
}
