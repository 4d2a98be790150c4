/*
 * Checks that a subchip is saved as an object that holds just its id, and that the registry turns
 * such a record back into a subchip. The helper lets each test write any record it likes, then
 * reads the bytes back, so records that Save would not produce can be tried too. A subchip that
 * has been read back belongs to no cell until the test puts it into one. Absent data gives null,
 * while an unknown id or a kind without an id is reported by an exception.
 */
#include "match3/engine/field/subchip/SubchipRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/support/PieceRig.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A subchip kind without a saved id.
class NamelessSubchip : public Subchip {
public:
    NamelessSubchip() { initializeSubchip(); }
    void dispose() override { Subchip::dispose(); }

protected:
    // The error raised by getID carries this name, so the last test depends on its exact spelling.
    std::string_view className() const override { return "NamelessSubchip"; }
};

// A cell object holding `inner` (written by the store), read back with the registry.
Subchip* roundTrip(Match3Engine& engine, const std::function<void(kestrel::IStore&)>& inner) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    inner(store);
    store.finalize();
    // The reader starts at the buffer's position, so it must be put back to 0 after the writing.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    Subchip* back = engine::SubchipRegistry::Load(engine, reader);
    reader.finalize();
    return back;
}

TEST(SubchipRegistryTest, ACellsCubeIsSavedAsItsIdAndReadBackIntoTheCell) {
    PieceRig rig(1, 1);
    SubchipEnergycube* cube = SubchipEnergycube::Make();
    kestrel::ByteArray json;
    kestrel::StorePrettyJSON pretty;
    pretty.begin(json);
    engine::SubchipRegistry::Save(*cube, pretty);
    pretty.finalize();
    EXPECT_EQ(json.toString(), "{\n\t\"subchip\":{\n\t\t\"id\":\"energycube\"\n\t}\n}");

    Subchip* back =
        roundTrip(rig.engine, [&](kestrel::IStore& s) { engine::SubchipRegistry::Save(*cube, s); });
    // The cube was only written, so the test still owns it; the one read back is a second object
    // and stays valid.
    cube->dispose();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEnergycube());
    EXPECT_EQ(back->getID(), "energycube");
    EXPECT_FALSE(back->isFalling());
    EXPECT_EQ(back->currentCell(), nullptr);
    rig.cell(0, 0).putSubchip(back);
    ASSERT_NE(rig.cell(0, 0).subchipCell, nullptr);
    EXPECT_EQ(rig.cell(0, 0).subchipCell->incoming, back) << "bound to the cell's node";
    EXPECT_EQ(back->currentCell(), rig.cell(0, 0).subchipCell);
    EXPECT_EQ(rig.cell(0, 0).getIncomingSubchip(), back);
}

TEST(SubchipRegistryTest, NoObjectIsNoSubchipAndAnUnknownIdIsRefusedByName) {
    PieceRig rig(1, 1);
    // The record holds another key, so the registry finds no "subchip" object and answers null
    // instead of throwing.
    EXPECT_EQ(roundTrip(rig.engine, [](kestrel::IStore& s) { s.storeInt("other", 1); }), nullptr);
    try {
        roundTrip(rig.engine, [](kestrel::IStore& s) {
            s.storeObjectBegin("subchip");
            s.storeStringID("id", "jamcube");
            s.storeObjectEnd();
        });
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "unknown_subchip");
        EXPECT_EQ(e.why(), "Snapshot subchip id 'jamcube' is unknown");
    }
}

TEST(SubchipRegistryTest, AKindWithoutASavedIdSaysSoWhenAsked) {
    NamelessSubchip nameless;
    try {
        (void)nameless.getID();
        ADD_FAILURE();
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.why(), "getID not implemented on NamelessSubchip");
    }
}

}  // namespace
