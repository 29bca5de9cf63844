// One piece of a program's work run on a key script, timed: the benchmarks'
// way to answer a program's questions without a keyboard.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/program_end.h"
#include "platform/program_main.h"
#include "platform/scripted_backend.h"

namespace bench_script {

struct Timed {
  double seconds = 0;
  int status = 0;    // 0, or the exit status when the piece did not return
  size_t given = 0;  // events of the key script
  size_t left = 0;   // events of the key script not used
};

// Runs the piece and times it; a piece that ends the program instead of
// returning gives its exit status.
inline Timed timed(const std::function<void()>& piece) {
  Timed t;
  const auto t0 = std::chrono::steady_clock::now();
  try {
    piece();
  } catch (const platform::ProgramExit& e) {
    t.status = e.status();
  }
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return t;
}

// Runs the piece with its answers as a key script; when the piece ends the
// program instead of returning, prints the screen that shows why.
inline Timed run(const std::function<void()>& piece, const std::string& answers) {
  auto script = platform::ScriptedBackend::from_text(answers);
  const size_t given = script->remaining();
  platform::set_backend(std::move(script));
  Timed t = timed(piece);
  t.given = given;
  if (t.status != 0) std::printf("%s\n", platform::screen_dump().c_str());
  t.left = dynamic_cast<platform::ScriptedBackend&>(platform::backend()).remaining();
  platform::set_backend(nullptr);
  return t;
}

}  // namespace bench_script
