#pragma once
// The order in which a run starts its triggers: higher priority first, and triggers of equal
// priority in the order that the runtime's original exchange sort left them (for each
// position in turn, swap in every later entry of strictly higher priority). Saved games and
// replays depend on that order, so it is kept exactly, but computed in O(n log n): within
// one priority the exchange sort only rotates the run of equal entries it carries along, by
// one for every higher entry it passes, so each priority's order follows from the counts of
// higher entries between its members.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

// The indices of the priorities in start order.
std::vector<size_t> PriorityOrder(const std::vector<int32_t>& priorities);

}  // namespace match3
