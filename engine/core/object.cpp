#include "core/object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  uint32_t freeHead = 0;
};
Table& Objects() {
  static Table table;
  return table;
}
}  // namespace

Object::Object() {
  Table& t = Objects();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& slot = t.slots[index];
  slot.object = this;
  slot.nextFree = 0;
  id_ = ObjectId{index, slot.generation};
}

Object::~Object() {
  Table& t = Objects();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  slot.nextFree = t.freeHead;
  t.freeHead = id_.index;
}

Object* Object::Lookup(ObjectId id) {
  const Table& t = Objects();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
