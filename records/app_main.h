#pragma once
// The app's entry, called once by the app library's exported entry after the
// toolkit has been attached to the engine, on the UI thread.

namespace app {

// Loads the SQLite library (checked by opening and closing an in-memory
// database), installs the background-worker database factory as the default
// for every database operation, and starts the application shell whose home
// is the records screen. When the SQLite library cannot be loaded it stops
// there: no factory, no screen. True when the screen started.
bool main();

}  // namespace app
