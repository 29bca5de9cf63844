#include "platform/terminal_backend.h"

namespace platform {

// Placeholder until the ncurses backend is in: there is no terminal backend.
std::unique_ptr<Backend> make_terminal_backend(std::string* why) {
  if (why) *why = "this build has no terminal backend; run with RL_KEYS=script";
  return nullptr;
}

}  // namespace platform
