/*
 * Sends chips through a save and a rebuild by ChipRegistry, then compares the result with the chip
 * that was saved. The roundTrip helper drives each test: a callback writes one record into a byte
 * buffer, the id is read back first, and the registry makes the chip from that id and the
 * remaining keys. Records come either from a live chip through writeChip or from keys stored by
 * hand, which lets a test leave a key out or give it a bad value. The tests cover colour, fish,
 * direction, defaults, unknown ids and colour range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/level/Direction.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Writes one chip record as the snapshot writer does ("id", then the chip's keys) and reads it
// back through the registry, which then reads the record's remaining keys.
Chip* roundTrip(ChipRig& rig, const std::function<void(kestrel::IStore&)>& write,
                const std::function<void(kestrel::IRead&)>& probe = {}) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    write(store);
    store.finalize();
    // Writing and reading share one buffer, so the position goes back to the first byte before the
    // reader takes over.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    // The id must be read before the chip exists, because Make picks the chip's type from it.
    const std::string id = reader.readString("id", std::string()).value_or("");
    // The probe sees the record before the registry has read the chip's keys, so it can tell what
    // was written apart from what Make restores.
    if (probe)
        probe(reader);
    Chip* chip = engine::ChipRegistry::Make(rig.engine, id, reader);
    reader.finalize();
    return chip;
}

void writeChip(kestrel::IStore& store, const Chip& chip) {
    store.storeStringID("id", chip.getID());
    chip.save(store);
}

TEST(ChipRegistryTest, RegularAndMineChipsRoundTripTheirColourAndFish) {
    ChipRig rig;
    struct Case {
        bool mine;
        int32_t color;
        bool fishy;
    };
    const Case cases[] = {
        {false, 3, true}, {false, 0, false}, {false, 6, false}, {true, 5, false}, {true, 1, true}};
    for (const Case& c : cases) {
        MundaneChip* chip = c.mine ? static_cast<MundaneChip*>(MineChip::Make(rig.field))
                                   : static_cast<MundaneChip*>(NormalChip::Make(rig.field));
        static_cast<ColorChip*>(chip)->withColor(rig.engine.colors().atIndex(c.color));
        if (c.fishy)
            chip->makeFishy();
        bool fishyKeyWritten = false;
        Chip* back = roundTrip(
            rig, [&](kestrel::IStore& s) { writeChip(s, *chip); },
            [&](kestrel::IRead& r) {
                // A missing key yields whichever default is passed. Without "fishy" the reads give
                // true and then false, so the outer negation makes the flag false; a stored true
                // gives true twice and the flag becomes true.
                fishyKeyWritten = !(r.readBoolean("fishy", true) && !r.readBoolean("fishy", false));
            });
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getID(), c.mine ? "mine" : "normal");
        EXPECT_EQ(back->getColor(), rig.engine.colors().atIndex(c.color)) << c.color;
        EXPECT_EQ(Chip::IsFishy(back), c.fishy);
        EXPECT_EQ(fishyKeyWritten, c.fishy) << "\"fishy\" is written only when set";
        if (c.mine) {
            EXPECT_EQ(static_cast<MineChip*>(back)->state(), MineChip::STATE_NORMAL);
        }
        EXPECT_TRUE(back->active);
        // Neither chip was put into a cell, so the test disposes both itself at the end of the
        // pass.
        chip->dispose();
        back->dispose();
    }
}

TEST(ChipRegistryTest, BonusChipsRoundTripTheirKindColourFishAndDirection) {
    ChipRig rig;
    ColorSet& colors = rig.engine.colors();
    struct Case {
        Chip* chip;
        const char* id;
        const EngineColor* color;
        // Null for chips without a direction; the loop then skips the cast to LineChip.
        const Direction* direction;
    };
    // All originals are made up front, and each is disposed in its own pass of the loop. The omni
    // chip gets no colour, so its rebuilt chip must report null.
    const Case cases[] = {
        {LineChip::Make(rig.field, Direction::Horizontal)->withColor(colors.atIndex(2)), "line",
         colors.atIndex(2), &Direction::Horizontal},
        {LineChip::Make(rig.field, Direction::Vertical)->withColor(colors.atIndex(4)), "line",
         colors.atIndex(4), &Direction::Vertical},
        {BombChip::Make(rig.field)->withColor(colors.atIndex(1)), "bomb", colors.atIndex(1),
         nullptr},
        {TintChip::Make(rig.field)->withColor(colors.atIndex(5)), "tint", colors.atIndex(5),
         nullptr},
        {OmniChip::Make(rig.field)->makeFishy(), "omni", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Chip* back = roundTrip(rig, [&](kestrel::IStore& s) { writeChip(s, *c.chip); });
        ASSERT_NE(back, nullptr) << c.id;
        EXPECT_EQ(back->getID(), c.id);
        EXPECT_EQ(back->getKind(), c.chip->getKind()) << c.id;
        EXPECT_EQ(back->getColor(), c.color) << c.id;
        EXPECT_EQ(Chip::IsFishy(back), Chip::IsFishy(c.chip)) << c.id;
        if (c.direction) {
            // Directions are compared by address, so the rebuilt chip must point at the shared
            // Direction constant and not at an equal copy.
            EXPECT_EQ(static_cast<LineChip*>(back)->direction(), c.direction);
        }
        c.chip->dispose();
        back->dispose();
    }
    // A line record without "dir" is horizontal.
    Chip* bare = roundTrip(rig, [](kestrel::IStore& s) { s.storeStringID("id", "line"); });
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(static_cast<LineChip*>(bare)->direction(), &Direction::Horizontal);
    bare->dispose();
}

TEST(ChipRegistryTest, MissingKeysReadAsDefaultsAndUnknownIdsMakeNoChip) {
    ChipRig rig;
    Chip* bare = roundTrip(rig, [](kestrel::IStore& s) { s.storeStringID("id", "normal"); });
    ASSERT_NE(bare, nullptr);
    // A record that holds nothing but its id falls back to colour slot 0 and no fish.
    EXPECT_EQ(bare->getColor(), rig.engine.colors().atIndex(0));
    EXPECT_FALSE(Chip::IsFishy(bare));
    bare->dispose();
    // An id the registry does not know yields null and no exception. Matching is case-sensitive:
    // "normal" makes a chip while "Normal" does not.
    for (const char* id : {"wafer", "", "Normal", "Line"}) {
        EXPECT_EQ(roundTrip(rig,
                            [&](kestrel::IStore& s) {
                                s.storeStringID("id", id);
                                // The colour is a valid one, so a null result can only come from
                                // the id.
                                s.storeInt("color", 1);
                            }),
                  nullptr)
            << id;
    }
}

TEST(ChipRegistryTest, AColourIndexOutsideTheSlotsIsRejected) {
    ChipRig rig;
    // Valid slots run from 0 to 7, so -1 and 8 are the nearest values on either side. The index is
    // reported in the error text unchanged, not clamped.
    for (int32_t index : {-1, 8, 1000}) {
        try {
            roundTrip(rig, [&](kestrel::IStore& s) {
                s.storeStringID("id", "mine");
                s.storeInt("color", index);
            });
            // Reached only when Make accepts the index; the failure is recorded and the loop goes
            // on to the next one.
            ADD_FAILURE() << index;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_chip_color");
            EXPECT_EQ(e.why(), "Chip colour index " + std::to_string(index) + " is outside 0 to 7");
        }
    }
}

}  // namespace
