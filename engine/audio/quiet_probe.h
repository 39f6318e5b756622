#pragma once
// The sound libraries talk on standard error while OpenAL looks for a device: OpenAL Soft's own
// diagnostics, and ALSA's, which on a machine without a sound card prints a dozen lines such as
// "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'". They say nothing the device's own
// log line does not, so they are silenced before the first OpenAL call:
//   - OpenAL Soft reads ALSOFT_LOGLEVEL at its start (left alone when the person set it);
//   - ALSA's error handler is set to a silent one in the process's libasound: the copy already
//     loaded (SDL links it), else the one OpenAL Soft would load itself (one soname, one copy),
//     so the game needs no ALSA at build time and a system without it loses nothing.
namespace engine {

// Idempotent; cheap after the first call.
void QuietSoundLibraries();

// Whether ALSA's messages are silenced: false when the system has no libasound.
bool AlsaMessagesSilenced();

}  // namespace engine
