#include "match3/engine/field/chip/ChipRegistry.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"

namespace match3 {

namespace {
struct Row {
    std::string_view id;
    Chip* (*create)(Field& field, kestrel::IRead& read);
};

const Row Table[] = {
    {engine::ChipRegistry::ID_NORMAL,
     [](Field& field, kestrel::IRead& read) -> Chip* { return NormalChip::Read(field, read); }},
    {engine::ChipRegistry::ID_MINE,
     [](Field& field, kestrel::IRead&) -> Chip* { return MineChip::Make(field); }},
};
}  // namespace

Chip* engine::ChipRegistry::Make(Match3Engine& engine, std::string_view id, kestrel::IRead& read) {
    for (const Row& row : Table) {
        if (row.id != id)
            continue;
        Chip* chip = row.create(engine.field(), read);
        try {
            chip->read(engine, read);
        } catch (...) {
            // A record that fails to read leaves no chip behind.
            chip->dispose();
            throw;
        }
        return chip;
    }
    return nullptr;
}

}  // namespace match3
