// The shipped executable's operator new and delete, counting each allocation into
// heap_counter.h's figure. They are linked into the scraprush executable only: the library's
// other users (tests, benchmarks with their own counters) keep the operators they have.
#include <atomic>
#include <cstdlib>
#include <new>

#include "core/allocation_trace.h"
#include "heap_counter.h"

// AddressSanitizer checks that what new made is freed by delete; replacing the operators with
// malloc and free would hide those reports.
#if defined(__SANITIZE_ADDRESS__)
#define SCRAPRUSH_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRAPRUSH_COUNT_HEAP 0
#endif
#endif
#ifndef SCRAPRUSH_COUNT_HEAP
#define SCRAPRUSH_COUNT_HEAP 1
#endif

#if SCRAPRUSH_COUNT_HEAP
namespace {
void Count() {
  app::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (app::g_heapTracing.load(std::memory_order_relaxed)) engine::PrintAllocationStack();
}

void* Allocate(std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateNoThrow(std::size_t size) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
// Says so before main() runs, so --stats knows these operators are the ones in use.
[[maybe_unused]] const bool kCounting = (app::g_heapCounting.store(true, std::memory_order_relaxed), true);
}  // namespace

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
