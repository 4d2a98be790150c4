/*
 * Makes one shared object per plate kind and level, and maps stored data to these objects. The
 * accessors and Read all go through kinds(), so equal plates have equal addresses.
 */
#include "match3/level/plate/PlateRegistry.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/plate/PlateID.h"
#include "match3/level/plate/PlateType.h"
#include "serialize/IRead.h"

namespace match3 {
namespace {
// The triple blockers share one id and differ by level, which is also their index in the array.
struct Kinds {
    const PlateType* blocker = new PlateType(PlateID::Blocker, 0);
    const PlateType* solid = new PlateType(PlateID::Solid, 0);
    std::array<const PlateType*, PlateRegistry::TripleBlockerMaxLevel> triple{
        new PlateType(PlateID::TripleBlocker, 0), new PlateType(PlateID::TripleBlocker, 1),
        new PlateType(PlateID::TripleBlocker, 2)};
};

// Kinds live for the whole process.
const Kinds& kinds() {
    // Built on the first call. The object is never deleted, so references to the kinds stay valid
    // even during static destruction.
    static const Kinds* k = new Kinds();
    return *k;
}
}  // namespace

const PlateType& PlateRegistry::Blocker() {
    return *kinds().blocker;
}
const PlateType& PlateRegistry::Solid() {
    return *kinds().solid;
}

const PlateType& PlateRegistry::TripleBlocker(int32_t level) {
    // Must come before the cast below, which would turn -1 into a huge index.
    if (level < 0 || level >= TripleBlockerMaxLevel)
        throw LevelParseError("invalid_bound_level",
                              "invalid tripleBlocker level '" + std::to_string(level) + "'");
    return *kinds().triple[static_cast<size_t>(level)];
}

const PlateType* PlateRegistry::Read(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    if (!id)
        return nullptr;
    if (*id == PlateID::Blocker)
        return &Blocker();
    if (*id == PlateID::Solid)
        return &Solid();
    // "level" is read for this id alone. A stored level of 3 raises an error, while an unknown id
    // just gives null.
    if (*id == PlateID::TripleBlocker)
        return &TripleBlocker(read.readInt("level", 0));
    return nullptr;
}

}  // namespace match3
