/*
 * Carries player state snapshots in and out of the generic value that promises pass along, copying
 * on the way in and checking the type on the way out.
 */
#include "match3/service/save/PlayerStateSnapshot.h"

#include "error/Error.h"

namespace match3 {

std::shared_ptr<PlayerStateSnapshot> PlayerStateSnapshot::From(const kestrel::Value& value) {
    auto snapshot = value.objectAs<PlayerStateSnapshot>();
    if (!snapshot)
        throw kestrel::Error("expected a player state snapshot, got " + value.typeName());
    return snapshot;
}

kestrel::Value PlayerStateSnapshot::toValue() const {
    return kestrel::Value(std::make_shared<PlayerStateSnapshot>(*this));
}

}  // namespace match3
