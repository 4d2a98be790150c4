/*
 * Turns a saved id and its record into a chip on the engine's field. Make scans the table for the
 * id, lets that row's function create the chip, then has the chip read its keys from the same
 * record. Some creators use the record as well, since a kind such as the cookie needs its level
 * before it can be initialised. A failed read disposes the chip and passes the exception on, while
 * an unknown id yields null.
 */
#include "match3/engine/field/chip/ChipRegistry.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"

namespace match3 {

namespace {
// Pairs an id with a plain function pointer, to which the table's lambdas convert because they
// capture nothing.
struct Row {
    std::string_view id;
    // Takes the record even for kinds that ignore it, so that all rows share one signature.
    Chip* (*create)(Field& field, kestrel::IRead& read);
};

// The ids are all different, so row order has no effect on which kind is built. The constant's
// text decides, not its name: ID_WAFER holds "multistone", so a record saying "wafer" finds no
// row. A new kind needs a row here, or Make returns null for its id.
const Row Table[] = {
    {engine::ChipRegistry::ID_NORMAL,
     [](Field& field, kestrel::IRead& read) -> Chip* { return NormalChip::Read(field, read); }},
    {engine::ChipRegistry::ID_MINE,
     [](Field& field, kestrel::IRead&) -> Chip* { return MineChip::Make(field); }},
    {engine::ChipRegistry::ID_LINE,
     [](Field& field, kestrel::IRead& read) -> Chip* { return LineChip::Read(field, read); }},
    {engine::ChipRegistry::ID_BOMB,
     [](Field& field, kestrel::IRead&) -> Chip* { return BombChip::Make(field); }},
    {engine::ChipRegistry::ID_OMNI,
     [](Field& field, kestrel::IRead&) -> Chip* { return OmniChip::Make(field); }},
    {engine::ChipRegistry::ID_TINT,
     [](Field& field, kestrel::IRead&) -> Chip* { return TintChip::Make(field); }},
    {engine::ChipRegistry::ID_ALTMINE,
     [](Field& field, kestrel::IRead&) -> Chip* { return AltMineChip::Make(field); }},
    {engine::ChipRegistry::ID_ALTLINE,
     [](Field& field, kestrel::IRead& read) -> Chip* { return AltLineChip::Read(field, read); }},
    {engine::ChipRegistry::ID_ALTBOMB,
     [](Field& field, kestrel::IRead&) -> Chip* { return AltBombChip::Make(field); }},
    {engine::ChipRegistry::ID_ALTOMNI,
     [](Field& field, kestrel::IRead&) -> Chip* { return AltOmniChip::Make(field); }},
    {engine::ChipRegistry::ID_MAGICCHIP,
     [](Field& field, kestrel::IRead&) -> Chip* { return MagicChip::Make(field, nullptr); }},
    {engine::ChipRegistry::ID_DIAMOND,
     [](Field& field, kestrel::IRead&) -> Chip* { return DiamondChip::Make(field); }},
    {engine::ChipRegistry::ID_FROG,
     [](Field& field, kestrel::IRead& read) -> Chip* { return FrogChip::Read(field, read); }},
    {engine::ChipRegistry::ID_WATERFISH,
     [](Field& field, kestrel::IRead&) -> Chip* { return EngineChipWaterFish::Make(field); }},
    {engine::ChipRegistry::ID_SNAIL,
     [](Field& field, kestrel::IRead& read) -> Chip* { return SnailChip::Read(field, read); }},
    {engine::ChipRegistry::ID_CHARACTER,
     [](Field& field, kestrel::IRead&) -> Chip* { return CharacterChip::Make(field); }},
    {engine::ChipRegistry::ID_WAFER,
     [](Field& field, kestrel::IRead& read) -> Chip* { return WaferChip::Read(field, read); }},
    {engine::ChipRegistry::ID_FOOD,
     [](Field& field, kestrel::IRead& read) -> Chip* { return FoodChip::Read(field, read); }},
    {engine::ChipRegistry::ID_BIRD,
     [](Field& field, kestrel::IRead& read) -> Chip* { return EngineChipBird::Read(field, read); }},
    {engine::ChipRegistry::ID_EGG,
     [](Field& field, kestrel::IRead& read) -> Chip* { return EngineChipEgg::Read(field, read); }},
    {engine::ChipRegistry::ID_CLAM,
     [](Field& field, kestrel::IRead& read) -> Chip* { return EngineChipClam::Read(field, read); }},
    {engine::ChipRegistry::ID_GRASSBALL,
     [](Field& field, kestrel::IRead& read) -> Chip* { return GrassBallChip::Read(field, read); }},
    {engine::ChipRegistry::ID_COIN,
     [](Field& field, kestrel::IRead&) -> Chip* { return CoinChip::Make(field); }},
    {engine::ChipRegistry::ID_COOKIE,
     [](Field& field, kestrel::IRead& read) -> Chip* { return CookieChip::Read(field, read); }},
};
}  // namespace

Chip* engine::ChipRegistry::Make(Match3Engine& engine, std::string_view id, kestrel::IRead& read) {
    for (const Row& row : Table) {
        if (row.id != id)
            continue;
        // Stays outside the try because a creator that throws has returned no chip to dispose.
        // CookieChip::Read, for example, reads its level before it takes a cookie from the free
        // list.
        Chip* chip = row.create(engine.field(), read);
        try {
            // The chip gets the same record its creator had: a cookie's level has been read by
            // now, whereas a coin's creator ignored the record.
            chip->read(engine, read);
        } catch (...) {
            // A record that fails to read leaves no chip behind.
            chip->dispose();
            // Rethrows the same exception object, so a caller can still catch an
            // EngineExternalError by its type.
            throw;
        }
        // The caller now holds the chip and must end it with dispose, not delete, as kinds such as
        // CoinChip return to a free list.
        return chip;
    }
    // Null means an unknown id; a record that is rejected throws instead.
    return nullptr;
}

}  // namespace match3
