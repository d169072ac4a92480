// What a sound device starts ends with the sound: a device (ALSA's file
// plugin with a "|command") whose command starts a process in a session of
// its own (setsid) and one in a process group of its own (setpgrp) leaves
// none of them running, whether the speaker is ended or gives the device
// up because it takes nothing. The program's time is the test's: it stands
// still until the device's command has started (and, where the device is
// to be given up, until the sound process has reported), then the tune's
// length passes at once.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/real/sound/alsa_speaker.h"
#include "console/tune.h"
#include "testkit/process_stat.h"
#include "testkit/scoped_settings.h"
#include "testkit/scratch_directory.h"
#include "testkit/wait_until.h"

namespace console {
namespace {

using testkit::ScopedVariable;
using testkit::ScratchDirectory;
using SteadyClock = std::chrono::steady_clock;

using testkit::wait_until;

// Whether process `pid` is there and no zombie.
bool living(pid_t pid) {
  const char state = testkit::process_state(pid);
  return state != 0 && state != 'Z';
}

TEST(SoundDescendants, NothingTheDeviceStartedOutlivesTheSound) {
  if (::access("/usr/bin/perl", X_OK) != 0) GTEST_SKIP() << "no perl for setpgrp";
  struct Case {
    const char* what;
    bool reads;  // the command takes the samples (else it fills its pipe, and the device stalls)
  };
  for (const Case c : {Case{"the speaker ends", true}, Case{"the device is given up", false}}) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    const std::string pids = (dir / "pids").string();
    const auto command = dir.script("device", "setsid sleep 300 &\necho $! >> " + pids + "\n" +
                                                  "perl -e 'setpgrp(0, 0); sleep 300' &\necho $! >> " + pids + "\n" +
                                                  "echo $$ >> " + pids + ".new && mv " + pids + ".new " + pids +
                                                  ".done\n" + (c.reads ? "cat > /dev/null\n" : "") + "exec sleep 600");
    std::ofstream(dir / ".asoundrc") << "pcm.!default {\ntype file\nslave.pcm \"null\"\nfile \"|" << command.string()
                                     << "\"\nformat \"raw\"\n}\n";
    ScopedVariable home("HOME", dir.path().string());
    ScopedVariable config_home("XDG_CONFIG_HOME", (dir / "config").string());
    ScopedVariable config_path("ALSA_CONFIG_PATH", std::nullopt);

    std::vector<pid_t> started;
    {
      InputWatch watch;
      std::vector<std::string> notes;
      SoundTimes times;
      times.stall_limit = std::chrono::milliseconds(50);
      SteadyClock::time_point now = SteadyClock::now();
      times.now = [&] { return now; };
      AlsaSpeaker speaker(
          watch, [&](std::string_view note) { notes.emplace_back(note); }, times);
      TuneState state;
      bool held = true;
      speaker.play(parse_tune("T240 O2 L4 CDEF", state), [&](std::chrono::milliseconds wait) {
        if (std::exchange(held, false)) {
          EXPECT_TRUE(wait_until([&] {
            return std::filesystem::exists(pids + ".done") &&
                   (c.reads || wait_for_input(-1, std::chrono::milliseconds(0), watch).attention);
          }));
        }
        now += wait;
        return true;
      });
      ASSERT_TRUE(std::filesystem::exists(pids + ".done")) << "the command did not start";
      std::ifstream in(pids);
      for (pid_t pid = 0; in >> pid;) started.push_back(pid);
      ASSERT_EQ(started.size(), 2u);
      if (!c.reads) {
        // The sound process has given the device up and ended by itself.
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], " Sound is off: the sound device took nothing for a second");
        for (const pid_t pid : started) EXPECT_TRUE(wait_until([&] { return !living(pid); })) << pid;
      }
    }
    for (const pid_t pid : started) {
      EXPECT_TRUE(wait_until([&] { return !living(pid); })) << pid << " outlived the sound";
      if (living(pid)) ::kill(pid, SIGKILL);
    }
  }
}

}  // namespace
}  // namespace console
