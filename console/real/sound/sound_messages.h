#pragma once
// The messages between the program and its sound process, one a packet of
// a SOCK_SEQPACKET socket. To the process: a tune, as the time its first
// sample is due (nanoseconds of the steady clock, which both processes
// share) and its notes; a tune without notes stops the one under way. From
// the process: a report, as one byte of its kind and then the reason.

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/real/sound/sound_process.h"
#include "console/tune.h"

namespace console::sound_messages {

static_assert(std::is_trivially_copyable_v<Note>);
// The longest report (its reason cut to fit), and the longest tune: a
// longer one is not handed over, and passes in silence.
constexpr std::size_t report_size = 256;
constexpr std::size_t tune_packet_limit = 16384;

inline std::vector<char> tune(const std::vector<Note>& notes, SoundProcess::Clock::time_point start) {
  const std::int64_t due = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
  std::vector<char> packet(sizeof due + notes.size() * sizeof(Note));
  std::memcpy(packet.data(), &due, sizeof due);
  if (!notes.empty()) std::memcpy(packet.data() + sizeof due, notes.data(), notes.size() * sizeof(Note));
  return packet;
}

struct Tune {
  SoundProcess::Clock::time_point start;
  std::vector<Note> notes;
};

inline std::optional<Tune> read_tune(const char* packet, std::size_t size) {
  std::int64_t due = 0;
  if (size < sizeof due || (size - sizeof due) % sizeof(Note) != 0) return std::nullopt;
  std::memcpy(&due, packet, sizeof due);
  Tune tune{SoundProcess::Clock::time_point(std::chrono::nanoseconds(due)),
            std::vector<Note>((size - sizeof due) / sizeof(Note))};
  if (!tune.notes.empty()) std::memcpy(tune.notes.data(), packet + sizeof due, tune.notes.size() * sizeof(Note));
  return tune;
}

inline char kind_byte(SoundReport::Kind kind) {
  switch (kind) {
    case SoundReport::Kind::unavailable: return 'u';
    case SoundReport::Kind::took_nothing: return 's';
    case SoundReport::Kind::failed: break;
  }
  return 'f';
}

inline std::string report(SoundReport::Kind kind, std::string_view reason = {}) {
  return kind_byte(kind) + std::string(reason.substr(0, report_size - 1));
}

inline SoundReport read_report(const char* packet, std::size_t size) {
  SoundReport report;
  const char kind = size > 0 ? packet[0] : 'f';
  report.kind = kind == 'u'   ? SoundReport::Kind::unavailable
                : kind == 's' ? SoundReport::Kind::took_nothing
                              : SoundReport::Kind::failed;
  if (size > 1) report.reason.assign(packet + 1, size - 1);
  return report;
}

}  // namespace console::sound_messages
