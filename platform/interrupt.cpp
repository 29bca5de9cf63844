/*
 * Turns the first SIGINT into a flag, which check_interrupt later turns into an exception outside
 * the handler.
 */
#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/program_end.h"

namespace platform {
namespace {

volatile std::sig_atomic_t interrupt_flag = 0;

void on_sigint(int) {
  if (interrupt_flag) _exit(kExitInterrupted);  // a second Ctrl-C: out at once
  interrupt_flag = 1;
}

}  // namespace

void catch_interrupts() {
  struct sigaction sa {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  interrupt_flag = 0;
}

void check_interrupt() {
  if (interrupt_flag) {
    // Cleared before the throw, so a later Ctrl-C counts as a first one.
    interrupt_flag = 0;
    throw Interrupted();
  }
}

}  // namespace platform
