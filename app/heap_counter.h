#pragma once
// Heap allocations made through operator new since the program started, counted by the
// replacement operators of heap_counter.cpp (a relaxed atomic increment each, cheap enough to
// stay on in the shipped executable). Sanitizer builds keep their own operators and count
// nothing: HeapCounting() says which.
#include <cstdint>

namespace app {

uint64_t HeapAllocations();
bool HeapCounting();

}  // namespace app
