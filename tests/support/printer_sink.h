// A printer port for a test: printer n writes to a file of the sink's own
// temporary directory (RL_LPTn), its status register reading as a chosen
// status (RL_LPTn_STATUS); the settings go when the sink goes.
#pragma once
#include <string>

#include "tests/support/headless.h"

namespace test_support {

class PrinterSink {
 public:
  // `status` -1: the file sink's own "ready"; -2: no sink at all (the port
  // is not there).
  explicit PrinterSink(int status, int n = 1);
  ~PrinterSink();
  PrinterSink(const PrinterSink&) = delete;
  PrinterSink& operator=(const PrinterSink&) = delete;
  // The bytes the port received so far.
  std::string received() const { return dir_.read("lpt.out"); }

 private:
  std::string var(const char* suffix) const;
  int n_;
  TempDir dir_;
};

}  // namespace test_support
