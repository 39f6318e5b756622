#pragma once
// Heap allocations made through operator new since the program started, counted by the
// replacement operators of heap_operators.cpp (a relaxed atomic increment each, cheap enough to
// stay on in the shipped executable). Those are linked into the executable only, and sanitizer
// builds keep their own operators: HeapCounting() says whether anything is counted.
//
// To find where allocations come from: with SCRAPRUSH_TRACE_ALLOCATIONS=1 in the environment,
// each allocation made while tracing is on (--stats turns it on for steady frames) prints its
// call stack to standard error as addresses; `addr2line -Cfpe scraprush ADDRESS` names them.
#include <atomic>
#include <cstdint>

namespace app {

uint64_t HeapAllocations();
bool HeapCounting();
// Turns tracing on or off; on only has an effect with SCRAPRUSH_TRACE_ALLOCATIONS set.
void TraceHeapAllocations(bool on);

// Written by the replacement operators.
extern std::atomic<uint64_t> g_heapAllocations;
extern std::atomic<bool> g_heapCounting;
extern std::atomic<bool> g_heapTracing;

}  // namespace app
