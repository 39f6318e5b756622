#pragma once
// Identity and safe references for everything that lives in a world (entities, components).
//
// Every Object takes a slot in one process-wide table; the slot's generation changes when the
// object is freed. A Ref<T> stores the slot and the generation it saw, so reading a Ref to a
// destroyed object yields nullptr instead of a dangling pointer. Slots are recycled through a
// free list, so creating and freeing objects in steady play does not grow the table.
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
  uint32_t index = 0;       // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object;
namespace object_table {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
// Where the table's slots are now, for Lookup to read inline (every Ref read is one): set by
// the table whenever it grows; zero before the first object.
inline const Slot* slots = nullptr;
inline uint32_t slotCount = 0;
}  // namespace object_table

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // True once Destroy was asked for; the object is freed at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  static Object* Lookup(ObjectId id) {
    if (id.index == 0 || id.index >= object_table::slotCount) return nullptr;
    const object_table::Slot& slot = object_table::slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  friend class World;
  friend class Entity;
  ObjectId id_;
  bool destroying_ = false;
  // Its disable and destroy handlers run now or have run; it is freed when they end, and asking
  // again to destroy it changes nothing.
  bool tearingDown_ = false;
};

// A weak reference: empty when never set, and empty again once its object is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Reset(other.Get()); }

  void Reset(T* object = nullptr) {
    ptr_ = object;
    id_ = object ? static_cast<const Object*>(object)->Id() : ObjectId{};
  }
  T* Get() const { return (ptr_ && Object::Lookup(id_) != nullptr) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True while the referenced object exists and has not been asked to go away.
  bool Exists() const {
    T* p = Get();
    return p && !static_cast<const Object*>(p)->IsDestroying();
  }
  ObjectId Id() const { return id_; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
