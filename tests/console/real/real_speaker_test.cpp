// The real speaker: its square-wave samples, and ALSA itself in the sound
// process, set up by an .asoundrc in a scratch HOME: devices that take the
// samples at once (a file, null), none at all, a slow one, devices that
// take nothing or fail.
//
// The program's time is a clock of the test, which moves only when the
// speaker waits: what the speaker asks of it (each wait, the end of the
// tune) is checked exactly, and the test decides what happens in the
// sound process before the time moves on (the device has taken the whole
// tune, the process has reported). The stall limit is short where a
// device is to be given up.

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/real/sound/alsa_player.h"
#include "console/real/sound/alsa_speaker.h"
#include "testkit/blocked_call.h"
#include "testkit/process_stat.h"
#include "tests/console/real/speaker_fixture.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using namespace speaker_test;  // the fixture, the speaker on the test's clock, and what it saw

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

std::chrono::milliseconds length_of(const std::string& music) {
  TuneState state;
  return std::chrono::ceil<std::chrono::milliseconds>(
      std::chrono::duration<double>(tune_duration(parse_tune(music, state))));
}

// The waits of a tune on the steady clock: each ends at the tune's end at
// the latest (the speaker asks in whole milliseconds, rounded up), and play
// ends once that end has come; nothing is told.
void expect_one_tune_length(const Events& events, std::chrono::milliseconds length) {
  ASSERT_GE(events.size(), 2u);
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(events[i]));
    ASSERT_EQ(events[i].what.rfind("wait ", 0), 0u);
    EXPECT_LE(events[i].at + std::stol(events[i].what.substr(5)), length.count());
  }
  EXPECT_EQ(events.back().what, "end");
  EXPECT_GE(events.back().at, length.count());
}

// Tunes used below: 1.5 s (A, E flat, a rest), 2 s and 0.5 s.
const std::string two_tones = "T120 O2 L4 A E- P4";
const std::string four_quarters = "T120 O2 L4 CDEF";
const std::string one_quarter = "T120 O2 L4 G";
constexpr std::size_t bytes_a_second = 2 * AlsaSpeaker::sample_rate;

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

std::uintmax_t size_of(const std::string& file) {
  std::error_code missing;
  const auto size = std::filesystem::file_size(file, missing);
  return missing ? 0 : size;
}

// A file device takes every sample of each tune, the pitches as written;
// each tune is one wait until its end (nothing else wakes the program) and
// nothing is told.
TEST_F(RealSpeaker, AFileGetsEveryTuneWithItsPitches) {
  const auto file = (dir_ / "tune.raw").string();
  use_device(file_device(file));
  {
    // Every sample may be written at once: this device takes them so.
    SoundTimes times = short_times();
    times.lead = 10s;
    TestSpeaker speaker(times);
    const auto first = speaker.play_held(two_tones, [&] { return size_of(file) >= 3 * bytes_a_second / 2; });
    EXPECT_EQ(first, (Events{{0, wait_of(1500ms)}, {1, wait_of(1499ms)}, {1500, "end"}}));
    const auto second = speaker.play_held(one_quarter, [&] { return size_of(file) >= 2 * bytes_a_second; });
    EXPECT_EQ(second, (Events{{0, wait_of(500ms)}, {1, wait_of(499ms)}, {500, "end"}}));
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // 1.5 s and then 0.5 s, every sample of both.
  EXPECT_EQ(bytes.size(), 2 * bytes_a_second);
  EXPECT_NEAR(frequency_in(samples, 0.05, 0.40), 440.0, 3);
  EXPECT_NEAR(frequency_in(samples, 0.55, 0.90), 311.13, 3);
  EXPECT_EQ(frequency_in(samples, 1.0, 1.5), 0);  // the rest
  EXPECT_NEAR(frequency_in(samples, 1.55, 1.90), 392.0, 3);
}

// Devices that do not pace the samples, and none at all: on the steady
// clock the tune lasts its own length, the speaker waiting once until its
// end (twice where the process reports that there is no device), and
// nothing is told, though a device that takes nothing for 50 ms would be
// given up.
TEST_F(RealSpeaker, ATuneLastsItsLengthOnADeviceThatDoesNotPaceOrOnNone) {
  const struct {
    const char* name;
    std::string device;
    std::size_t waits;
  } cases[] = {
      {"null", "type null", 1},
      {"file over null", file_device((dir_ / "tune.raw").string()), 1},
      {"no such card", "type hw\ncard 99", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    use_device(c.device);
    TestSpeaker speaker;
    const Events events = speaker.play_in_real_time(one_quarter);
    expect_one_tune_length(events, length_of(one_quarter));
    EXPECT_EQ(events.size(), c.waits + 1) << ::testing::PrintToString(events);
  }
}

// Devices that pace, but slower than the sound: one at a quarter of its
// speed, one that takes 256 bytes every 50 ms (a twentieth). Neither is
// given up in the second of the real program's stall limit, since they
// keep taking samples, and neither keeps the program past the tune's end:
// the speaker never asks to wait beyond it, and what the device has not
// taken by then is dropped, so that the next tune is no later.
TEST_F(RealSpeaker, ASlowDeviceNeverKeepsTheProgramPastTheTunesEnd) {
  const struct {
    const char* name;
    std::size_t bytes;
    std::chrono::milliseconds every;
  } cases[] = {
      {"a quarter of the speed", bytes_a_second / 4 / 100, 10ms},
      {"256 bytes every 50 ms", 256, 50ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = use_fifo(Fifo::opened);
    TestSpeaker speaker(real_times());  // before the reader's thread: it starts a process
    std::atomic<bool> reading{true};
    std::thread slow([&] {
      std::vector<char> buffer(c.bytes);
      while (reading) {
        [[maybe_unused]] const ssize_t n = ::read(reader, buffer.data(), buffer.size());
        std::this_thread::sleep_for(c.every);  // the device's own pace
      }
    });
    for (const std::string& music : {four_quarters, one_quarter}) {
      SCOPED_TRACE(music);
      expect_one_tune_length(speaker.play_in_real_time(music), length_of(music));
    }
    reading = false;
    slow.join();
  }
}

// A device that takes nothing (a FIFO that nobody opens, or one that is
// full and never read) or fails (a file on a full disk) is given up once
// the sound process reports it, with one note, told while the tune plays;
// the rest of the tune and the next tune pass in silence, each one wait
// until its end.
TEST_F(RealSpeaker, ADeviceThatTakesNothingOrFailsIsGivenUpOnce) {
  const std::string took_nothing = "note  Sound is off: the sound device took nothing for a second";
  const struct {
    const char* name;
    std::function<void()> set_up;
    std::string note;  // how it begins
  } cases[] = {
      {"a FIFO nobody opens", [&] { use_fifo(Fifo::unopened); }, took_nothing},
      {"a full FIFO", [&] { use_fifo(Fifo::full); }, took_nothing},
      {"a full disk", [&] { use_device(file_device("/dev/full")); }, "note  Sound is off: the sound device failed ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set_up();
    TestSpeaker speaker;
    Events events = speaker.play_held(four_quarters);
    ASSERT_EQ(events.size(), 4u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[1].what.substr(0, c.note.size()), c.note);
    events[1].what = "the note";
    EXPECT_EQ(events, (Events{{0, wait_of(2000ms)}, {1, "the note"}, {1, wait_of(1999ms)}, {2000, "end"}}));
    EXPECT_EQ(speaker.play_held(one_quarter, [] { return true; }),
              (Events{{0, wait_of(500ms)}, {1, wait_of(499ms)}, {500, "end"}}));
  }
}

// A FIFO with room for about one tune: the samples all go in, and the
// device then stalls while it drains them out. It is given up as well, and
// the later tunes pass in silence.
TEST_F(RealSpeaker, ADeviceThatStallsWhileItDrainsIsGivenUp) {
  const std::size_t tune_bytes = bytes_a_second / 2;
  for (const std::size_t room : {tune_bytes - 2000, tune_bytes}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    use_fifo(Fifo::full, room);
    TestSpeaker speaker;
    EXPECT_EQ(speaker.play_held(one_quarter),
              (Events{{0, wait_of(500ms)},
                      {1, "note  Sound is off: the sound device took nothing for a second"},
                      {1, wait_of(499ms)},
                      {500, "end"}}));
    for (int tune = 2; tune <= 3; ++tune) {
      SCOPED_TRACE("tune " + std::to_string(tune));
      EXPECT_EQ(speaker.play_held(one_quarter, [] { return true; }),
                (Events{{0, wait_of(500ms)}, {1, wait_of(499ms)}, {500, "end"}}));
    }
  }
}

// Standard error pointed at a file until the end of the scope.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const std::string& path) : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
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

// The process this one has started (the sound process: these tests start
// no other), or -1 while there is none.
long only_child() {
  long found = -1;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end == '\0' && pid > 0 && testkit::parent_of(static_cast<pid_t>(pid)) == ::getpid()) found = pid;
  }
  ::closedir(proc);
  return found;
}

// The sound process is held up in the device: in the open of a FIFO that
// nobody reads, or a write to a full one.
bool stuck_in_the_device() {
  const long process = only_child();
  if (process < 0) return false;
  return testkit::blocked_in(process, {SYS_openat, SYS_write}, process);
}

// Told to stop (Ctrl-Break, a lost terminal) while the sound process is held
// up in a device that takes nothing, the speaker returns at once, without
// another wait, and nothing is told. The program's standard error stays
// its own throughout, even while the device is still opening: what the
// program writes after the tune must not be lost.
TEST_F(RealSpeaker, StopsAtOnceOnADeviceThatTakesNothing) {
  for (const Fifo kind : {Fifo::unopened, Fifo::full}) {
    SCOPED_TRACE(kind == Fifo::full ? "a full FIFO" : "a FIFO nobody opens");
    use_fifo(kind);
    const std::string errors = (dir_ / "errors").string();
    {
      StandardErrorToFile to_file(errors);
      SoundTimes times = short_times();
      times.stall_limit = std::chrono::hours(1);  // the device must not be given up first
      TestSpeaker speaker(times);
      EXPECT_EQ(speaker.play_stopped(four_quarters, stuck_in_the_device), (Events{{0, wait_of(2000ms)}, {0, "end"}}));
      const std::string after = "written after the tune\n";
      EXPECT_EQ(::write(STDERR_FILENO, after.data(), after.size()), static_cast<ssize_t>(after.size()));
    }
    EXPECT_EQ(dir_.read("errors"), "written after the tune\n");
  }
}

}  // namespace
}  // namespace console
