#include "records/app_main.h"

#include <memory>

#include "platform/sqlite/binding.h"
#include "platform/sqlite/database_factory.h"
#include "platform/ui/app.h"
#include "platform/ui/binding.h"
#include "records/my_app.h"

namespace app {

bool main() {
  try {
    sqlite::prepareBinding();
  } catch (const sqlite::BindingError&) {
    // The binding has already said what it could not load, where it has
    // something to say (a development copy that failed).
    return false;
  }
  sqlite::setDefaultDatabaseFactory(std::make_shared<sqlite::DatabaseFactory>());
  ui::runApp(ui::MaterialApp({.home = MyApp()}));
  return true;
}

}  // namespace app
