#include "heap_counter.h"

namespace app {

std::atomic<uint64_t> g_heapAllocations{0};
std::atomic<bool> g_heapCounting{false};

uint64_t HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }
bool HeapCounting() { return g_heapCounting.load(std::memory_order_relaxed); }

}  // namespace app
