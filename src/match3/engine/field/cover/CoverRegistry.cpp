#include "match3/engine/field/cover/CoverRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace match3::engine {

namespace {
// Few kinds, registered once: a short list searched in order keeps lookups deterministic.
std::vector<std::pair<std::string, CoverRegistry::Factory>>& factories() {
    static std::vector<std::pair<std::string, CoverRegistry::Factory>> list;
    return list;
}
}  // namespace

Cover* CoverRegistry::Make(Field& field, std::string_view id, kestrel::IRead& archive) {
    for (const auto& [name, factory] : factories()) {
        if (name == id)
            return factory(field, archive);
    }
    return nullptr;
}

void CoverRegistry::Register(std::string_view id, Factory factory) {
    for (auto& entry : factories()) {
        if (entry.first == id) {
            entry.second = factory;
            return;
        }
    }
    factories().emplace_back(std::string(id), factory);
}

}  // namespace match3::engine
