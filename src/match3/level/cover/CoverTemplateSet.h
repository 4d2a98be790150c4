#pragma once
// The covers of one cell, one per layer in ascending layer order (see LayeredTemplateSet).

#include "match3/level/LayeredTemplateSet.h"

namespace match3 {

class CoverTemplate;

// Instantiated in CoverTemplateSet.cpp.
extern template class LayeredTemplateSet<CoverTemplate>;

class CoverTemplateSet final : public LayeredTemplateSet<CoverTemplate> {};

}  // namespace match3
