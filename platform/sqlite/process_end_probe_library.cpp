// A library that, like the app library, installs the default database factory
// and leaves a connection open when the program ends. process_end_probe.cpp
// loads it and returns from main: the program must end, not hang joining the
// database worker during the library's teardown.

#include <string>

#include "platform/async/event_loop.h"
#include "platform/sqlite/database_factory.h"
#include "platform/sqlite/utf8_path.h"

#ifdef _WIN32
#define TOLVEN_PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define TOLVEN_PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TOLVEN_PROBE_EXPORT int tolvenProbeOpenAndLeaveOpen(const char* folderUtf8) {
  static async::EventLoop loop;
  sqlite::DatabaseFactory::Options options;
  options.defaultFolder = sqlite::pathFromUtf8(folderUtf8);
  sqlite::setDefaultDatabaseFactory(std::make_shared<sqlite::DatabaseFactory>(options));

  auto opening = sqlite::defaultDatabaseFactory()->openDatabase("probe.db");
  if (!loop.runUntil([&] { return opening.isDone(); }) || opening.hasError()) return 1;
  auto creating = opening.value().execute("CREATE TABLE IF NOT EXISTS t (x)");
  if (!loop.runUntil([&] { return creating.isDone(); }) || creating.hasError()) return 2;
  return 0;  // the connection stays open, the factory installed
}
