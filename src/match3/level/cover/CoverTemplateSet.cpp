/*
 * Holds the explicit instantiation that the header declares extern, so including units link to it.
 */
#include "match3/level/cover/CoverTemplateSet.h"

#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"

namespace match3 {

template class LayeredTemplateSet<CoverTemplate>;

}  // namespace match3
