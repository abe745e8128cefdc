#include "platform/ui/material/future_builder.h"

#include <stdexcept>

#include "platform/ui/render_object.h"

namespace ui {

std::string describeError(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

std::unique_ptr<RenderObject> SubtreeBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderProxyBox>();
}

}  // namespace ui
