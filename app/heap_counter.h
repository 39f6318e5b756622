#pragma once
// Heap allocations made through operator new since the program started, counted by the
// replacement operators of heap_operators.cpp (a relaxed atomic increment each, cheap enough to
// stay on in the shipped executable). Those are linked into the executable only, and sanitizer
// builds keep their own operators: HeapCounting() says whether anything is counted.
#include <atomic>
#include <cstdint>

namespace app {

uint64_t HeapAllocations();
bool HeapCounting();

// Written by the replacement operators.
extern std::atomic<uint64_t> g_heapAllocations;
extern std::atomic<bool> g_heapCounting;

}  // namespace app
