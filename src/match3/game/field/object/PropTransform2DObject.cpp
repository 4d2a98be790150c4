/*
 * Returns the view transform, its height included, to the defaults.
 */
#include "match3/game/field/object/PropTransform2DObject.h"

namespace match3 {

void PropTransform2DObject::reset() {
    PropTransform2D::reset();
    z.reset(0);
}

}  // namespace match3
