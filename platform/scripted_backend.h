// The scripted backend of headless runs and tests: it shows nothing, runs on
// the virtual clock, has a mouse, and hands over the events of a key script
// only where the program waits for input (pump_wait). Busy work (poll_key)
// and timed pauses get only events marked {NOW} at the head of the script.
// When the program waits and the script is empty, the run ends with
// ScriptExhausted (status 3).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/key_script.h"

namespace platform {

class ScriptedBackend : public Backend {
 public:
  // Installs the mouse and makes the clock virtual.
  explicit ScriptedBackend(std::vector<ScriptEvent> events);

  // From script text or a script file (UTF-8); BadScript when it cannot be
  // read or has an unknown token.
  static std::unique_ptr<ScriptedBackend> from_text(std::string_view utf8);
  static std::unique_ptr<ScriptedBackend> from_file(const std::string& path);

  void refresh() override {}
  void pump_now() override;
  void pump_wait() override;
  bool headless() const override { return true; }

  // Events not yet handed over.
  size_t remaining() const { return events_.size() - next_; }

 private:
  void deliver(const ScriptEvent& e);

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

}  // namespace platform
