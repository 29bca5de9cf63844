/*
 * Keeps one callback and runs it on request; with none installed, before_wait does nothing.
 */
#include "platform/idle.h"

namespace platform {
namespace {

void (*g_action)() = nullptr;

}  // namespace

void set_before_wait(void (*action)()) { g_action = action; }

void (*before_wait_action())() { return g_action; }

void before_wait() {
  if (g_action) g_action();
}

}  // namespace platform
