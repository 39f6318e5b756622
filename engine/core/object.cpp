/*
 * Gives each Object a slot on construction, recycled from the free list if possible, and retires
 * the slot on destruction.
 */
#include "core/object.h"

#include <vector>

namespace engine {
namespace {
using object_table::Slot;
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
    // Growing may have moved the array, so the view that Lookup reads inline is refreshed.
    object_table::slots = t.slots.data();
    object_table::slotCount = static_cast<uint32_t>(t.slots.size());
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
  // Makes ids taken before this fail in Lookup, even once the slot is reused.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  slot.nextFree = t.freeHead;
  t.freeHead = id_.index;
}

}  // namespace engine
