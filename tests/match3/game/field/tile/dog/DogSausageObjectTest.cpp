// The ends of sausage links on a board whose upper left 5 x 5 cells are loaded: caps and
// connectors from the neighbours, the joint drawn once, cuts toward links that are not shown,
// removed links and links of other sides; forced ends, the tags that steer them, and slicing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/tile/dog/DogSausageObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), "return {}", ""};
}

class DogSausageObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        harness.showCorner(board->engine, 5, 5, false);
    }
    void TearDown() override {
        field().reset();
        field().engine = nullptr;
    }
    GameField& field() { return harness.field(); }

    // A link on the board, shown when its cell is loaded.
    CoverSausage* link(int32_t row, int32_t column, const Side& side) {
        CoverSausage* cover = CoverSausage::Make(board->field, &side);
        EngineCell& at = *board->cell(row, column);
        at.putCover(board->field, cover);
        if (row < 5 && column < 5)
            field().cells().createCoverEntity(at, cover);
        return cover;
    }
    DogSausageObject* objectOf(const CoverSausage& cover) {
        return dynamic_cast<DogSausageObject*>(
            field().cells().getObjectMapping(static_cast<const Cover&>(cover)));
    }
    // Twice: each link reads its neighbours' ends of the frame before.
    void settle() {
        field().update(0);
        field().update(0);
    }

    // needFront, needBack, front connector shown, back connector shown, and the cut (side id
    // and point, "" for none) of the body.
    struct Look {
        bool needFront, needBack, front, back;
        std::string cut;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const DogSausageObject& o) {
        std::string cut;
        if (const Side* side = o.sausage()->sliceSide())
            cut = std::string(side->id) + " " + std::to_string(int(o.sausage()->sliceX())) + "," +
                  std::to_string(int(o.sausage()->sliceY()));
        return {o.sausage()->needFront, o.sausage()->needBack, o.connectorFront()->visible(),
                o.connectorBack()->visible(), cut};
    }

    FieldHarness harness{Content()};
    std::unique_ptr<testing::AsciiBoard> board =
        std::make_unique<testing::AsciiBoard>(FieldHarness::DiagonalBoard);
};

TEST_F(DogSausageObjectTest, TheEndsFollowTheNeighboursAsTheTableSays) {
    // A chain pointing left, (2, 1) next to where the dog would be: the joint is drawn once,
    // by the front connector of the link behind.
    CoverSausage* front = link(2, 1, Side::Left);
    CoverSausage* back = link(2, 2, Side::Left);
    // Pointing down, its neighbour ahead in the unloaded row 5: a connector cut at its edge.
    CoverSausage* edge = link(4, 4, Side::Bottom);
    link(5, 4, Side::Bottom);
    // Pointing up, the link behind it in the unloaded row 5: its back connector, cut.
    CoverSausage* tail = link(4, 2, Side::Top);
    link(5, 2, Side::Top);
    // Side by side with different sides: no neighbours.
    CoverSausage* right = link(0, 0, Side::Right);
    CoverSausage* left = link(0, 1, Side::Left);
    settle();
    struct Case {
        const char* name;
        CoverSausage* cover;
        int32_t frontEnd, backEnd;
        Look look;
    };
    const Case cases[] = {
        {"front of a pair", front, 1, 2, {true, false, false, false, ""}},
        {"back of a pair", back, 2, 1, {false, true, true, false, ""}},
        {"ahead not shown", edge, 2, 1, {false, true, true, false, "bottom 456,513"}},
        {"behind not shown", tail, 1, 2, {true, false, false, true, "bottom 228,513"}},
        {"right beside left", right, 1, 1, {true, true, false, false, ""}},
        {"left beside right", left, 1, 1, {true, true, false, false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DogSausageObject* o = objectOf(*c.cover);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->frontEnd(), c.frontEnd);
        EXPECT_EQ(o->backEnd(), c.backEnd);
        EXPECT_EQ(LookOf(*o), c.look);
        // The connectors share the body's cut.
        EXPECT_EQ(o->connectorFront()->sliceSide(), o->sausage()->sliceSide());
        EXPECT_EQ(o->connectorBack()->sliceSide(), o->sausage()->sliceSide());
    }
    // A link being removed is no neighbour: the one behind shows its front cap again.
    front->removing = true;
    settle();
    EXPECT_EQ(LookOf(*objectOf(*back)), (Look{true, true, false, false, ""}));
}

TEST_F(DogSausageObjectTest, LayersFollowTheSideAndConnectorsLieUnderTheirBodies) {
    struct Case {
        const Side* side;
        int32_t body, connector;
    };
    const Case cases[] = {{&Side::Left, 247, 246},
                          {&Side::Right, 247, 246},
                          {&Side::Top, 245, 244},
                          {&Side::Bottom, 245, 244}};
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side->id));
        DogSausageObject* o = objectOf(*link(3, column++, *c.side));
        EXPECT_EQ(o->sausage()->sortLayer(), c.body);
        EXPECT_EQ(o->connectorFront()->sortLayer(), c.connector);
        EXPECT_EQ(o->connectorBack()->sortLayer(), c.connector);
        EXPECT_EQ(o->connectorFront()->side(), c.side);
        EXPECT_EQ(o->connectorBack()->side(), &Side::Opposite(*c.side));
        EXPECT_EQ(o->shakenAt, -1);
    }
}

TEST_F(DogSausageObjectTest, ForcedEndsHoldUntilReleasedAndTagsSteerThem) {
    // A pair pointing right: behind (1, 1), front (1, 2).
    CoverSausage* behind = link(1, 1, Side::Right);
    CoverSausage* ahead = link(1, 2, Side::Right);
    settle();
    DogSausageObject* o = objectOf(*ahead);
    struct Step {
        const char* tag;
        const char* action;
        Look look;
    };
    const Step steps[] = {
        // Forced front connector toward nothing: the piece, no cap, and no cut (forced).
        {"front-end", "connector", {false, false, true, false, ""}},
        {"front-end", "smooth", {false, false, false, false, ""}},
        // A forced back end shows its connector only without a link behind.
        {"back-end", "connector", {false, false, false, false, ""}},
        {"back-end", "dangling", {false, true, false, false, ""}},
        {"front-end", "auto", {true, true, false, false, ""}},
        {"back-end", "auto", {true, false, false, false, ""}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.tag) + " " + s.action);
        o->notifyTag(s.tag, s.action);
        settle();
        EXPECT_EQ(LookOf(*o), s.look);
    }
    EXPECT_FALSE(o->frontEndForced());
    EXPECT_FALSE(o->backEndForced());
    // An explicit slice holds over the frames until "slicing" "end".
    o->beginSlicing(1, 2, Side::Left);
    settle();
    EXPECT_EQ(LookOf(*o).cut, "left 171,114");
    EXPECT_EQ(o->connectorFront()->sliceSide(), &Side::Left);
    o->notifyTag("slicing", "end");
    EXPECT_FALSE(o->slicingEnabled());
    EXPECT_EQ(o->sausage()->sliceSide(), nullptr);
    EXPECT_EQ(o->connectorBack()->sliceSide(), nullptr);
    (void)behind;
}

TEST_F(DogSausageObjectTest, UnknownEndStatesAreRefusedWithTheirName) {
    DogSausageObject* o = objectOf(*link(2, 2, Side::Top));
    struct Case {
        std::string tag, action, message;
    };
    const Case cases[] = {{"front-end", "wobbly", "bad end state wobbly"},
                          {"back-end", "", "bad end state "},
                          {"back-end", "Smooth", "bad end state Smooth"}};
    for (const Case& c : cases) {
        try {
            o->notifyTag(c.tag, c.action);
            ADD_FAILURE() << c.action << " was taken";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    for (int32_t state : {3, -2}) {
        try {
            o->setEndState(DogSausageObject::FrontEnd, state);
            ADD_FAILURE() << state << " was taken";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), "bad end state " + std::to_string(state));
        }
    }
    EXPECT_FALSE(o->frontEndForced()) << "a refused state changes nothing";
    // Other tags go to the field object's counts.
    o->notifyTag("glow", "set");
    EXPECT_TRUE(o->isTag("glow"));
}

}  // namespace
}  // namespace match3
