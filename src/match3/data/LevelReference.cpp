#include "match3/data/LevelReference.h"

namespace match3 {

std::shared_ptr<const LevelReference> LevelReference::resolved(
    const std::shared_ptr<const LevelReference>& self, const std::string& hash) {
    if (self->hash_ == hash)
        return self;
    return std::make_shared<const LevelReference>(self->id_, hash);
}

}  // namespace match3
