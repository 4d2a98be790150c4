/*
 * Hands out one shared kind and one shared template, each made on first use and never deleted, and
 * checks stored ids against that kind.
 */
#include "match3/level/subchip/SubchipRegistry.h"

#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/subchip/SubchipID.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"
#include "serialize/IRead.h"

namespace match3 {

const SubchipType& SubchipRegistry::Energycube() {
    static const SubchipType* kind = new SubchipType(SubchipID::ID_ENERGYCUBE);
    return *kind;
}

const SubchipTemplate& SubchipRegistry::EnergycubeTemplate() {
    // Made with new and not taken from the free list; disposing it would offer an object still in
    // shared use for reuse.
    static const SubchipTemplate* shared = &(new SubchipTemplate())->setType(Energycube());
    return *shared;
}

const SubchipType& SubchipRegistry::Read(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    if (id && *id == SubchipID::ID_ENERGYCUBE)
        return Energycube();
    // A missing id ends here too and shows as 'null' in the message.
    throw LevelParseError("invalid_subchip_id", "invalid subchip id '" + id.value_or("null") + "'");
}

}  // namespace match3
