// The one compiled copy of stb_vorbis (its header is also its source), with its malloc and free
// routed through vorbis_memory.h and its pow bounded. The C headers it includes come first, so
// the macros below touch only stb_vorbis's own calls.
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

// stb_vorbis uses pow only to count a lattice codebook's values, comparing side^dimensions with
// the entry count (below 2^24) and turning the power into an int on the way, which is undefined
// past int's range (a damaged header's 2^200). Held below that range, every comparison comes out
// as with the true power.
namespace {
double BoundedPow(double base, double exponent) {
  const double p = ::pow(base, exponent);
  return p < 2147483520.0 ? p : 2147483520.0;  // NaN too comes out as the bound
}
}  // namespace
#define pow(base, exponent) BoundedPow(base, exponent)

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
