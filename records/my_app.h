#pragma once
// The records screen: the app's root screen, which lists, adds and changes the
// records of table `data` in the SQLite file the user chooses.

#include <memory>

#include "platform/ui/widget.h"

namespace app {

class MyApp : public ui::StatefulWidget {
 public:
  std::unique_ptr<ui::StateBase> createState() const override;
};

}  // namespace app
