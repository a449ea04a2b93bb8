#pragma once
// The pass and fail sounds, and the common failure indication that the
// presenter shows for the device operations and the link.
#include <cstdint>

namespace quenlet {

class EventPump;
class Sound;
class StepPictures;
struct MainFormState;

// The standard beep.
void PlayPassSound(Sound& sound);
// Kind 0: the stop beep; any other kind: beep, 50 ms, beep, beep, ending at
// the first beep the sound system refuses.
void PlayFailSound(Sound& sound, EventPump& pump, uint8_t kind);

// Hides Pass and Wait and, when sounds are on, plays the fail sound of the
// chosen kind. Shows no message.
void StepFail(StepPictures& view, const MainFormState& state, Sound& sound, EventPump& pump);

}  // namespace quenlet
