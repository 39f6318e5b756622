#pragma once
// Room kept ahead in a list that play must not grow: callers reserve where allocating is
// expected anyway (an entity or a physics record being made), so that later additions in play
// find the room there.
#include <algorithm>
#include <cstddef>

namespace engine {

// Room for at least `wanted` elements; when the list must move it at least doubles, so lists
// that follow a count growing one by one move rarely.
template <class List>
void ReserveRoom(List& list, size_t wanted) {
  if (list.capacity() < wanted) list.reserve(std::max(wanted, 2 * list.capacity()));
}

}  // namespace engine
