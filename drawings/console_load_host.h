#pragma once
// A program's console as the host of its loads of drawings files.

#include <string>
#include <string_view>

#include "console/console.h"
#include "drawings/load_host.h"

namespace drawings {

class ConsoleLoadHost final : public LoadHost {
 public:
  explicit ConsoleLoadHost(console::Console& console) : console_(console) {}
  void step_boundary() override { console_.step_boundary(); }
  void short_note(std::string_view text) override { console_.short_note(text); }
  std::string command_name() const override { return console_.command_name(); }

 private:
  console::Console& console_;
};

}  // namespace drawings
