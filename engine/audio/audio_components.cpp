/*
 * Enters AudioSource in the global type registry, for designer data.
 */
#include "audio/audio_components.h"

#include "audio/audio_source.h"
#include "core/component_type.h"

namespace engine {

void RegisterAudioComponents() { TypeRegistry::Global().Register<AudioSource>(); }

}  // namespace engine
