// An app library built with the toolkit, for looking at a toolkit screen
// drawn by the Windows engine (engine_view_demo.exe 0 toolkit-demo-data):
// a dark app bar, a text, an outlined text field and a button that counts.
#include <memory>
#include <string>

#include "platform/engine/app_abi.h"
#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/binding.h"
#include "platform/ui/flex.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/material/scaffold.h"
#include "platform/ui/material/text_field.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace {

class CounterState;

// The widget carries no data; the press count lives in its state, so it survives rebuilds.
class Counter : public ui::StatefulWidget {
 public:
  Counter() : ui::StatefulWidget({}) {}
  std::unique_ptr<ui::StateBase> createState() const override;
};

class CounterState : public ui::State<Counter> {
 public:
  // The label is rebuilt from presses_ on every build.
  ui::WidgetRef build(ui::BuildContext&) override {
    ui::FlexOptions column;
    column.crossAxisAlignment = ui::CrossAxisAlignment::start;
    column.children = {
        ui::Text("Pressed " + std::to_string(presses_) + " times", ui::TextOptions{{}, ui::TextStyle{18.0f}}),
        ui::SizedBox(0, 16),
        ui::SizedBox(320, 64,
                     ui::TextField(ui::TextFieldOptions{.decoration = ui::InputDecoration{.labelText = "Name"}})),
        ui::SizedBox(0, 16),
        ui::ElevatedButton(ui::ButtonOptions{.onPressed = [this] { setState([this] { ++presses_; }); },
                                             .child = ui::Text("Press")}),
    };
    return ui::Padding(ui::EdgeInsets::all(24), ui::Column(column));
  }

 private:
  int presses_ = 0;
};

std::unique_ptr<ui::StateBase> Counter::createState() const { return std::make_unique<CounterState>(); }

}  // namespace

// The argument count and argument array are ignored.
extern "C" __declspec(dllexport) int tmAppEntry(const TmEngineApi* api, int, const char* const*) {
  static ui::Binding* binding = new ui::Binding(api);  // kept for the process, as the toolkit asks
  (void)binding;
  // A dark scheme: white is the primary colour, with black drawn on it, and white text is used on
  // the background and on surfaces.
  ui::ColorScheme scheme;
  scheme.brightness = ui::Brightness::dark;
  scheme.background = ui::Color(0xFF151518);
  scheme.surface = ui::Color(0xFF282B40);
  scheme.secondary = ui::Color(0xFF792E53);
  scheme.primary = ui::Colors::white;
  scheme.onPrimary = ui::Colors::black;
  scheme.onBackground = ui::Colors::white;
  scheme.onSurface = ui::Colors::white;
  // The Scaffold puts the app bar above the counter body; runApp hands the whole tree to the
  // binding created above.
  ui::runApp(ui::MaterialApp(ui::MaterialAppOptions{
      .title = "Engine demo",
      .theme = ui::ThemeData::from(scheme),
      .home = ui::Scaffold(ui::ScaffoldOptions{
          .appBar = ui::AppBar(ui::AppBarOptions{.title = ui::Text("Toolkit on Direct2D")}),
          .body = Counter()})}));
  return 0;
}
