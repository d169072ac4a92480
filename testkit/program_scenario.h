#pragma once
// A program on the test platform, run from a temporary working directory
// of its own (removed afterwards): what the scenario tests of each program
// start from.

#include <functional>
#include <string>
#include <utility>

#include "console/console.h"
#include "testkit/test_platform.h"
#include "testkit/working_directory.h"

namespace testkit {

class ProgramScenario {
 public:
  ProgramScenario(std::string name, std::function<void(console::Console&)> body)
      : name_(std::move(name)), body_(std::move(body)) {}

  // The program run on the scenario's platform, or on another one.
  Outcome run() { return run(test); }
  Outcome run(TestPlatform& platform) const { return run_scenario(platform, name_, body_); }

  TemporaryWorkingDirectory directory;
  TestPlatform test;

 private:
  std::string name_;
  std::function<void(console::Console&)> body_;
};

}  // namespace testkit
