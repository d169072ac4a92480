// The real speaker: its square-wave samples, and ALSA itself in the sound
// process, set up by an .asoundrc in a scratch HOME: devices that take the
// samples at once (a file, null), none at all, a slow one, devices that
// take nothing or fail, and devices that start a command of their own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/real/sound/alsa_player.h"
#include "console/real/sound/alsa_speaker.h"
#include "tests/console/real/real_test_support.h"

namespace console {
namespace {

using testing_real::ScopedVariable;
using testing_real::ScratchDirectory;
using SteadyClock = std::chrono::steady_clock;

TEST(SquareWave, SamplesLastAsLongAsTheTuneAndStaySoft) {
  constexpr unsigned rate = 48000;
  const std::vector<Note> notes = {
      {440.0, 0.4375, 0.5},  // tone, then its silent eighth
      {0.0, 0.0, 0.25},      // rest
      {196.0, 0.21875, 0.25},
  };
  const auto samples = square_wave_samples(notes, rate);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(1.0 * rate));

  auto peak = [&](double from, double to) {
    int most = 0;
    for (auto i = static_cast<std::size_t>(from * rate); i < static_cast<std::size_t>(to * rate); ++i) {
      most = std::max(most, std::abs(int{samples[i]}));
    }
    return most;
  };
  const int soft = static_cast<int>(0.2 * 32767 + 1);
  EXPECT_GT(peak(0.0, 0.4375), soft - 2);
  EXPECT_LE(peak(0.0, 0.4375), soft);
  EXPECT_EQ(peak(0.4375, 0.75), 0);  // the silent part and the rest
  EXPECT_GT(peak(0.75, 0.96875), soft - 2);
  EXPECT_EQ(peak(0.96875, 1.0), 0);
  // Faded in and out: no jump at the edges of a tone.
  EXPECT_LT(std::abs(int{samples[0]}), soft / 10);
  EXPECT_LT(std::abs(int{samples[static_cast<std::size_t>(0.4375 * rate) - 1]}), soft / 10);
}

double seconds_since(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The notes a speaker tells, and when (seconds from the listener's making).
struct Listener {
  SteadyClock::time_point start = SteadyClock::now();
  std::vector<std::string> notes;
  std::vector<double> at;
  std::function<void(std::string_view)> tell() {
    return [this](std::string_view note) {
      notes.emplace_back(note);
      at.push_back(seconds_since(start));
    };
  }
};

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

  // After the test: a speaker's thread still stuck on the FIFO comes free,
  // closes its device and ends; the FIFO is read until it has.
  static void let_go(Opened& fifo) {
    if (fifo.reader < 0) fifo.reader = ::open(fifo.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo.reader < 0) return;
    const auto limit = SteadyClock::now() + std::chrono::seconds(3);
    std::vector<char> buffer(65536);
    while (SteadyClock::now() < limit) {
      pollfd ready{fifo.reader, POLLIN, 0};
      ::poll(&ready, 1, 100);
      if (::read(fifo.reader, buffer.data(), buffer.size()) == 0) break;  // no writer left
    }
    ::close(fifo.reader);
  }

  ScopedVariable home_, config_home_, config_path_;
  // A FIFO whose reader went; ignored until the FIFOs are let go (members
  // end after the destructor's body).
  testing_real::IgnoreBrokenPipes broken_pipes_;
  std::vector<Opened> fifos_;
};

// A speaker beside a keyboard that never has a key: each listen waits as
// long as the speaker asks, or until the sound process reports.
struct TestSpeaker {
  explicit TestSpeaker(Listener& listener) : speaker(watch, listener.tell()) {}

  // Plays `music`, stopped after `stop_after` seconds if given; the seconds
  // it took.
  double play(const std::string& music, std::optional<double> stop_after = std::nullopt) {
    TuneState state;
    const std::vector<Note> notes = parse_tune(music, state);
    const auto start = SteadyClock::now();
    const auto stop_at = start + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(stop_after.value_or(1e6)));
    latest_wait_end = start;
    speaker.play(notes, [&](std::chrono::milliseconds wait) {
      const auto now = SteadyClock::now();
      latest_wait_end = std::max(latest_wait_end, now + wait);
      if (now >= stop_at) return false;
      wait_for_input(-1, std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(stop_at - now)), watch);
      return SteadyClock::now() < stop_at;
    });
    return seconds_since(start);
  }
  // The last end of a wait the speaker asked for in the last tune, in
  // seconds from the tune's start (measured a little before the speaker's).
  double last_wait_end(SteadyClock::time_point start) const {
    return std::chrono::duration<double>(latest_wait_end - start).count();
  }

  InputWatch watch;
  AlsaSpeaker speaker;
  SteadyClock::time_point latest_wait_end;
};

double length_of(const std::string& music) {
  TuneState state;
  return tune_duration(parse_tune(music, state));
}

// Tunes used below: 1.5 s (A, E flat, a rest), 1 s, 2 s and 0.5 s.
const std::string two_tones = "T120 O2 L4 A E- P4";
const std::string one_second = "T240 O2 L4 CDEF";
const std::string four_quarters = "T120 O2 L4 CDEF";
const std::string one_quarter = "T120 O2 L4 G";

// The frequency of the square wave in samples [from, to) seconds, from its
// changes of sign.
double frequency_in(const std::vector<std::int16_t>& samples, double from, double to) {
  const auto rate = AlsaSpeaker::sample_rate;
  const auto first = static_cast<std::size_t>(from * rate);
  const auto last = static_cast<std::size_t>(to * rate);
  int changes = 0;
  for (std::size_t i = first + 1; i < last && i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
  }
  return changes / 2.0 / (to - from);
}

TEST_F(RealSpeaker, AFileGetsEveryTuneWithItsPitchesAndTheTunesKeepTheirLength) {
  const auto file = (dir_ / "tune.raw").string();
  use_device(file_device(file));
  Listener listener;
  {
    TestSpeaker speaker(listener);
    EXPECT_GE(speaker.play(two_tones), length_of(two_tones) - 0.05);
    EXPECT_GE(speaker.play(one_quarter), length_of(one_quarter) - 0.05);
  }
  EXPECT_TRUE(listener.notes.empty());

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // 1.5 s and then 0.5 s, every sample of both.
  EXPECT_EQ(bytes.size(), 2u * AlsaSpeaker::sample_rate * 2);
  EXPECT_NEAR(frequency_in(samples, 0.05, 0.40), 440.0, 3);
  EXPECT_NEAR(frequency_in(samples, 0.55, 0.90), 311.13, 3);
  EXPECT_EQ(frequency_in(samples, 1.0, 1.5), 0);  // the rest
  EXPECT_NEAR(frequency_in(samples, 1.55, 1.90), 392.0, 3);
}

// Devices that do not pace the samples, and none at all: the tune still
// lasts its own length, a little more at most, and nothing is told.
TEST_F(RealSpeaker, ATuneLastsItsLengthOnADeviceThatDoesNotPaceOrOnNone) {
  const struct {
    const char* name;
    std::string device;
  } cases[] = {
      {"null", "type null"},
      {"file over null", file_device((dir_ / "tune.raw").string())},
      {"no such card", "type hw\ncard 99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    use_device(c.device);
    Listener listener;
    TestSpeaker speaker(listener);
    const double took = speaker.play(one_second);
    EXPECT_GE(took, length_of(one_second) - 0.05);
    EXPECT_LE(took, length_of(one_second) + 3);
    EXPECT_TRUE(listener.notes.empty());
  }
}

// Devices that pace, but slower than the sound: one at a quarter of its
// speed, one that takes 256 bytes every 50 ms (a twentieth). Neither is
// given up, since they keep taking samples, and neither keeps the program
// past the tune's end: the speaker never asks to wait beyond it, and what
// the device has not taken by then is dropped.
TEST_F(RealSpeaker, ASlowDeviceNeverKeepsTheProgramPastTheTunesEnd) {
  const struct {
    const char* name;
    std::size_t bytes;
    std::chrono::milliseconds every;
  } cases[] = {
      {"a quarter of the speed", AlsaSpeaker::sample_rate * 2 / 4 / 100, std::chrono::milliseconds(10)},
      {"256 bytes every 50 ms", 256, std::chrono::milliseconds(50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = use_fifo(Fifo::opened);
    Listener listener;
    TestSpeaker speaker(listener);  // before the reader's thread: it starts a process
    std::atomic<bool> reading{true};
    std::thread slow([&] {
      std::vector<char> buffer(c.bytes);
      while (reading) {
        [[maybe_unused]] const ssize_t n = ::read(reader, buffer.data(), buffer.size());
        std::this_thread::sleep_for(c.every);
      }
    });
    for (const std::string& music : {four_quarters, one_quarter}) {
      const auto start = SteadyClock::now();
      const double took = speaker.play(music);
      EXPECT_GE(took, length_of(music) - 0.05);
      EXPECT_LE(speaker.last_wait_end(start), length_of(music) + 0.05);
    }
    reading = false;
    slow.join();
    EXPECT_TRUE(listener.notes.empty());
  }
}

// A device that takes nothing for a second (a FIFO that nobody opens, or
// one that is full and never read) or fails (a file on a full disk) is
// given up and told once; the rest of the tune and the next tune pass in
// silence, each in its own length.
TEST_F(RealSpeaker, ADeviceThatTakesNothingOrFailsIsGivenUpOnce) {
  const std::string took_nothing = "Sound is off: the sound device took nothing for a second";
  const struct {
    const char* name;
    std::function<void()> set_up;
    std::string note;  // how it begins
  } cases[] = {
      {"a FIFO nobody opens", [&] { use_fifo(Fifo::unopened); }, took_nothing},
      {"a full FIFO", [&] { use_fifo(Fifo::full); }, took_nothing},
      {"a full disk", [&] { use_device(file_device("/dev/full")); },
       "Sound is off: the sound device failed ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set_up();
    Listener listener;
    TestSpeaker speaker(listener);
    const double took = speaker.play(four_quarters);
    EXPECT_GE(took, length_of(four_quarters) - 0.05);
    EXPECT_LE(took, length_of(four_quarters) + 1);
    ASSERT_EQ(listener.notes.size(), 1u);
    EXPECT_EQ(listener.notes[0].substr(0, c.note.size()), c.note);
    EXPECT_LE(listener.at[0], 2.0);  // given up within about a second

    const double next = speaker.play(one_quarter);
    EXPECT_GE(next, length_of(one_quarter) - 0.05);
    EXPECT_LE(next, length_of(one_quarter) + 0.5);
    EXPECT_EQ(listener.notes.size(), 1u);
  }
}

// A FIFO with room for about one tune: the samples all go in, and the
// device then stalls while it drains them out. It is given up as well, and
// the later tunes keep their length.
TEST_F(RealSpeaker, ADeviceThatStallsWhileItDrainsIsGivenUp) {
  const std::size_t tune_bytes = 2 * AlsaSpeaker::sample_rate * length_of(one_quarter);
  for (const std::size_t room : {tune_bytes - 2000, tune_bytes}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    use_fifo(Fifo::full, room);
    Listener listener;
    TestSpeaker speaker(listener);
    speaker.play(one_quarter);
    for (int tune = 2; tune <= 3; ++tune) {
      SCOPED_TRACE("tune " + std::to_string(tune));
      const double took = speaker.play(one_quarter);
      EXPECT_GE(took, length_of(one_quarter) - 0.05);
      EXPECT_LE(took, length_of(one_quarter) + 0.3);
    }
    ASSERT_EQ(listener.notes.size(), 1u);
    EXPECT_EQ(listener.notes[0], "Sound is off: the sound device took nothing for a second");
  }
}

// Standard error pointed at a file until the end of the scope.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const std::string& path)
      : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~StandardErrorToFile() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  StandardErrorToFile(const StandardErrorToFile&) = delete;
  StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

 private:
  int saved_;
};

// Told to stop (Ctrl-Break, a lost terminal), the speaker returns at once,
// even while the device takes nothing, and nothing is told. The program's
// standard error stays its own throughout, even while the device is still
// opening: what the program writes after the tune must not be lost.
TEST_F(RealSpeaker, StopsAtOnceOnADeviceThatTakesNothing) {
  for (const Fifo kind : {Fifo::unopened, Fifo::full}) {
    SCOPED_TRACE(kind == Fifo::full ? "a full FIFO" : "a FIFO nobody opens");
    use_fifo(kind);
    const std::string errors = (dir_ / "errors").string();
    {
      StandardErrorToFile to_file(errors);
      Listener listener;
      TestSpeaker speaker(listener);
      const double took = speaker.play(four_quarters, 0.3);
      EXPECT_LT(took, 0.8);
      EXPECT_TRUE(listener.notes.empty());
      const std::string after = "written after the tune\n";
      EXPECT_EQ(::write(STDERR_FILENO, after.data(), after.size()),
                static_cast<ssize_t>(after.size()));
    }
    EXPECT_EQ(dir_.read("errors"), "written after the tune\n");
  }
}

}  // namespace
}  // namespace console
