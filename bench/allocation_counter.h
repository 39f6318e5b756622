#pragma once
// A counting global allocator for benchmarks that measure heap allocations per frame.
// Include it in exactly one file of a benchmark executable (it replaces operator new).
//
// To find where they come from, a benchmark calls bench::TraceAllocations(true) around what it
// measures: with SCRAPRUSH_TRACE_ALLOCATIONS=1 in the environment, each allocation made then
// prints its call stack to standard error (addresses; `addr2line -Cfpe EXE` names them).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> g_allocations{0};
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline bool g_traceAllocations = false;
inline thread_local bool t_inTrace = false;
inline void TraceAllocations(bool on) {
  static const bool wanted = std::getenv("SCRAPRUSH_TRACE_ALLOCATIONS") != nullptr;
  g_traceAllocations = on && wanted;
}
inline void CountAllocation() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (!g_traceAllocations || t_inTrace) return;
  t_inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kHeader[] = "allocation:\n";
  (void)!write(2, kHeader, sizeof kHeader - 1);
  backtrace_symbols_fd(frames, n, 2);
  t_inTrace = false;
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
