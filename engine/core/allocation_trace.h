#pragma once
// The call stack of one heap allocation, printed to standard error for whoever counts them (the
// game's --stats, the benchmarks' counter) when asked to say where they come from. It prints
// addresses; `addr2line -Cfpe EXE` names them. Safe to call from operator new: backtrace() may
// allocate itself, and what it allocates is not traced again.
#include <execinfo.h>
#include <unistd.h>

namespace engine {

inline void PrintAllocationStack() {
  static thread_local bool inTrace = false;
  if (inTrace) return;
  inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kHeader[] = "allocation:\n";
  (void)!write(2, kHeader, sizeof kHeader - 1);
  backtrace_symbols_fd(frames, n, 2);
  inTrace = false;
}

}  // namespace engine
