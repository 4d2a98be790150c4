/*
 * Checks the overlay that darkens the screen around highlighted cells: its fading between a
 * current and a pending highlight, its place over the board, its hold on extra objects and its
 * draw commands. A request goes in through updateHighlight or resetHighlight, and doOwnUpdate then
 * moves the fade along by the given time. The state tests drive an overlay outside the display
 * tree, so time passes only when they say so. The drawing tests advance whole frames and read the
 * recorded commands as text. An overlay must be linked with the field widget before it fades, and
 * attachOverlay makes it the one the presenter talks to.
 */
#include "match3/game/field/screen/GameScreenOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/scene/Scene.h"
#include "display/scene/SceneContainer.h"
#include "display/shape/RoundRect.h"
#include "error/Error.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/game/field/screen/OverlayRig.h"
#include "match3/game/field/screen/ScreenOverlayGolden.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/widget/GameFieldWidget.h"

namespace match3 {
namespace {

using testsupport::OverlayRig;

// Reads cells written as "row,column" and separated by spaces, such as "0,0 3,6". Reading stops at
// the first incomplete cell, and empty text gives an empty region.
FieldRegion Parse(const std::string& cells) {
    FieldRegion region;
    std::istringstream in(cells);
    int32_t row = 0, column = 0;
    char comma = 0;
    while (in >> row >> comma >> column)
        region.add(row, column);
    return region;
}

// Writes cells in the same form that Parse reads, keeping the list's order, so a comparison with
// the expected text also checks the order in which the overlay holds them.
std::string Cells(const std::vector<GameScreenOverlay::HighlightCell*>& cells) {
    std::string out;
    for (const GameScreenOverlay::HighlightCell* cell : cells)
        out += (out.empty() ? "" : " ") + std::to_string(cell->row) + "," +
               std::to_string(cell->column);
    return out;
}

class GameScreenOverlayTest : public ::testing::Test {
protected:
    // A fresh overlay linked with the rig's widget, outside the tree: its updates are the
    // test's own.
    kestrel::DisplayRef<GameScreenOverlay> linked() {
        auto overlay = kestrel::DisplayObject::Make<GameScreenOverlay>();
        overlay->linkWithField(rig.widget.get());
        // The extra reference keeps the overlay alive after the test's own variable is gone, so
        // that TearDown can still dispose it.
        made.push_back(overlay);
        return overlay;
    }
    // Runs while the rig and its widget still exist, so the overlays are disposed before the field
    // they are linked with. Some tests dispose an overlay themselves, hence the check.
    void TearDown() override {
        for (auto& overlay : made)
            if (!overlay->disposed())
                overlay->dispose();
    }

    // Declared before the list of overlays, so it is destroyed after that list.
    OverlayRig rig;
    std::vector<kestrel::DisplayRef<GameScreenOverlay>> made;
};

// Replays recorded scenarios and compares the whole visible state after every step, so a wrong
// transition is reported at the step where it first shows.
TEST_F(GameScreenOverlayTest, FollowsTheStateTableStepByStep) {
    std::map<std::string, FieldRegion> regions;
    for (const golden::OverlayRegion& r : golden::OverlayRegions)
        regions[r.name] = Parse(r.cells);
    for (const golden::OverlayScenario& scenario : golden::OverlayScenarios) {
        // Each scenario starts from a new overlay, while the steps within it build on one another.
        auto overlay = linked();
        int step = 0;
        for (const golden::OverlayStep& s : scenario.steps) {
            const std::string region = s.region;
            // A step without a region name passes a null pointer, which is a different input from
            // a region with no cells.
            const FieldRegion* cells = region.empty() ? nullptr : &regions.at(region);
            switch (s.op) {
                case 'U':
                    overlay->updateHighlight(s.priority, s.active, cells);
                    break;
                case 'R':
                    overlay->resetHighlight(s.priority, s.active, cells);
                    break;
                case 'Z':
                    overlay->reset();
                    break;
                // Any other operation letter is a passage of time by the step's own dt.
                default:
                    overlay->doOwnUpdate(s.dt);
                    break;
            }
            // The step number is raised here, once for each step, so all the checks below report
            // the same zero-based position.
            const std::string at = std::string(scenario.name) + ", step " + std::to_string(step++);
            EXPECT_EQ(overlay->status(), s.status) << at;
            EXPECT_NEAR(overlay->strength(), s.strength, 1e-12) << at;
            EXPECT_EQ(overlay->activePriority(), s.activePriority) << at;
            EXPECT_EQ(Cells(overlay->currentCells()), s.current) << at;
            EXPECT_EQ(Cells(overlay->pendingCells()), s.pending) << at;
            EXPECT_EQ(overlay->nextActive(), s.nextActive) << at;
        }
    }
}

// The request itself is accepted before linking and the status becomes Appear, but the update
// leaves the timer at 0. The field layer keeps the position set by hand and stays a child of the
// overlay.
TEST_F(GameScreenOverlayTest, NeitherFadesNorPlacesItsFieldLayerUntilLinked) {
    auto overlay = kestrel::DisplayObject::Make<GameScreenOverlay>();
    made.push_back(overlay);
    const FieldRegion region = OverlayRig::Region({{1, 1}});
    overlay->updateHighlight(GameScreenOverlay::PriorityScript, true, &region);
    overlay->primaryFieldObject().transform().setPosition(3, 4);
    overlay->doOwnUpdate(0.2);
    EXPECT_EQ(overlay->status(), GameScreenOverlay::StatusAppear);
    EXPECT_EQ(overlay->timer(), 0);
    EXPECT_EQ(overlay->primaryFieldObject().transform().matrix().tx, 3);
    EXPECT_EQ(overlay->primaryFieldObject().parent(), overlay.get());
}

TEST_F(GameScreenOverlayTest, TheFieldLayerStandsOnTheFieldViewsCentreNode) {
    rig.play();
    // The view's camera scales and moves the content; the centre node stays at the middle.
    rig.frame(0);
    GameFieldView& view = *rig.widget->presenter().view;
    // These three points do not lie on one line, so agreement on all of them means the two nodes
    // share the same scale, rotation and offset, not just the same origin.
    const kestrel::Point2D points[] = {{0, 0}, {100, 50}, {-70, 30}};
    for (const kestrel::Point2D& p : points) {
        // localToGlobal converts the point in place, so each node needs its own copy.
        kestrel::Point2D onCentre = p, onLayer = p;
        view.center().localToGlobal(onCentre);
        rig.overlay->primaryFieldObject().localToGlobal(onLayer);
        EXPECT_NEAR(onLayer.x, onCentre.x, 1e-9) << p.x << "," << p.y;
        EXPECT_NEAR(onLayer.y, onCentre.y, 1e-9) << p.x << "," << p.y;
    }
    // The loop only shows that the two nodes agree; this fixes where they stand, so an error
    // common to both is caught as well.
    kestrel::Point2D middle(0, 0);
    rig.overlay->primaryFieldObject().localToGlobal(middle);
    EXPECT_NEAR(middle.x, 360, 1e-9);
    EXPECT_NEAR(middle.y, 360, 1e-9);
}

// The extra objects are held by counted reference: one its giver disposed meanwhile is let go
// without a second dispose; one still live is disposed with its set.
TEST_F(GameScreenOverlayTest, DropsItsExtraObjectsWithTheirSetDisposingOnlyLiveOnes) {
    using Objects = std::vector<kestrel::DisplayObject*>;
    constexpr int32_t Booster = GameScreenOverlay::PriorityBooster;
    const FieldRegion region = OverlayRig::Region({{0, 0}});
    // Each case pairs a way of handing the objects over with a way of losing them, because current
    // and pending sets are released on different paths.
    struct Drop {
        const char* how;
        // Hands the objects over, then drops the set that holds them.
        void (*give)(GameScreenOverlay&, const FieldRegion&, const Objects&);
        void (*drop)(GameScreenOverlay&, const FieldRegion&);
    };
    const auto shown = [](GameScreenOverlay& o, const FieldRegion& r, const Objects& given) {
        o.updateHighlight(Booster, true, &r, &given);
    };
    const Drop drops[] = {
        {"rotated away by the next request", shown,
         [](GameScreenOverlay& o, const FieldRegion& r) {
             // The highlight is switched off and given time to fade, and the next request then
             // takes its place; that change lets go of the old objects.
             o.updateHighlight(Booster, false, &r);
             o.doOwnUpdate(0.2);
             o.updateHighlight(GameScreenOverlay::PriorityHint, true, &r);
         }},
        {"replaced while pending",
         [](GameScreenOverlay& o, const FieldRegion& r, const Objects& given) {
             // The first highlight has no objects and is already shown, so the second request has
             // to wait as pending. The third replaces it there before it is ever shown.
             o.updateHighlight(Booster, true, &r);
             o.doOwnUpdate(0.2);
             o.updateHighlight(Booster, true, &r, &given);
             // A failed assertion here leaves only this function, not the whole test, so the
             // checks in the loop still run.
             ASSERT_EQ(o.pendingObjects().size(), 1u);
         },
         [](GameScreenOverlay& o, const FieldRegion& r) { o.updateHighlight(Booster, true, &r); }},
        {"reset", shown, [](GameScreenOverlay& o, const FieldRegion&) { o.reset(); }},
        {"reset to off", shown,
         [](GameScreenOverlay& o, const FieldRegion& r) {
             // A reset to an inactive highlight must release the objects at once, with no update
             // in between.
             o.resetHighlight(GameScreenOverlay::PriorityHighest, false, &r);
         }},
        {"overlay disposed", shown, [](GameScreenOverlay& o, const FieldRegion&) { o.dispose(); }},
    };
    for (const Drop& drop : drops) {
        // Every case runs twice: once with the picture still live, which the overlay must dispose,
        // and once with it disposed beforehand, which the overlay must only let go.
        for (const bool giverDisposes : {false, true}) {
            const std::string at = std::string(drop.how) + (giverDisposes ? ", giver" : "");
            auto overlay = linked();
            auto picture = kestrel::DisplayObject::Make<kestrel::RoundRect>(10, 10, 0xffffffffu);
            rig.root->appendChild(picture.get());
            drop.give(*overlay, region, Objects{picture.get()});
            // The third reference proves that the overlay really took the picture; without it the
            // later checks could pass for an overlay that ignored the objects.
            EXPECT_EQ(picture->refs(), 3) << at << ": the test, the root and the overlay";
            if (giverDisposes)
                picture->dispose();
            EXPECT_NO_THROW(drop.drop(*overlay, region)) << at;
            EXPECT_TRUE(picture->disposed()) << at;
            // Disposal also takes the picture out of the root, so the count falls from 3 to 1 once
            // the overlay has let go.
            EXPECT_EQ(picture->refs(), 1) << at << ": only the test holds it";
        }
    }
}

TEST_F(GameScreenOverlayTest, AttachOverlayLinksItAndGivesThePresenterTheOverlay) {
    EXPECT_EQ(rig.overlay->linkedField(), rig.widget.get());
    const FieldRegion region = OverlayRig::Region({{2, 2}});
    rig.overlay->updateHighlight(GameScreenOverlay::PriorityScript, true, &region);
    // The highlight must be active first, otherwise the zero expected after skipping the hint
    // would prove nothing.
    ASSERT_EQ(rig.overlay->activePriority(), GameScreenOverlay::PriorityScript);
    // Skipping the hint clears the highlight through the presenter, at the highest priority.
    rig.widget->skipHint();
    EXPECT_EQ(rig.overlay->activePriority(), 0);
    EXPECT_FALSE(rig.overlay->nextActive());

    try {
        // A null overlay is refused with an error, so detaching cannot be done by attaching null.
        rig.widget->attachOverlay(nullptr);
        ADD_FAILURE() << "a missing overlay is accepted";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "expected GameScreenOverlay");
    }

    // An overlay disposed after another was attached leaves the newer one with the presenter;
    // the one attached last unhooks itself when disposed.
    auto second = linked();
    rig.widget->attachOverlay(second.get());
    // The older overlay goes first. If its disposal cleared the presenter's overlay without
    // comparing the two, skipHint below would no longer reach the second one.
    rig.overlay->dispose();
    second->updateHighlight(GameScreenOverlay::PriorityScript, true, &region);
    rig.widget->skipHint();
    EXPECT_EQ(second->activePriority(), 0);
    second->dispose();
    // With the last attached overlay gone the presenter must have none, so the call has to pass
    // without touching the disposed object.
    EXPECT_NO_THROW(rig.widget->skipHint());
}

// Counts the lines of a frame's commands that start with the prefix.
size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind with start position 0 can match only at the beginning of a line, so the same words
    // further inside a line are not counted.
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// The triangles of the draws between two lines (indices into lines).
int32_t Triangles(const std::vector<std::string>& lines, size_t from, size_t to) {
    // The range includes the first index and excludes the last, so neighbouring ranges can share a
    // boundary without counting a draw twice.
    int32_t sum = 0;
    for (size_t i = from; i < to; ++i) {
        const size_t at = lines[i].find(" triangles=");
        // " triangles=" is 11 characters long, so the number starts 11 places on, and stoi stops
        // at the first character after its digits. Lines that are not draws or carry no count add
        // nothing.
        if (lines[i].rfind("draw ", 0) == 0 && at != std::string::npos)
            sum += std::stoi(lines[i].substr(at + 11));
    }
    return sum;
}

// These two lines mark where the passes begin and are matched in full, so a change to any action
// number makes the search fail and not silently find another pass.
constexpr const char* StampActions = "stencilActions compare=7 pass=2 depthFail=2 stencilFail=2";
constexpr const char* DimActions = "stencilActions compare=8 pass=1 depthFail=1 stencilFail=1";

TEST_F(GameScreenOverlayTest, DrawsTheCellsAndObjectsIntoTheStencilThenOneDimmingRectangle) {
    rig.play();
    auto picture = kestrel::DisplayObject::Make<kestrel::RoundRect>(80, 40, 0xff00ff00u);
    picture->setRadius(12);
    picture->transform().setPosition(30, 600);
    rig.root->appendChild(picture.get());
    rig.frame(0);
    // The picture is drawn alone first to learn its triangle count, which the test then need not
    // assume for a rounded shape.
    const std::vector<std::string> alone = rig.commands(picture.get());
    const int32_t pictureTriangles = Triangles(alone, 0, alone.size());
    ASSERT_GT(pictureTriangles, 0);

    // Nothing is drawn while nothing is highlighted.
    EXPECT_EQ(Count(rig.commands(rig.overlay.get()), "draw "), 0u);

    const FieldRegion region = OverlayRig::Region({{0, 0}, {0, 1}, {4, 4}, {8, 8}, {3, 6}});
    const std::vector<kestrel::DisplayObject*> given{picture.get()};
    rig.overlay->updateHighlight(GameScreenOverlay::PriorityScript, true, &region, &given);
    // One frame of 0.3 completes the fade in, as the status check confirms, so the commands below
    // show a settled overlay.
    rig.frame(0.3);
    ASSERT_EQ(rig.overlay->status(), GameScreenOverlay::StatusStaying);
    ASSERT_EQ(rig.overlay->currentObjects().size(), 1u);

    const std::vector<std::string> lines = rig.commands(rig.overlay.get());
    // The line count stands for "not found". The two assertions after the loop reject that value,
    // so a missing pass cannot slip through as an empty range.
    size_t stamp = lines.size(), dim = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first stamping line and the last dimming line are kept; the counts further down
        // require exactly one of each, so the choice cannot hide a repeated pass.
        if (lines[i] == StampActions && stamp == lines.size())
            stamp = i;
        if (lines[i] == DimActions)
            dim = i;
    }
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    ASSERT_LT(stamp, dim) << "the stencil is written first\n" << all;
    ASSERT_LT(dim, lines.size());
    EXPECT_EQ(Count(lines, "stencilActions compare=7"), 1u);
    EXPECT_EQ(Count(lines, "stencilActions compare=8"), 1u);
    // One stencil reference, set before the stamping pass draws.
    ASSERT_EQ(Count(lines, "stencilRef "), 1u);
    // This loop has no bound of its own; it ends because the assertion above has shown that one
    // such line exists.
    size_t ref = 0;
    while (lines[ref].rfind("stencilRef ", 0) != 0)
        ++ref;
    EXPECT_LT(ref, dim);
    EXPECT_LT(Triangles(lines, 0, stamp), 1) << "nothing is drawn before the stamping pass";
    // Five squares of two triangles and the picture go into the stencil, then the rectangle.
    EXPECT_EQ(Triangles(lines, stamp, dim), 5 * 2 + pictureTriangles);
    // The two triangles are the single rectangle over the screen. Both the triangle and the draw
    // count are checked, as two draws of one triangle each would give the same sum.
    EXPECT_EQ(Triangles(lines, dim, lines.size()), 2);
    EXPECT_EQ(Count(std::vector<std::string>(lines.begin() + static_cast<long>(dim), lines.end()),
                    "draw "),
              1u);
}

// The demo's overlay: made by the scripts and put in the screen's root with no block of its
// own. Arming a booster still dims the screen around the board's cells.
TEST_F(GameScreenOverlayTest, WithoutABlockTheShadowCoversTheSceneItStandsIn) {
    rig.play();
    auto overlay = linked();
    rig.root->appendChild(overlay.get());
    // Attaching replaces the rig's own overlay at the presenter, so the booster click below
    // highlights cells on this one.
    rig.widget->attachOverlay(overlay.get());
    rig.widget->presenter().setInteractive(true);
    // The highlight comes from the game's own booster path and not from a direct request, which is
    // why the number of cells is read from the overlay later.
    rig.widget->presenter().interaction.clickBooster("hammer");
    ASSERT_EQ(overlay->activePriority(), GameScreenOverlay::PriorityBooster);
    rig.frame(0.3);
    ASSERT_EQ(overlay->status(), GameScreenOverlay::StatusStaying);

    // Outside a scene there is no screen to cover.
    EXPECT_EQ(Count(rig.commands(overlay.get()), "draw "), 0u);

    // Nothing but the parent changes: with the root inside a scene, the same overlay in the same
    // state now has an area to cover.
    rig.harness.scene().scene().appendChild(rig.root.get());
    const std::vector<std::string> lines = rig.commands(overlay.get());
    size_t dim = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == DimActions)
            dim = i;
    ASSERT_LT(dim, lines.size());
    // No extra objects were given, so the stencil holds only two triangles for each highlighted
    // cell.
    EXPECT_EQ(Triangles(lines, 0, dim), 2 * static_cast<int32_t>(overlay->currentCells().size()));
    EXPECT_EQ(Triangles(lines, dim, lines.size()), 2) << "one rectangle dims the screen";
    // Takes the rig's root out of the harness scene again, so the scene no longer holds it when
    // the fixture is torn down.
    rig.root->removeFromParent();
}

}  // namespace
}  // namespace match3
