#include "match3/game/field/effect/LightningTemplate.h"

namespace match3 {

kestrel::DisplayObjectRef LightningTemplate::createInstance() const {
    return kestrel::DisplayObject::Make();
}

}  // namespace match3
