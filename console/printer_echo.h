#pragma once
// Printer echo (Ctrl-P): while it is on, what the screen prints goes to the
// printer too, every character in UTF-8 and every line end as "\n", and the
// printer is handed what it takes at each line end. It is an observer of the
// screen, so every way of printing is echoed alike; only a line typed at a
// prompt is echoed once it is entered, not as it is edited. Its notes
// (" Printer echo is off: ...", " The print job failed: ...") start with a
// blank, as the programs' own notes (" SYSTEM COMPLETE: ...") do.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/platform.h"
#include "console/screen.h"

namespace console {

class PrinterEcho final : public ScreenObserver {
 public:
  // How far the printer may fall behind (bytes of echo it has not taken)
  // before the program waits for it.
  static constexpr std::size_t backlog_limit = std::size_t{1} << 20;

  // A printer further behind than the limit sets `look_due`, so that the
  // next step boundary looks (and waits for it) at once.
  PrinterEcho(Screen& screen, Printer& printer, Display& display, std::atomic<bool>& look_due)
      : screen_(screen), printer_(printer), display_(display), look_due_(look_due) {}
  // Ends a job under way; how it ended is told when the program ends.
  ~PrinterEcho() override;
  PrinterEcho(const PrinterEcho&) = delete;
  PrinterEcho& operator=(const PrinterEcho&) = delete;

  bool on() const { return on_; }
  // Off: starts a print job and the echo (a short note says why when no
  // printer can be started). On: ends both, the job finishing in the
  // background.
  void toggle();
  // Hands the printer what it takes now, without waiting; a printer that
  // has failed switches the echo off, and a short note says why. Also with
  // the echo off: a job closed earlier that has failed since is told by a
  // short note.
  void flush();
  // Bytes of the echo the printer has not taken yet.
  std::size_t backlog() const { return printer_.backlog(); }
  // On, and further behind than the limit.
  bool behind() const { return on_ && printer_.backlog() > backlog_limit; }

  // A line typed at a prompt, with its line end, once it is entered (its
  // editing on the screen is not echoed: see Muted).
  void entered_line(std::string_view text);

  // While one lives, what the screen prints is not echoed.
  class Muted {
   public:
    explicit Muted(PrinterEcho& echo) : echo_(echo) { ++echo_.muted_; }
    ~Muted() { --echo_.muted_; }
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;

   private:
    PrinterEcho& echo_;
  };

  void glyph_written(int row, int column, std::uint8_t glyph) override;
  void line_ended() override;
  void cleared() override {}

 private:
  void write(std::string_view text);
  void end_line();
  void switch_off();

  Screen& screen_;
  Printer& printer_;
  Display& display_;
  std::atomic<bool>& look_due_;
  bool on_ = false;
  int muted_ = 0;
};

}  // namespace console
