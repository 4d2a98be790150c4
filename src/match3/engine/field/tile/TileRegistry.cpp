#include "match3/engine/field/tile/TileRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace match3::engine {

namespace {
// Few kinds, registered once: a short list searched in order keeps lookups deterministic.
std::vector<std::pair<std::string, TileRegistry::Factory>>& factories() {
    static std::vector<std::pair<std::string, TileRegistry::Factory>> list;
    return list;
}
}  // namespace

Tile* TileRegistry::Make(Field& field, std::string_view id, kestrel::IRead& archive) {
    for (const auto& [name, factory] : factories()) {
        if (name == id)
            return factory(field, archive);
    }
    return nullptr;
}

void TileRegistry::Register(std::string_view id, Factory factory) {
    for (auto& entry : factories()) {
        if (entry.first == id) {
            entry.second = factory;
            return;
        }
    }
    factories().emplace_back(std::string(id), factory);
}

}  // namespace match3::engine
