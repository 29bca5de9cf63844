/*
 * Points a printer port at a temporary file through environment variables, which last as long as
 * the object.
 */
#include "tests/support/printer_sink.h"

#include <stdlib.h>

#include <string>

namespace test_support {

PrinterSink::PrinterSink(int status, int n) : n_(n) {
  // -2 sets neither variable, -1 only the file, and 0 or more the status as well.
  if (status != -2) setenv(var("").c_str(), dir_.file("lpt.out").c_str(), 1);
  if (status >= 0) setenv(var("_STATUS").c_str(), std::to_string(status).c_str(), 1);
}

PrinterSink::~PrinterSink() {
  unsetenv(var("").c_str());
  unsetenv(var("_STATUS").c_str());
}

std::string PrinterSink::var(const char* suffix) const { return "RL_LPT" + std::to_string(n_) + suffix; }

}  // namespace test_support
