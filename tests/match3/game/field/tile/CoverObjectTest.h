#pragma once
// A field over a small ASCII board holding the multi-cell cover object a test makes. The engine
// pieces are disposed only after the field has let go of their objects, since an object reads
// its piece until it leaves.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3::testing {

template <class Piece, class Object>
class CoverObjectTest : public ::testing::Test {
protected:
    explicit CoverObjectTest(const char* boardText) : board(boardText) {}
    CoverObjectTest(const char* boardText, testsupport::FieldHarness::OwnContent content)
        : harness(std::move(content)), board(boardText) {}

    // Content whose effects module records the calls of `effects`, with the placeholder picture
    // missing objects fall back to.
    static testsupport::FieldHarness::OwnContent RecordingContent(
        const std::vector<std::string>& effects) {
        kestrel::testing::ResourceBundleWriter writer;
        writer.symbol("GameField.MissingObject", writer.compound({}));
        return {writer.content(), testsupport::RecordingEffectsModule(effects, {true, false, 10}),
                ""};
    }

    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
    }
    void TearDown() override {
        if (object)
            field().removeObject(*object);
        field().reset();
        field().engine = nullptr;
        for (Piece* piece : pieces)
            piece->dispose();
    }

    GameField& field() { return harness.field(); }
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    // Keeps `piece` for disposal after the field lets go of its object.
    Piece* own(Piece* piece) {
        pieces.push_back(piece);
        return piece;
    }
    // Puts `made` on the field at the cell; the effects its making ran are dropped.
    template <class Made>
    Made* adopt(Made* made, int32_t row, int32_t column) {
        object = made;
        field().addObject(*made);
        made->placeAtCellPosition(row, column);
        calls();
        return made;
    }

    testsupport::FieldHarness harness;
    AsciiBoard board;
    std::vector<Piece*> pieces;
    Object* object = nullptr;
};

}  // namespace match3::testing
