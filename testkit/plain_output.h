#pragma once
// The output of plain mode on the test platform: what a transcript writes,
// piece by piece (whole lines, unless a begun line is shown), without
// blocks, glyphs as UTF-8.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "console/transcript.h"
#include "testkit/test_platform.h"

namespace testkit {

class PlainOutput {
 public:
  // With a limit, the output closes once that many pieces were written, as
  // a pipe into `head` does: the next write ends the program with the
  // status of a closed output (141).
  explicit PlainOutput(std::size_t limit = std::numeric_limits<std::size_t>::max());
  PlainOutput(const PlainOutput&) = delete;
  PlainOutput& operator=(const PlainOutput&) = delete;

  // Puts the platform in plain mode with this output.
  void attach(TestPlatform& test);

  std::vector<std::string> lines;
  console::Transcript transcript;

 private:
  std::size_t limit_;
};

}  // namespace testkit
