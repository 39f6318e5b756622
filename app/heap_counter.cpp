/*
 * Keeps the allocation count and two switches as relaxed atomics, which order no other memory.
 */
#include "heap_counter.h"

#include <cstdlib>

namespace app {

// Constant-initialized, so allocations made by static constructors are not reset later.
std::atomic<uint64_t> g_heapAllocations{0};
std::atomic<bool> g_heapCounting{false};
std::atomic<bool> g_heapTracing{false};

uint64_t HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }
bool HeapCounting() { return g_heapCounting.load(std::memory_order_relaxed); }

void TraceHeapAllocations(bool on) {
  // The environment is read once, at the first call.
  static const bool wanted = std::getenv("SCRAPRUSH_TRACE_ALLOCATIONS") != nullptr;
  g_heapTracing.store(on && wanted, std::memory_order_relaxed);
}

}  // namespace app
