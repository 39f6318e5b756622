#pragma once
// A count that grows whenever an entity that already exists gains or loses a component (in any
// world). Code that remembers something about the components of an entity (whether one of them
// handles a callback) knows it still holds while the count stands; a new entity brings new
// components and needs no count.
#include <cstdint>

namespace engine {

uint64_t ComponentSetChanges();
void NoteComponentSetChange();

}  // namespace engine
