#pragma once
// The tiles of one cell, one per layer in ascending layer order (see LayeredTemplateSet).

#include "match3/level/LayeredTemplateSet.h"

namespace match3 {

class TileTemplate;

// Instantiated in TileTemplateSet.cpp.
extern template class LayeredTemplateSet<TileTemplate>;

class TileTemplateSet final : public LayeredTemplateSet<TileTemplate> {};

}  // namespace match3
