#include "match3/engine/field/cover/CoverRegistry.h"

#include "match3/engine/field/PieceFactoryTable.h"

namespace match3::engine {

namespace {
PieceFactoryTable<Cover>& table() {
    static PieceFactoryTable<Cover> kinds;
    return kinds;
}
}  // namespace

Cover* CoverRegistry::Make(Field& field, std::string_view id, kestrel::IRead& archive) {
    return table().make(field, id, archive);
}

void CoverRegistry::Register(std::string_view id, Factory factory) {
    table().add(id, factory);
}

}  // namespace match3::engine
