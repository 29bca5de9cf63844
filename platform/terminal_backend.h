// The terminal backend: the shown video page drawn on a real terminal (centred
// on a larger one; on a smaller one a notice of the size needed, while the
// program waits), keys and mouse reports turned into PC keys and the virtual
// mouse driver.
#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// A backend on the controlling terminal, or nullptr (with the reason in
// `why`) when there is none.
std::unique_ptr<Backend> make_terminal_backend(std::string* why = nullptr);

}  // namespace platform
