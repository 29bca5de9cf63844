#include "platform/backend.h"

#include "platform/program_end.h"

namespace platform {
namespace {

// Stands in until a program or test installs a backend: delivers nothing,
// never blocks, and ends the run as a script with no events left would.
class QuietBackend : public Backend {
 public:
  void refresh() override {}
  void pump_now() override {}
  void pump_wait() override { throw ScriptExhausted(); }
  bool headless() const override { return true; }
};

std::unique_ptr<Backend>& slot() {
  static std::unique_ptr<Backend> b = std::make_unique<QuietBackend>();
  return b;
}

}  // namespace

Backend& backend() { return *slot(); }

void set_backend(std::unique_ptr<Backend> b) { slot() = b ? std::move(b) : std::make_unique<QuietBackend>(); }

std::unique_ptr<Backend> take_backend() {
  auto b = std::move(slot());
  slot() = std::make_unique<QuietBackend>();
  return b;
}

}  // namespace platform
