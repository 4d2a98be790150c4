#include "match3/game/field/decor/DecorObjectSet.h"

#include <algorithm>

#include "log/Logger.h"

namespace match3 {

void DecorObjectSet::add(const Decor& decor, bool) {
    if (!contains(decor))
        decors_.push_back(&decor);
}

void DecorObjectSet::reload(const std::vector<Decor*>& decors) {
    reset();
    for (const Decor* decor : decors)
        if (decor)
            add(*decor, false);
}

void DecorObjectSet::remove(const Decor& decor) {
    const auto found = std::find(decors_.begin(), decors_.end(), &decor);
    if (found != decors_.end())
        decors_.erase(found);
}

bool DecorObjectSet::contains(const Decor& decor) const {
    return std::find(decors_.begin(), decors_.end(), &decor) != decors_.end();
}

void DecorObjectSet::updateTraps() {
    if (decors_.empty() || warned_)
        return;
    warned_ = true;
    kestrel::Log.warning("field",
                         "The board has decor: its trap pointers are not shown yet, as the "
                         "field has no decor objects");
}

}  // namespace match3
