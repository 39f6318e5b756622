/*
 * Fills one GL array buffer, which the destructor frees. Create must come before the first Write,
 * which binds whatever id is held and makes none.
 */
#include "render/stream_buffer.h"

#include <cstring>

namespace engine {
namespace {
constexpr size_t kFirstCapacity = 4096;
}  // namespace

StreamBuffer::~StreamBuffer() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Create() {
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void StreamBuffer::Write(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A zero-length mapping is a GL error, so empty data leaves the store and its old contents as
  // they are.
  if (bytes == 0) return;
  if (bytes > capacity_) {
    // For a first write of 10000 bytes the size goes 4096, 8192, 16384.
    size_t grown = capacity_ ? capacity_ : kFirstCapacity;
    while (grown < bytes) grown *= 2;
    capacity_ = grown;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (mapped) {
    std::memcpy(mapped, data, bytes);
    // False only when the store was lost while mapped (a mode switch): write it again.
    if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE) return;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
