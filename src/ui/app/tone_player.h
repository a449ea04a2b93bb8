#pragma once
// The pass and fail tones' player lives in a module of its own beside the
// executable, opened when the first tone plays: the audio libraries it
// needs (Qt Multimedia and what it brings) then cost nothing at start-up.
#include <cstdint>

namespace quenlet {

class TonePlayer {
 public:
  enum class Outcome {
    Played,    // the audio output took the tone
    NoDevice,  // the machine has no audio output
    Refused,   // the audio system refused the tone
  };
  virtual ~TonePlayer() = default;
  // `type`: Sound::kStandardBeep or Sound::kStopBeep.
  virtual Outcome Play(uint32_t type) = 0;
};

// The module's file in the executable's folder, and its one export:
//   extern "C" TonePlayer* quenlet_make_tone_player();
inline constexpr const char* kToneModuleName = "quenlet_tones.so";
inline constexpr const char* kToneModuleExport = "quenlet_make_tone_player";
using MakeTonePlayer = TonePlayer* (*)();

}  // namespace quenlet
