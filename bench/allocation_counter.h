#pragma once
// A counting global allocator for benchmarks that measure heap allocations per frame.
// Include it in exactly one file of a benchmark executable (it replaces operator new).
//
// To find where they come from, a benchmark calls bench::TraceAllocations(true) around what it
// measures: with SCRAPRUSH_TRACE_ALLOCATIONS=1 in the environment, each allocation made then
// prints its call stack to standard error (addresses; `addr2line -Cfpe EXE` names them).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/allocation_trace.h"

namespace bench {
inline std::atomic<uint64_t> g_allocations{0};
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline bool g_traceAllocations = false;
inline void TraceAllocations(bool on) {
  static const bool wanted = std::getenv("SCRAPRUSH_TRACE_ALLOCATIONS") != nullptr;
  g_traceAllocations = on && wanted;
}
inline void CountAllocation() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_traceAllocations) engine::PrintAllocationStack();
}
}  // namespace bench

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::CountAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  bench::CountAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
