// The app library as the engine loads it: its one export attaches the
// toolkit to the engine it is handed and starts the records screen.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/app_abi.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/ui/testing/painted.h"

namespace {

TEST(AppLibrary, ItsOneExportAttachesTheToolkitAndStartsTheRecordsScreen) {
  void* library = dlopen(TOLVEN_APP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry = reinterpret_cast<TmAppEntryFunction>(dlsym(library, TM_APP_ENTRY_SYMBOL));
  ASSERT_NE(entry, nullptr) << "no " << TM_APP_ENTRY_SYMBOL;
  EXPECT_EQ(dlsym(library, "_ZN3app4mainEv"), nullptr) << "the library's insides stay inside";

  engine::HeadlessEngine engine;
  const char* arguments[] = {"--ignored"};
  ASSERT_EQ(entry(engine.api(), 1, arguments), 0);
  EXPECT_TRUE(engine.hasApp());
  engine.setMetrics(1280, 720);
  engine.runTasks();
  ASSERT_TRUE(engine.pumpFrame(0));

  std::vector<std::string> texts;
  for (const auto& t : ui::testing::readTexts(engine.lastFrame())) texts.push_back(t.text);
  for (const char* expected : {"Qemvaro", "Select file", "Export CSV", "Import CSV", "Panel Finder", "Readed Data",
                               "No Db selected", "Change Record", "Save Record", "Add Record"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;

  EXPECT_NE(entry(engine.api(), 0, nullptr), 0) << "a second call attaches nothing";
  // The library stays loaded: the app it started holds on to the engine's
  // callbacks for the life of the process.
}

}  // namespace
