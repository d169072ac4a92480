#pragma once
// The real speaker on a device of the test's choosing, on the test's clock:
// a scratch HOME whose .asoundrc names the device, and a speaker whose time
// moves only when the test lets it.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/real/io/input_wait.h"
#include "console/real/sound/alsa_speaker.h"
#include "console/tune.h"
#include "testkit/scoped_settings.h"
#include "testkit/scratch_directory.h"
#include "testkit/wait_until.h"

namespace console::speaker_test {

using namespace std::chrono_literals;
using testkit::ScopedVariable;
using testkit::ScratchDirectory;
using testkit::wait_until;
using SteadyClock = std::chrono::steady_clock;

// What happened while a tune played, in the order it happened, each at
// the program's time from the tune's start in milliseconds: the waits the
// speaker asked for, the notes it told, and the end of play.
struct Event {
  long at;
  std::string what;
  bool operator==(const Event&) const = default;
};
using Events = std::vector<Event>;
inline std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.at << " ms: " << e.what; }
inline std::string wait_of(std::chrono::milliseconds ms) { return "wait " + std::to_string(ms.count()) + " ms"; }

// A scratch HOME whose .asoundrc makes a device ALSA's default PCM; each
// speaker's sound process reads it afresh.
class RealSpeaker : public ::testing::Test {
 protected:
  RealSpeaker()
      : home_("HOME", dir_.path().string()),
        config_home_("XDG_CONFIG_HOME", (dir_ / "config").string()),
        config_path_("ALSA_CONFIG_PATH", std::nullopt) {}
  ~RealSpeaker() override {
    for (Opened& fifo : fifos_) let_go(fifo);
  }

  void use_device(const std::string& device) {
    std::ofstream(dir_ / ".asoundrc") << "pcm.!default {\n" << device << "\n}\n";
  }
  static std::string file_device(const std::string& path) {
    return "type file\nslave.pcm \"null\"\nfile \"" + path + "\"\nformat \"raw\"";
  }

  // A new FIFO as the file of the device; returns the reader's descriptor,
  // which the fixture closes (-1 for none).
  enum class Fifo { unopened, full, opened };
  //   unopened  nobody has it open
  //   full      a reader that never reads holds it open, and it is full
  //             but for `room` bytes
  //   opened    a reader holds it open, nothing in it yet
  int use_fifo(Fifo kind, std::size_t room = 0) {
    Opened fifo{(dir_ / ("fifo" + std::to_string(fifos_.size()))).string(), -1};
    EXPECT_EQ(::mkfifo(fifo.path.c_str(), 0600), 0);
    if (kind != Fifo::unopened) {
      fifo.reader = ::open(fifo.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      EXPECT_GE(fifo.reader, 0);
    }
    if (kind == Fifo::full) {
      const int writer = ::open(fifo.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      EXPECT_GE(writer, 0);
      const std::vector<char> zeros(4096, 0);
      while (::write(writer, zeros.data(), zeros.size()) > 0) {
      }
      ::close(writer);
      std::vector<char> taken(room);
      for (std::size_t got = 0; got < room;) {
        const ssize_t n = ::read(fifo.reader, taken.data() + got, room - got);
        EXPECT_GT(n, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
    }
    fifos_.push_back(fifo);
    use_device(file_device(fifo.path));
    return fifo.reader;
  }

  ScratchDirectory dir_;

 private:
  struct Opened {
    std::string path;
    int reader;
  };

  // After the test: a sound process still stuck on the FIFO comes free,
  // closes its device and ends; the FIFO is read until it has.
  static void let_go(Opened& fifo) {
    if (fifo.reader < 0) fifo.reader = ::open(fifo.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo.reader < 0) return;
    std::vector<char> buffer(65536);
    wait_until([&] {
      pollfd ready{fifo.reader, POLLIN, 0};
      ::poll(&ready, 1, 100);
      return ::read(fifo.reader, buffer.data(), buffer.size()) == 0;  // no writer left
    });
    ::close(fifo.reader);
  }

  ScopedVariable home_, config_home_, config_path_;
  // A FIFO whose reader went; ignored until the FIFOs are let go (members
  // end after the destructor's body).
  testkit::IgnoreBrokenPipes broken_pipes_;
  std::vector<Opened> fifos_;
};

// The times of the tests: a device is given up after 50 ms without taking
// anything, and the end waits little for the sound process.
inline SoundTimes short_times() {
  SoundTimes times;
  times.stall_limit = 50ms;
  times.end_grace = 10ms;
  return times;
}
// The real program's stall limit and lead, where a device that takes its
// samples slowly must be seen to take them.
inline SoundTimes real_times() { return SoundTimes{}; }

// A speaker beside a keyboard that never has a key, on the test's clock.
struct TestSpeaker {
  explicit TestSpeaker(SoundTimes times = short_times())
      : speaker(
            watch, [this](std::string_view note) { record(std::string("note ") + std::string(note)); },
            with_clock(std::move(times))) {}

  // The tune of `music`. The program's time stands still until `first`
  // holds (looked at in real time, within the limit of a hung test), or
  // until the sound process reports when `first` is none; then it moves on
  // by a millisecond, and from there at once by every wait the speaker asks.
  Events play_held(const std::string& music, const std::function<bool()>& first = {}) {
    bool held = true;
    return play(music, [&](std::chrono::milliseconds wait) {
      if (held) {
        held = false;
        EXPECT_TRUE(wait_until(first ? first : [this] { return reported(); }));
        now += 1ms;
      } else {
        now += wait;
      }
      return true;
    });
  }
  // The tune on the steady clock: each wait lasts as long as asked, or
  // until the sound process reports.
  Events play_in_real_time(const std::string& music) {
    now = SteadyClock::now();
    return play(music, [&](std::chrono::milliseconds wait) {
      wait_for_input(-1, wait, watch);
      now = SteadyClock::now();
      return true;
    });
  }
  // The tune, told to stop at the first wait once `when` holds.
  Events play_stopped(const std::string& music, const std::function<bool()>& when) {
    return play(music, [&](std::chrono::milliseconds) {
      EXPECT_TRUE(wait_until(when));
      return false;
    });
  }

  // Whether the sound process has reported (or ended) while a tune plays.
  bool reported() const { return wait_for_input(-1, 0ms, watch).attention; }

  InputWatch watch;
  SteadyClock::time_point now = SteadyClock::now();
  SteadyClock::time_point start;
  Events events;
  AlsaSpeaker speaker;

 private:
  SoundTimes with_clock(SoundTimes times) {
    times.now = [this] { return now; };
    return times;
  }
  void record(std::string what) {
    events.push_back({static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count()),
                      std::move(what)});
  }
  Events play(const std::string& music, const std::function<bool(std::chrono::milliseconds)>& listen) {
    TuneState state;
    const std::vector<Note> notes = parse_tune(music, state);
    start = now;
    events.clear();
    speaker.play(notes, [&](std::chrono::milliseconds wait) {
      record(wait_of(wait));
      return listen(wait);
    });
    record("end");
    return events;
  }
};

}  // namespace console::speaker_test
