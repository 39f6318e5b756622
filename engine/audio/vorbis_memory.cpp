#include "audio/vorbis_memory.h"

#include <cstdlib>

namespace engine::vorbis_memory {
namespace {
thread_local Scope* g_scope = nullptr;
}  // namespace

Scope::Scope(size_t limitBytes) : outer_(g_scope), limit_(limitBytes) { g_scope = this; }

Scope::~Scope() {
  for (const auto& [block, size] : blocks_) std::free(block);
  g_scope = outer_;
}

void* Allocate(size_t size) {
  Scope* scope = g_scope;
  // Zeroed: the decoder's clean-up after a failed setup frees every entry of a list it had only
  // begun to fill; zeroed, the entries it never wrote are null.
  if (!scope) return std::calloc(1, size);
  void* block = size <= scope->limit_ - scope->used_ ? std::calloc(1, size) : nullptr;
  if (!block) {
    scope->limitReached_ = true;
    if (scope->escape_) std::longjmp(*scope->escape_, 1);
    return nullptr;
  }
  scope->blocks_.emplace(block, size);
  scope->used_ += size;
  return block;
}

void Free(void* block) {
  Scope* scope = g_scope;
  if (scope) {
    const auto it = scope->blocks_.find(block);
    if (it != scope->blocks_.end()) {
      scope->used_ -= it->second;
      scope->blocks_.erase(it);
    }
  }
  std::free(block);
}

}  // namespace engine::vorbis_memory
