// Memory that runs out anywhere in a program's body ends the program
// through the fatal error report "Out of memory", with its key wait, and the
// display finished, whatever allocation failed.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "console/program.h"
#include "testkit/allocations/failing_allocations.h"
#include "testkit/test_platform.h"

namespace {

using console::Console;
using testkit::FailingAllocations;
using testkit::Outcome;
using testkit::run_scenario;
using testkit::TestPlatform;

TEST(OutOfMemory, AnyFailedAllocationEndsThroughTheReport) {
  // Refuses every allocation from where a case sets it until the report is
  // over: memory that stays short while the report is printed.
  std::optional<FailingAllocations> memory_gone;
  struct Case {
    const char* what;
    std::function<void()> fail;
  } cases[] = {
      {"std::bad_alloc thrown", [] { throw std::bad_alloc(); }},
      {"a vector beyond its largest size",
       [] {
         std::vector<long> v;
         v.reserve(v.max_size() + 1);
       }},
      {"a string beyond its largest size",
       [] {
         std::string s;
         s.resize(s.max_size() + 1);
       }},
      {"a large table the system refuses",
       [] {
         const FailingAllocations refused(std::size_t{1} << 20);
         std::vector<char> table(std::size_t{1} << 24);
       }},
      {"no memory left at all, through the report",
       [&] {
         memory_gone.emplace(1);
         std::vector<char> line(16);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform test;
    test.keyboard.type("k");
    const Outcome out = run_scenario(test, "TAMBER", [&](Console& console) {
      console.locate(5, 3);
      console.print("working");
      c.fail();
    });
    memory_gone.reset();
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.row(5), "  working");
    EXPECT_EQ(out.row(6), "Out of memory in module TAMBER   at address 1A20:0410");
    EXPECT_EQ(out.row(8), "Hit any key to return to system");
    EXPECT_TRUE(test.keyboard.empty());
    EXPECT_EQ(test.display.finishes, 1);
  }
}

// Without the terminal on both sides there is no key wait.
TEST(OutOfMemory, RedirectedTheReportEndsAtOnce) {
  TestPlatform test;
  test.keyboard.answering_with = &console::line_answers();
  const Outcome out = run_scenario(test, "DORVAN", [](Console&) { throw std::bad_alloc(); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.row(2), "Out of memory in module DORVAN   at address 1A20:0410");
  EXPECT_EQ(out.row(4), "");
}

}  // namespace
