// The avatar discs, widgets and selector over a recording GPU context and scripted providers:
// the placeholder's bars and the carousel's layout and glide against
// tests/tools/avatar_views_golden.py (tests/data/avatar-views.txt), the discs' states as they
// meet the storages, and the selector's touches and slot links.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "display/events/UserInputController.h"
#include "display/support/DrawRig.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/KestrelError.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarSelector.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarWidget.h"
#include "match3/model/user/avatar/Avatars.h"
#include "platform/headless/HeadlessHost.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testsupport::Drawn;

// A load answered by hand. Here a second deliver or fail does nothing, and a cancel is always
// followed by the not-available answer and the completion.
class DiscLoad : public IAvatarProviderRequest {
public:
    DiscLoad(std::string ref, std::shared_ptr<IAvatarListener> l)
        : reference(std::move(ref)), listener(std::move(l)) {}
    void cancel() override {
        ++cancels;
        fail();
    }
    void deliver() {
        // The listener is moved out before it is called, so a cancel from within the callbacks
        // cannot answer it twice.
        if (auto l = std::move(listener)) {
            l->onAvatarImageReady(std::make_shared<kestrel::BitmapValue>(
                kestrel::Bitmap{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)}));
            l->onAvatarRequestCompleted();
        }
    }
    void fail() {
        if (auto l = std::move(listener)) {
            l->onAvatarImageNotAvailable();
            l->onAvatarRequestCompleted();
        }
    }
    std::string reference;
    std::shared_ptr<IAvatarListener> listener;
    int cancels = 0;
};

// Records the requests of discs, storages and selector slots alike. Several may carry the same
// reference, and then the listener tells them apart.
class DiscProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener, const AvatarSize&,
                                     std::string_view, std::string_view reference) override {
        requests.push_back(std::make_shared<DiscLoad>(std::string(reference), std::move(listener)));
        return requests.back();
    }
    std::string toGroup(std::string_view, std::string_view) const override { return "test"; }
    bool shouldCache() const override { return false; }
    bool isSameSource(std::string_view a, std::string_view b) const override { return a == b; }
    bool needUsercontentLink() const override { return false; }

    // Returns the newest request for the reference, or null if there was none.
    std::shared_ptr<DiscLoad> last(std::string_view reference) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if ((*it)->reference == reference)
                return *it;
        return nullptr;
    }
    std::vector<std::shared_ptr<DiscLoad>> requests;
};

// The golden file's lines that begin with the word, split into numbers after it.
std::vector<std::vector<double>> ViewsGolden(const std::string& word) {
    std::ifstream in(GEMVALE_TEST_DATA "/avatar-views.txt");
    // A file that cannot be opened is reported here and yields no rows; the helpers that count
    // their rows then fail as well instead of passing on nothing.
    EXPECT_TRUE(in) << "tests/data/avatar-views.txt";
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        // The word itself is not stored, so row[0] is the first number after it.
        if (first != word)
            continue;
        std::vector<double> row;
        double v;
        while (fields >> v)
            row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// Puts the views under one root with an input controller, on top of the drawing rig. Tests advance
// time with step, collect vertices with draw, and act as one finger through press, move and lift.
class AvatarViewsTest : public kestrel::testsupport::DrawRig {
protected:
    void SetUp() override {
        DrawRig::SetUp();
        auto owned = std::make_unique<DiscProvider>();
        provider = owned.get();
        avatars.registerProvider("t", std::move(owned));
        auto builtin = std::make_unique<DiscProvider>();
        defaults = builtin.get();
        avatars.registerProvider("gemvale", std::move(builtin));
        // Equal sizes on both sides make touch coordinates the same as the units of the root, so
        // tests can press at a disc's own x and y.
        input.resize(1000, 1000, 1000, 1000);
    }
    void TearDown() override {
        // The views are disposed before the rig below them is torn down; a test may have disposed
        // the root already.
        if (!root->disposed())
            root->dispose();
        DrawRig::TearDown();
    }

    // Without an id the disc has nothing to request and shows its placeholder.
    kestrel::DisplayRef<AvatarObject> disc(std::string_view id = {}) {
        return kestrel::DisplayObject::Make<AvatarObject>(avatars, AvatarSize::Normal, id);
    }
    Drawn draw(kestrel::DisplayObject* node) {
        return frame([&] { render.render(node); });
    }
    // Updates the tree under the root, which is also when blocks are laid out. A view that is not
    // attached to the root gets neither.
    void step(double dt = 1.0 / 60) { kestrel::DisplayObjectUpdateList::Update(root.get(), dt); }
    std::shared_ptr<kestrel::FixedBlock> block(double w, double h) {
        auto b = std::make_shared<kestrel::FixedBlock>(root.get());
        b->setLeft(0);
        b->setTop(0);
        b->setRight(w);
        b->setBottom(h);
        return b;
    }
    // A selector with side neighbours, discs of radius 100, in a 600 × 300 box, with the slots
    // "s0" ... of avatars "t:s0" ..., and laid out.
    kestrel::DisplayRef<AvatarSelector> selector(int32_t side, int slots,
                                                 bool needsBitmap = false) {
        auto s = kestrel::DisplayObject::Make<AvatarSelector>(avatars, side, 100);
        root->appendChild(s.get());
        s->assignBlock(block(600, 300));
        // The slots are added before the first step, so the layout finds them in place; tests that
        // need slots added later do it themselves.
        for (int i = 0; i < slots; ++i)
            s->add("s" + std::to_string(i), "t:s" + std::to_string(i), needsBitmap);
        step();
        return s;
    }
    void press(double x, double y) {
        finger = input.beginInput();
        // The finger is placed before the touch begins, so that the press starts at the given
        // point and not at the position the input had before.
        input.moveTouch(finger, x, y);
        input.beginTouch(finger);
        input.process();
    }
    void move(double x, double y) {
        input.moveTouch(finger, x, y);
        input.process();
    }
    // Ends the touch, then the input, and processes both, so the view sees the release before the
    // next press makes a new input.
    void lift() {
        input.endTouch(finger);
        input.endInput(finger);
        input.process();
    }

    kestrel::platform::HeadlessHost host;
    kestrel::testing::SequenceRandom random{{0.5}};
    Avatars avatars{random, device};
    DiscProvider* provider = nullptr;
    DiscProvider* defaults = nullptr;
    // Declared before the controller, which is given its raw pointer.
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    kestrel::UserInputController input{root.get()};
    int32_t finger = 0;
};

// Compares the drawn placeholder with the golden rows of one moment. In a row, column 1 is the
// time, column 3 the value expected in the fifth vertex component, and columns 4 to 11 the x and y
// of four corners. The bars must be drawn in the order of the file.
void ExpectBars(const Drawn& drawn, double time) {
    const auto golden = ViewsGolden("bars");
    // Twelve bars of four vertices. It is an ASSERT because the loop indexes the vertices.
    ASSERT_EQ(drawn.vertices.size(), 48u);
    int bar = 0;
    for (const auto& row : golden) {
        // An exact comparison is fine for the times used, 0 and 0.25, which a double holds without
        // rounding.
        if (row[1] != time)
            continue;
        for (int v = 0; v < 4; ++v) {
            const auto& vertex = drawn.vertices[bar * 4 + v];
            EXPECT_NEAR(vertex[0], row[4 + 2 * v], 1e-4) << "bar " << bar << " vertex " << v;
            EXPECT_NEAR(vertex[1], row[5 + 2 * v], 1e-4) << "bar " << bar << " vertex " << v;
            EXPECT_EQ(vertex[4], row[3]) << "bar " << bar;
        }
        ++bar;
    }
    // Makes sure that rows for this time were found; a time missing from the file would otherwise
    // compare nothing.
    EXPECT_EQ(bar, 12);
}

TEST_F(AvatarViewsTest, ADiscWithoutIdSpinsItsBarsForEverAndTouchesNoStorage) {
    auto node = disc();
    EXPECT_EQ(node->radius(), 128);
    // The placeholder is made by drawing, not by the constructor, so a draw has to come before the
    // check.
    draw(node.get());
    ASSERT_NE(node->placeholder(), nullptr);
    // A new radius resizes the bars already made at once.
    node->setRadius(50);
    EXPECT_EQ(node->placeholder()->size(), 50);
    Drawn at0 = draw(node.get());
    ExpectBars(at0, 0);
    // The bars are plain coloured quads on the empty texture, so they can be drawn before any
    // picture exists.
    EXPECT_EQ(at0.texture, render.empty_texture());
    node->update(0.25);
    ExpectBars(draw(node.get()), 0.25);
    // Reading both storages shows that a disc without id did not even query for the default
    // avatar.
    EXPECT_EQ(avatars.storage(AvatarSize::Normal).count(), 0);
    EXPECT_EQ(avatars.storage(AvatarSize::Small).count(), 0);
    EXPECT_TRUE(provider->requests.empty());
    EXPECT_TRUE(defaults->requests.empty());
    node->dispose();
}

TEST_F(AvatarViewsTest, TheSameIdAgainMakesNoNewRequest) {
    auto node = disc("t:a");
    node->setId("t:a");
    draw(node.get());
    EXPECT_EQ(provider->requests.size(), 1u);
    node->setId("t:b");
    // Counted without a draw in between: a new id asks for its picture within setId, not on the
    // next frame.
    EXPECT_EQ(provider->requests.size(), 2u);
    node->dispose();
}

TEST_F(AvatarViewsTest, AResidentPictureIsDrawnOnTheNextFrameWithoutPlaceholder) {
    auto node = disc("t:a");
    // While t:a is still loading, the draw makes the placeholder that has to disappear later.
    draw(node.get());
    ASSERT_NE(node->placeholder(), nullptr);
    // Loaded through the storage and not through the disc, so the picture is already resident when
    // the disc is given this id.
    avatars.storage(AvatarSize::Normal).query("t:b", true);
    provider->last("b")->deliver();
    node->setRadius(40);
    node->setId("t:b");
    Drawn drawn = draw(node.get());
    EXPECT_EQ(node->placeholder(), nullptr);
    // One quad instead of the 48 vertices of the bars. With radius 40 its corners lie at plus and
    // minus 40 around the disc's origin.
    ASSERT_EQ(drawn.vertices.size(), 4u);
    EXPECT_EQ(drawn.positions(),
              (std::vector<std::array<double, 2>>{{-40, -40}, {40, -40}, {-40, 40}, {40, 40}}));
    // The last vertex, at (40, 40), has texture coordinates (1, 1), so the quad shows the whole
    // texture, not mirrored.
    EXPECT_EQ(drawn.vertices[3][2], 1);
    EXPECT_EQ(drawn.vertices[3][3], 1);
    EXPECT_EQ(drawn.texture, avatars.storage(AvatarSize::Normal).query("t:b", false)->getTexture());
    EXPECT_NE(drawn.texture, 0);
    node->dispose();
}

TEST_F(AvatarViewsTest, AMissingPictureShowsTheDefaultOneAndWithoutThatThePlaceholder) {
    struct Case {
        const char* name;
        bool defaultArrives;
        size_t vertices;
    };
    for (const Case& c : {Case{"default there", true, 4}, Case{"default missing", false, 48}}) {
        SCOPED_TRACE(c.name);
        const std::string id = std::string("t:") + c.name;
        auto node = disc(id);
        provider->last(c.name)->fail();
        // Drawing the failed avatar is what asks for the default one, so this draw must come
        // before looking up its request.
        draw(node.get());
        auto fallback = defaults->last("default");
        ASSERT_NE(fallback, nullptr);
        c.defaultArrives ? fallback->deliver() : fallback->fail();
        Drawn drawn = draw(node.get());
        // Four vertices are the quad of the default picture, 48 are the bars shown when that is
        // missing too.
        EXPECT_EQ(drawn.vertices.size(), c.vertices);
        EXPECT_EQ(node->placeholder() == nullptr, c.defaultArrives);
        node->dispose();
        // Calls the storage's own handler to empty it, so that the second case requests the
        // default avatar anew instead of finding the picture of the first.
        avatars.storage(AvatarSize::Normal).on_context_lost(device);
    }
}

TEST_F(AvatarViewsTest, AMalformedIdIsRefusedAndLeavesThePlaceholderDrawing) {
    try {
        disc("nocolon");
        FAIL() << "no error";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "invalid_ava_id");
        EXPECT_EQ(e.toString(), "invalid_ava_id: Invalid avatar id nocolon");
    }
    auto node = disc("t:a");
    // The provider part is empty here. The disc had a valid id, and a refusal does not bring it
    // back: the request is gone, the id is empty and the bars are drawn.
    EXPECT_THROW(node->setId(":first"), kestrel::KestrelError);
    EXPECT_FALSE(node->hasRequest());
    EXPECT_EQ(node->id(), "");
    EXPECT_EQ(draw(node.get()).vertices.size(), 48u);
    // Refused again, not taken for the current id.
    EXPECT_THROW(node->setId(":first"), kestrel::KestrelError);
    node->dispose();
}

TEST_F(AvatarViewsTest, AWidgetCentresItsDiscAsLargeAsFitsAndACornerTouchHits) {
    auto widget = kestrel::DisplayObject::Make<AvatarWidget>(avatars, AvatarSize::Small, "t:w");
    root->appendChild(widget.get());
    widget->assignBlock(block(200, 100));
    step();
    AvatarObject* node = widget->avatar();
    EXPECT_EQ(node->size().id, std::string("small"));
    // The box is 200 x 100, so the shorter side limits the radius to 50, and the disc sits in the
    // middle at (100, 50).
    EXPECT_EQ(node->radius(), 50);
    EXPECT_EQ(node->transform().x(), 100);
    EXPECT_EQ(node->transform().y(), 50);
    // The whole square, not only the disc.
    EXPECT_TRUE(node->doOwnHitTest(-49, 49));
    EXPECT_TRUE(node->doOwnHitTest(50, -50));
    // The edges at 50 belong to the square; half a unit beyond them does not.
    EXPECT_FALSE(node->doOwnHitTest(50.5, 0));
    root->precomputeTree();
    // Seen from the disc at (100, 50) this point is (-47, -47). It is about 66 away from the
    // centre, outside the radius of 50, but inside the square.
    EXPECT_EQ(root->hitTest(53, 3), node);
    widget->setId("t:v");
    EXPECT_EQ(node->id(), "t:v");
}

// Compares the discs with the golden rows of one scroll position. The columns are scroll, disc
// index, alpha, scale, x and y.
void ExpectDiscs(const AvatarSelector& s, double scroll) {
    int n = 0;
    for (const auto& row : ViewsGolden("disc")) {
        // The scroll is the literal passed by the test, not the one the selector computed. Read
        // from the file, 0.3 gives the same double as in the source, so the exact comparison
        // holds.
        if (row[0] != scroll)
            continue;
        const int k = static_cast<int>(row[1]);
        SCOPED_TRACE("disc " + std::to_string(k));
        AvatarObject* d = s.disc(k);
        EXPECT_NEAR(d->alpha(), row[2], 1e-9);
        EXPECT_NEAR(d->transform().scaleX(), row[3], 1e-9);
        EXPECT_NEAR(d->transform().scaleY(), row[3], 1e-9);
        EXPECT_NEAR(d->transform().x(), row[4], 1e-9);
        EXPECT_NEAR(d->transform().y(), row[5], 1e-9);
        ++n;
    }
    // Seven rows must match, so a scroll position missing from the file fails instead of passing
    // unnoticed.
    EXPECT_EQ(n, 7);
}

TEST_F(AvatarViewsTest, SideTwoPlacesSevenDiscsAtRestAndMidGlide) {
    auto s = selector(2, 3);
    // Two neighbours on both sides and the middle make five; one more disc at either end gives
    // seven. With side 1 the same sum gives five.
    ASSERT_EQ(s->count(), 7);
    ExpectDiscs(*s, 0);
    // The middle disc is drawn last, the outer ones first.
    EXPECT_EQ(s->lastChild(), s->disc(3));
    EXPECT_EQ(s->firstChild(), s->disc(0));
    // Three slots on seven discs: every disc shows one, the list repeats.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(s->disc(k)->id(), "t:s" + std::to_string(k % 3)) << k;
    // The current slot is the one on the middle disc: disc 3 shows slot 3 % 3 = 0.
    EXPECT_EQ(s->getCurrent()->id(), "s0");
    press(300, 150);
    move(225, 150);
    step();
    // The finger went 75 units to the left, and 250 units make one slot: 75 / 250 = 0.3. Dragging
    // left increases the scroll.
    EXPECT_NEAR(s->scroll(), 0.3, 1e-12);
    ExpectDiscs(*s, 0.3);
}

TEST_F(AvatarViewsTest, ADragOf250UnitsMovesOneSlotAndAFlingOfThatMuchGoesOnePointThreeFiveOn) {
    auto s = selector(2, 5);
    press(300, 150);
    move(50, 150);
    EXPECT_EQ(s->scroll(), 1);
    EXPECT_EQ(s->getCurrent()->id(), "s1");
    EXPECT_EQ(s->inertia(), 250);
    lift();
    EXPECT_FALSE(s->touchCaptured());
    // The fling starts from scroll 1 and adds 1.35 for an inertia of 250, so 2.35 is rounded to a
    // whole slot and the glide ends with a disc in the middle.
    EXPECT_EQ(s->targetScroll(), AvatarSelector::Round(1 + 1.35));
    // Up and down again: vertical moves change nothing.
    press(300, 150);
    move(300, 250);
    // No step ran since the fling, so the scroll has not started to glide and is still exactly 1.
    EXPECT_EQ(s->scroll(), 1);
    lift();
}

TEST_F(AvatarViewsTest, ATapOnANeighbourGlidesItToTheMiddleFrameByFrame) {
    struct Case {
        double travel;
        double target;
    };
    // The two cases sit on either side of the tap limit: a path of 20 units is still a tap, 21 is
    // a drag.
    for (const Case& c : {Case{20, 1}, Case{21, 0}}) {
        SCOPED_TRACE(c.travel);
        auto s = selector(2, 5);
        // Disc 4, right of the middle.
        press(450, 180);
        // Half the travel out and half back: the path adds up to c.travel while the finger ends
        // where it began, so the scroll has no net change and the travel alone decides.
        move(450 + c.travel / 2, 180);
        move(450, 180);
        EXPECT_EQ(s->travel(), c.travel);
        lift();
        EXPECT_EQ(s->targetScroll(), c.target);
        if (c.target == 1) {
            for (const auto& row : ViewsGolden("glide")) {
                step();
                EXPECT_NEAR(s->scroll(), row[1], 1e-12) << "frame " << row[0];
            }
            // The glide finishes on the whole number itself, not merely near it. The loops in the
            // slot test below rely on this when they wait for an exact scroll.
            EXPECT_EQ(s->scroll(), 1);
            EXPECT_EQ(s->getCurrent()->id(), "s1");
        }
        // Both cases use the same root, so the first selector must go before the next one is
        // pressed at the same place.
        s->dispose();
    }
}

TEST_F(AvatarViewsTest, SlotsLinkToTheWindowAndLoadTheirBitmapOnlyThere) {
    auto s = selector(1, 20, true);
    ASSERT_EQ(s->count(), 5);
    const auto& slots = s->slots();
    // The window at 0 spans 18, 19, 0, 1, 2.
    EXPECT_EQ(slots[18]->linkedDisc(), s->disc(0));
    EXPECT_EQ(slots[3]->linkedDisc(), nullptr);
    // A tap on disc 3 brings slot 1 to the middle.
    press(s->disc(3)->transform().x(), 150);
    lift();
    // At most 120 frames of a sixtieth of a second, so a glide that never arrives ends in the
    // ASSERT below instead of an endless loop.
    for (int i = 0; i < 120 && s->scroll() != 1; ++i)
        step();
    ASSERT_EQ(s->scroll(), 1);
    // At scroll 1 the window is 19, 0, 1, 2, 3, so slot 3 comes in on the last disc and slot 18
    // drops out.
    EXPECT_EQ(slots[3]->linkedDisc(), s->disc(4));
    EXPECT_EQ(slots[18]->linkedDisc(), nullptr);
    // Back to 0: slot 3 left the window, though the new one wraps past the end of the list.
    press(s->disc(1)->transform().x(), 150);
    lift();
    for (int i = 0; i < 120 && s->scroll() != 0; ++i)
        step();
    ASSERT_EQ(s->scroll(), 0);
    EXPECT_EQ(slots[3]->linkedDisc(), nullptr);
    EXPECT_EQ(slots[18]->linkedDisc(), s->disc(0));
    // Slot 3 came in once and started its only load; slot 10 never did (the slots were added
    // before the layout, which links nothing).
    EXPECT_TRUE(slots[3]->loadStarted());
    EXPECT_FALSE(slots[10]->loadStarted());
    EXPECT_FALSE(slots[10]->isReady());
    EXPECT_FALSE(s->isReady());
    // The bitmap loads go to the normal size's provider without the storages' entries.
    size_t loads = 0;
    for (const auto& r : provider->requests)
        loads += r->reference == "s0";
    // The picture s0 is asked for twice: once by the storage for the disc to draw, and once by the
    // slot for its own bitmap.
    EXPECT_EQ(loads, 2u);
    auto load = provider->requests[0];
    // Both requests have the same reference. The slot's own one is recognised by its listener,
    // which is the slot itself.
    for (const auto& r : provider->requests)
        if (r->reference == "s0" && r->listener.get() == slots[0].get())
            load = r;
    ASSERT_EQ(load->listener.get(), slots[0].get());
    load->deliver();
    // The selector is ready as soon as its current slot is; the other slots, such as slot 10, may
    // still be without a bitmap.
    EXPECT_TRUE(s->isReady());
    EXPECT_NE(slots[0]->bitmap(), nullptr);
    // Disposing cancels the loads still out, and their late answers reach no slot.
    auto pending = provider->last("s3");
    ASSERT_EQ(pending->listener.get(), slots[3].get());
    // A reference of the test's own, so the slot can still be examined after the selector has let
    // go of it.
    AvatarSelectorSlotPtr kept = slots[3];
    s->dispose();
    EXPECT_EQ(pending->cancels, 1);
    EXPECT_FALSE(kept->isReady());
    EXPECT_EQ(kept->linkedDisc(), nullptr);
}

TEST_F(AvatarViewsTest, AnIconRidesOnTheDiscOfItsSlotAndGoesWithIt) {
    auto s = kestrel::DisplayObject::Make<AvatarSelector>(avatars, 1, 100);
    root->appendChild(s.get());
    s->assignBlock(block(600, 300));
    auto badge = kestrel::DisplayObject::Make();
    for (int i = 0; i < 6; ++i)
        s->add("s" + std::to_string(i), "t:s" + std::to_string(i), false,
               i == 1 ? badge : kestrel::DisplayObjectRef());
    step();
    // Slot 1 on disc 3, the middle's right neighbour.
    EXPECT_EQ(badge->parent(), s->disc(3));
    // The badge is a child of the disc, so this place is relative to the disc's centre and moves
    // and scales with it.
    EXPECT_EQ(badge->transform().x(), 90);
    EXPECT_EQ(badge->transform().y(), 90);
    EXPECT_EQ(badge->transform().scaleX(), 0.75);
    // Moves s4 to the front, which makes the order s4, s0, s1, s2, s3, s5. It links the window
    // anew at once, so no step is needed before the badge is checked.
    s->start("s4", "t:s4");
    // The window at 0 now spans 4, 5, 0 (s4), 1, 2 of the new order: slot 1 went to index 2.
    EXPECT_EQ(badge->parent(), s->disc(4));
    s->dispose();
    // The selector owns the icon once it is added: disposing the selector disposes the icon too.
    EXPECT_TRUE(badge->disposed());
}

TEST_F(AvatarViewsTest, StartPutsTheGivenChoiceFirstOrNothingForAnEmptyId) {
    auto s = selector(2, 4);
    s->start("s2", "t:s2");
    // An entry with the same id and avatar is moved to the front, not added again, so there are
    // still four: s2, s0, s1, s3.
    EXPECT_EQ(s->slots().size(), 4u);
    EXPECT_EQ(s->getCurrent()->id(), "s2");
    EXPECT_EQ(s->slots()[1]->id(), "s0");
    EXPECT_EQ(s->disc(3)->id(), "t:s2");
    // Another avatar for the same id is another choice.
    s->start("s2", "t:other");
    // The id and the avatar are compared together, so s2 with a different avatar becomes a fifth
    // slot in front of the old one.
    EXPECT_EQ(s->slots().size(), 5u);
    EXPECT_EQ(s->getCurrent()->avatar(), "t:other");
    s->start("", "");
    EXPECT_EQ(s->slots().size(), 5u);
    EXPECT_EQ(s->getCurrent()->avatar(), "t:other");
    EXPECT_EQ(s->scroll(), 0);
}

TEST_F(AvatarViewsTest, AnEmptySelectorHasNoChoiceAndBeforeItsLayoutDrawsNothing) {
    // Neither attached to the root nor given a block, so it stays without a layout for the whole
    // test.
    auto s = kestrel::DisplayObject::Make<AvatarSelector>(avatars, 2, 100);
    EXPECT_EQ(s->getCurrent(), nullptr);
    EXPECT_FALSE(s->isReady());
    s->add("a", "t:a", false);
    // The selector has a slot by now, yet it has no vertices to draw until a layout has placed its
    // discs.
    EXPECT_TRUE(draw(s.get()).vertices.empty());
    // The avatar id has no colon. The throw must leave the list as it was, with no half-made slot
    // behind.
    EXPECT_THROW(s->add("b", "bad", false), kestrel::KestrelError);
    EXPECT_EQ(s->slots().size(), 1u);
    s->dispose();
}

}  // namespace
}  // namespace match3
