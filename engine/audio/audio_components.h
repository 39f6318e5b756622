#pragma once

namespace engine {

// Makes the audio module's components known to designer data. Idempotent.
void RegisterAudioComponents();

}  // namespace engine
