#pragma once
// The memory of the Ogg Vorbis decoder (stb_vorbis), whose malloc and free are routed here.
//
// A damaged stream's setup may ask for as much memory as its headers claim (a comment count of
// two billion), and the decoder's error paths cannot be trusted: some forget blocks they took,
// and its clean-up frees every entry of a list it had only begun to fill. So blocks come zeroed
// (an entry never written is null), and a decode runs
// in a Scope, and each call into the decoder through Guarded(): every block the decoder takes on
// that thread is counted; an allocation past the scope's limit ends the guarded call at once (a
// jump back into Guarded, over the decoder's C frames only), and whatever the decoder still
// holds when the scope ends is freed then. Outside a scope, blocks are plain malloc.
#include <csetjmp>
#include <cstddef>
#include <unordered_map>

namespace engine::vorbis_memory {

class Scope {
 public:
  explicit Scope(size_t limitBytes);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // Whether a guarded call was ended for going past the limit.
  bool LimitReached() const { return limitReached_; }

  // Runs `call`, which must do nothing but call the decoder (no object of its own may need a
  // destructor); false when the decoder asked for more than the limit and the call was ended.
  template <class Call>
  bool Guarded(Call&& call) {
    std::jmp_buf escape;
    escape_ = &escape;
    if (setjmp(escape) != 0) {
      escape_ = nullptr;
      return false;
    }
    call();
    escape_ = nullptr;
    return true;
  }

 private:
  friend void* Allocate(size_t size);
  friend void Free(void* block);
  Scope* outer_;
  size_t limit_;
  size_t used_ = 0;
  bool limitReached_ = false;
  std::jmp_buf* escape_ = nullptr;
  std::unordered_map<void*, size_t> blocks_;
};

void* Allocate(size_t size);
void Free(void* block);

}  // namespace engine::vorbis_memory
