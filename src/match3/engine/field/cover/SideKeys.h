#pragma once
// The side keys of the one-cell covers that point or open to a straight side (sausage links,
// magnets, tracks, drills): written as the side's id, read back only as a straight side.

#include <optional>
#include <string>
#include <string_view>

#include "match3/engine/error/EngineError.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

// The straight side named by the key of the archive's current object; none when the key is
// missing or names a diagonal or no side.
inline const Side* ReadStraightSide(kestrel::IRead& archive, std::string_view key) {
    const std::optional<std::string> id = archive.readString(key, std::nullopt);
    const Side* side = id ? Side::Find(*id) : nullptr;
    return side && side->straight ? side : nullptr;
}

// EngineExternalError `code`: "<what> needs a straight side, not '<id>'" (or "none").
[[noreturn]] inline void RefuseSide(std::string_view code, std::string_view what,
                                    const Side* side) {
    throw EngineExternalError(std::string(code), std::string(what) +
                                                     " needs a straight side, not '" +
                                                     std::string(side ? side->id : "none") + "'");
}

inline void StoreSide(kestrel::IStore& store, std::string_view key, const Side* side) {
    store.storeStringID(key, side ? std::optional<std::string_view>(side->id) : std::nullopt);
}

}  // namespace match3
