#include "console/real/plain/plain_display.h"

#include <cerrno>
#include <cstdio>

#include "console/console.h"
#include "console/real/io/locale_info.h"
#include "console/real/plain/output_writer.h"
#include "console/real/process/signals.h"

namespace console {

namespace {

GlyphBytes bytes_of(const GlyphTable& glyphs) {
  GlyphBytes bytes;
  for (int glyph = 0; glyph < 256; ++glyph) {
    const GlyphForm& form = glyphs[static_cast<std::uint8_t>(glyph)];
    bytes[static_cast<std::size_t>(glyph)].assign(form.text, form.length);
  }
  return bytes;
}

}  // namespace

PlainDisplay::PlainDisplay(std::string command, int out, int questions, bool echoed)
    : command_(std::move(command)),
      out_(out),
      questions_(questions),
      echoed_(echoed),
      glyphs_(locale_is_utf8()),
      transcript_([this](std::string_view text) { write(text); }, bytes_of(glyphs_)) {}

// Once the output has failed nothing more is written, and every later write
// ends the program again (until its end).
void PlainDisplay::write(std::string_view text) {
  if (failed_status_ == 0) {
    if (questions_ >= 0) keep_for_question(text);
    const int error = write_all(out_, text);
    if (error == 0) return;
    if (error == EINTR) {
      // A termination signal while the output takes nothing: the signal's
      // status ends the program.
      failed_status_ = 128 + termination_signal();
    } else if (error == EPIPE) {
      failed_status_ = closed_output_status;
    } else {
      report_write_error(command_, error);
      failed_status_ = write_error_status;
    }
  }
  if (!finished_) throw ProgramEnd{failed_status_};
}

// What was printed comes before the note. A failure to write it is kept for
// the next write (and the end), so that the note itself still goes out.
void PlainDisplay::deliver_before_note() {
  try {
    transcript_.deliver();
  } catch (const ProgramEnd&) {
  }
}

void PlainDisplay::keep_for_question(std::string_view text) {
  for (;;) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) {
      incomplete_ += text;
      return;
    }
    incomplete_.append(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
    if (skip_line_) {
      skip_line_ = false;
    } else if (count_ < question_rows) {
      since_answer_[(first_ + count_++) % question_rows].swap(incomplete_);
    } else {
      since_answer_[first_].swap(incomplete_);
      first_ = (first_ + 1) % question_rows;
    }
    incomplete_.clear();
  }
}

void PlainDisplay::show_question() {
  std::string question;
  for (std::size_t i = 0; i < count_; ++i) question += since_answer_[(first_ + i) % question_rows];
  const std::string_view begun = transcript_.begun();
  question += begun;
  count_ = 0;
  skip_line_ = !begun.empty();
  if (!question.empty()) write_all(questions_, question);
}

void PlainDisplay::awaiting_answer() {
  if (questions_ >= 0) {
    transcript_.deliver();
    show_question();
  } else {
    transcript_.show_begun(echoed_);
    transcript_.deliver();
  }
}

void PlainDisplay::short_note(std::string_view message) {
  deliver_before_note();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void PlainDisplay::after_end(std::string_view message) { short_note(message); }

void PlainDisplay::lasting_note(std::string_view message) {
  if (!message.empty()) short_note(message);
}

// Another program (the command interpreter) writes to the same output:
// what was printed before comes first. It reads the answers from now on, so
// a question waiting there is shown as for an answer.
void PlainDisplay::suspend() {
  transcript_.deliver();
  if (questions_ >= 0) show_question();
  transcript_.flush();
}

void PlainDisplay::finish(const Screen&) {
  if (finished_) return;
  finished_ = true;
  transcript_.flush();
}

void PlainDisplay::restore() { finish(Screen{}); }

}  // namespace console
