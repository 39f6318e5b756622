#pragma once
// A vertex buffer refilled every frame (instances, particles, canvas quads). Its store is made
// once and grows by doubling, never shrinks; each frame's data goes in through a mapping that
// invalidates the whole store, so the driver can hand over fresh memory while the last frame
// still draws from the old, with no new store to make. A new store for each frame's size
// (glBufferData with the data) is the simple way, but the driver then makes and frees a store
// a frame, and some keep them: Mesa's no-op driver grew by every frame's data that way.
#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace engine {

class StreamBuffer {
 public:
  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Needs a current context; the buffer is bound to GL_ARRAY_BUFFER after each call.
  void Create();
  // Replaces the buffer's contents with `bytes` from `data`.
  void Write(const void* data, size_t bytes);
  template <class T>
  void Write(const std::vector<T>& items) {
    Write(items.data(), items.size() * sizeof(T));
  }

  GLuint Id() const { return buffer_; }
  size_t Capacity() const { return capacity_; }  // bytes of the store

 private:
  GLuint buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace engine
