// The one compiled copy of stb_vorbis (its header is also its source), with its malloc and free
// routed through vorbis_memory.h. The C headers it includes come first, so the two macros below
// touch only stb_vorbis's own calls.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "audio/vorbis_memory.h"

#define malloc(size) engine::vorbis_memory::Allocate(size)
#define free(block) engine::vorbis_memory::Free(block)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
