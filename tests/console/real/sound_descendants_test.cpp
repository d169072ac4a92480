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

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/real/sound/alsa_speaker.h"
#include "testkit/process_stat.h"
#include "testkit/wait_until.h"
#include "tests/console/real/speaker_fixture.h"

namespace console {
namespace {

using namespace speaker_test;  // the scratch HOME of the device, the speaker on the test's clock
using testkit::wait_until;

// Whether process `pid` is there and no zombie.
bool living(pid_t pid) {
  const char state = testkit::process_state(pid);
  return state != 0 && state != 'Z';
}

class SoundDescendants : public RealSpeaker {};

TEST_F(SoundDescendants, NothingTheDeviceStartedOutlivesTheSound) {
  if (::access("/usr/bin/perl", X_OK) != 0) GTEST_SKIP() << "no perl for setpgrp";
  struct Case {
    const char* what;
    bool reads;  // the command takes the samples (else it fills its pipe, and the device stalls)
  };
  for (const Case c : {Case{"the speaker ends", true}, Case{"the device is given up", false}}) {
    SCOPED_TRACE(c.what);
    const std::string pids = (dir_ / (c.reads ? "pids-of-a-reader" : "pids-of-no-reader")).string();
    const auto command = dir_.script(c.reads ? "reading-device" : "stalled-device",
                                     "setsid sleep 300 &\necho $! >> " + pids + "\n" +
                                         "perl -e 'setpgrp(0, 0); sleep 300' &\necho $! >> " + pids + "\n" +
                                         "echo $$ >> " + pids + ".new && mv " + pids + ".new " + pids + ".done\n" +
                                         (c.reads ? "cat > /dev/null\n" : "") + "exec sleep 600");
    use_device(file_device("|" + command.string()));

    std::vector<pid_t> started;
    {
      SoundTimes times;
      times.stall_limit = 50ms;
      TestSpeaker speaker(times);
      const Events events = speaker.play_held("T240 O2 L4 CDEF", [&] {
        return std::filesystem::exists(pids + ".done") && (c.reads || speaker.reported());
      });
      ASSERT_TRUE(std::filesystem::exists(pids + ".done")) << "the command did not start";
      std::ifstream in(pids);
      for (pid_t pid = 0; in >> pid;) started.push_back(pid);
      ASSERT_EQ(started.size(), 2u);
      if (!c.reads) {
        // The sound process has given the device up and ended by itself.
        std::vector<std::string> notes;
        for (const Event& e : events) {
          if (e.what.rfind("note ", 0) == 0) notes.push_back(e.what.substr(5));
        }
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
