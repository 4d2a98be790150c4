/*
 * Holds the one explicit instantiation that the header's extern declaration refers to.
 */
#include "match3/level/tile/TileTemplateSet.h"

#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

template class LayeredTemplateSet<TileTemplate>;

}  // namespace match3
