/*
 * Checks how the container keeps its draw list sorted between frames. Adding a view or changing
 * its layer, token or parent puts it in a queue; the next prepare(), or a drawn frame, renumbers
 * the tokens, sorts the queue and merges it into the list, and an empty queue skips all of that. A
 * view's listIndex() tells where it is: zero and up for a place in the draw list, below zero for a
 * place in the queue. Views are numbered in creation order, so expected lists are written as plain
 * numbers.
 */
#include "match3/game/field/view/ViewContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewRig.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::NumberedView;

class ViewContainerTest : public testsupport::ViewRig {};

// Reads from where the stream stands, so the operation word must have been taken off first; a line
// without numbers gives an empty list, as for a frame in which nothing is drawn.
std::vector<int> Numbers(std::istringstream& words) {
    std::vector<int> out;
    int n = 0;
    while (words >> n)
        out.push_back(n);
    return out;
}

// Replays the scenarios of tests/tools/view_order_golden.py: after every frame the draw list
// and the views drawn are the script's, which sorts everything afresh by the comparison rules.
TEST_F(ViewContainerTest, DrawListFollowsTheGoldenScenarios) {
    std::ifstream in(GEMVALE_TEST_DATA "/view-order/scenarios.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    std::string scenario;
    int frames = 0;
    size_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        SCOPED_TRACE(scenario + ", line " + std::to_string(lineNumber));
        std::istringstream words(line);
        std::string op;
        words >> op;
        int a = 0;
        int b = 0;
        if (op.empty() || op[0] == '#')
            continue;
        if (op == "scenario") {
            clearViews();
            container.prepare();
            scenario = line;
        } else if (op == "view") {
            int visible = 0;
            words >> a >> b >> visible;
            // A view's number is its index in `views`, so the script has to create views in the
            // order 0, 1, 2 after each scenario line; otherwise later lines would address the
            // wrong view.
            ASSERT_EQ(static_cast<size_t>(a), views.size());
            view(b).setVisible(visible != 0);
        } else if (op == "child") {
            words >> a >> b;
            views.at(a)->addChild(*views.at(b));
        } else if (op == "unparent") {
            words >> a;
            views.at(a)->removeFromParent();
        } else if (op == "add") {
            words >> a;
            container.addView(*views.at(a));
        } else if (op == "remove") {
            words >> a;
            container.removeView(*views.at(a));
        } else if (op == "layer") {
            words >> a >> b;
            views.at(a)->setSortLayer(b);
        } else if (op == "front") {
            words >> a;
            // Moving a token does not queue the view, so its new place takes effect only through a
            // later re-sort, such as the script's invalidate brings about.
            views.at(a)->token()->exchange();
        } else if (op == "back") {
            words >> a;
            views.at(a)->token()->exchangeForSmallest();
        } else if (op == "invalidate") {
            words >> a;
            views.at(a)->invalidateSort();
        } else if (op == "visible") {
            words >> a >> b;
            views.at(a)->setVisible(b != 0);
        } else if (op == "frame") {
            ++frames;
        } else if (op == "order") {
            // The frame's draw first: it runs the pass that sorts.
            const std::vector<int> drawn = drawFrame();
            EXPECT_EQ(listed(), Numbers(words));
            ASSERT_TRUE(std::getline(in, line));
            ++lineNumber;
            std::istringstream drawnWords(line);
            drawnWords >> op;
            ASSERT_EQ(op, "drawn");
            EXPECT_EQ(drawn, Numbers(drawnWords));
            EXPECT_TRUE(container.queue().empty());
        } else {
            FAIL() << "unknown line " << line;
        }
    }
    // Without this an empty file would pass, since the loop would have compared nothing.
    EXPECT_GT(frames, 100);
}

// Small forests of the rules, each view on its own token in creation order.
struct OrderCase {
    const char* what;
    std::vector<int> layers;   // by view number
    std::vector<int> parents;  // by view number, -1 for none
    std::vector<int> order;    // the expected draw list
};

TEST_F(ViewContainerTest, SortsByLayerThenTokenWithChildrenBesideTheirParents) {
    // Children have later tokens than their parents here, so the cases show that the relation to a
    // parent outweighs the token: with layers 400, 400, A and view 2 under view 0 the list is 0,
    // 2, 1, although view 1 has the earlier token. Children of one parent fall back to their own
    // tokens.
    const int A = SortLayer::AfterParent;
    const int B = SortLayer::BeforeParent;
    const OrderCase cases[] = {
        {"a lower layer first whatever the tokens", {400, 200}, {-1, -1}, {1, 0}},
        {"in one layer the later token last", {400, 400, 400}, {-1, -1, -1}, {0, 1, 2}},
        {"an AfterParent child right after its parent, before the next token",
         {400, 400, A},
         {-1, -1, 0},
         {0, 2, 1}},
        {"a BeforeParent child right before its parent", {400, 400, B}, {-1, -1, 1}, {0, 2, 1}},
        {"AfterParent children of two parents follow their parents",
         {400, 400, A, A},
         {-1, -1, 1, 0},
         {0, 3, 1, 2}},
        {"children of one parent by their own tokens", {400, A, A}, {-1, 0, 0}, {0, 1, 2}},
        {"a chain of AfterParent views", {400, 400, A, A}, {-1, -1, 0, 2}, {0, 2, 3, 1}},
        {"an AfterParent view under a BeforeParent view stays before the grandparent",
         {400, B, A},
         {-1, 0, 1},
         {1, 2, 0}},
        {"an AfterParent view without a parent sorts as Hide",
         {200, A, 0},
         {-1, -1, -1},
         {1, 2, 0}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearViews();
        for (int layer : c.layers)
            view(layer);
        for (size_t i = 0; i < c.parents.size(); ++i) {
            if (c.parents[i] >= 0)
                views[static_cast<size_t>(c.parents[i])]->addChild(*views[i]);
        }
        for (auto& v : views)
            container.addView(*v);
        container.prepare();
        EXPECT_EQ(listed(), c.order);
    }
}

TEST_F(ViewContainerTest, HiddenAndInvisibleViewsKeepTheirPlaceUndrawn) {
    // Views 0 to 3 are the hidden one, the parent, its child and the orphan. The orphan counts as
    // layer 0 and follows view 0 by token; the two on 400 come after them. Only view 2 is drawn,
    // because 0 and 3 sort as Hide and 1 is invisible.
    view(SortLayer::Hide);
    NumberedView& parent = view(400);
    NumberedView& child = view(400);
    view(SortLayer::AfterParent);  // without a parent
    parent.addChild(child);
    parent.setVisible(false);
    for (auto& v : views)
        container.addView(*v);
    EXPECT_EQ(drawFrame(), std::vector<int>({2}));  // the invisible view's child is drawn
    EXPECT_EQ(listed(), std::vector<int>({0, 3, 1, 2}));
}

TEST_F(ViewContainerTest, QueuesAViewOnceAndItsRegisteredDescendantsWithIt) {
    NumberedView& root = view(400);
    NumberedView& middle = view(SortLayer::AfterParent);
    NumberedView& leaf = view(SortLayer::AfterParent);
    NumberedView& hiddenBelow = view(SortLayer::AfterParent);
    NumberedView& other = view(400);
    root.addChild(middle);
    middle.addChild(leaf);
    root.addChild(other);
    other.addChild(hiddenBelow);
    for (NumberedView* v : {&root, &middle, &leaf, &hiddenBelow})
        container.addView(*v);  // `other` stays unregistered and ends the descent below it
    container.prepare();
    ASSERT_TRUE(container.queue().empty());

    leaf.invalidateSort();
    leaf.invalidateSort();
    EXPECT_EQ(container.queue().size(), 1u);
    root.invalidateSort();
    std::vector<int> queued;
    for (const ObjectView* v : container.queue())
        queued.push_back(static_cast<const NumberedView*>(v)->number());
    // The leaf, 2, was queued first and keeps its slot. Root, 0, is then added with middle, 1,
    // below it; the leaf is not added again, and view 3 is not reached because its parent is
    // unregistered.
    EXPECT_EQ(queued, std::vector<int>({2, 0, 1}));
    // Queue slot i is stored as -(i + 1), so slot 0 becomes -1 and cannot be confused with place 0
    // of the draw list.
    for (size_t i = 0; i < container.queue().size(); ++i)
        EXPECT_EQ(container.queue()[i]->listIndex(), -static_cast<int32_t>(i + 1));
}

// Which writes queue a listed view again: a change of layer, token or parent does; writing the
// same layer or token, or the visibility, does not.
TEST_F(ViewContainerTest, ChangesOfLayerTokenOrParentQueueTheView) {
    struct Change {
        const char* what;
        bool queues;
        void (*apply)(NumberedView& v, NumberedView& other, OrderToken& spare);
    };
    const Change changes[] = {
        {"another layer", true,
         [](NumberedView& v, NumberedView&, OrderToken&) { v.setSortLayer(500); }},
        {"the same layer", false,
         [](NumberedView& v, NumberedView&, OrderToken&) { v.setSortLayer(400); }},
        {"another token", true,
         [](NumberedView& v, NumberedView&, OrderToken& spare) { v.setToken(&spare); }},
        {"the same token", false,
         [](NumberedView& v, NumberedView&, OrderToken&) { v.setToken(v.token()); }},
        {"a parent", true,
         [](NumberedView& v, NumberedView& other, OrderToken&) { other.addChild(v); }},
        {"visibility", false,
         [](NumberedView& v, NumberedView&, OrderToken&) { v.setVisible(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        clearViews();
        NumberedView& v = view(400);
        NumberedView& other = view(400);
        OrderToken& spare = issuer.take();
        container.addView(v);
        container.addView(other);
        // Registering has queued both views; this empties the queue, so whatever is found in it
        // later comes from the change.
        container.prepare();
        c.apply(v, other, spare);
        EXPECT_EQ(container.queue().size(), c.queues ? 1u : 0u);
        EXPECT_EQ(v.listIndex() < 0, c.queues);
    }
}

TEST_F(ViewContainerTest, RemovalsLeaveHolesUntilTheNextMergeAndKeepTheQueueGapFree) {
    for (int i = 0; i < 4; ++i)
        container.addView(view(400));
    container.prepare();
    // Removal writes null into the view's slot and does not shift the others, so their listIndex()
    // stays right; drawing skips the null.
    container.removeView(*views[1]);
    EXPECT_EQ(container.drawList().size(), 4u);
    EXPECT_EQ(container.drawList()[1], nullptr);
    EXPECT_EQ(drawFrame(), std::vector<int>({0, 2, 3}));
    EXPECT_EQ(container.drawList().size(), 4u);  // nothing queued: the hole stays

    NumberedView& first = view(400);
    NumberedView& second = view(400);
    NumberedView& third = view(400);
    for (NumberedView* v : {&first, &second, &third})
        container.addView(*v);
    container.removeView(first);
    // The last entry fills the freed slot: first, second, third becomes third, second, so third
    // takes -1 and second keeps -2.
    ASSERT_EQ(container.queue().size(), 2u);
    EXPECT_EQ(container.queue()[0], &third);
    EXPECT_EQ(third.listIndex(), -1);
    EXPECT_EQ(second.listIndex(), -2);
    container.removeView(first);  // not registered any more: nothing happens
    // Views 5 and 6 come out by token although the queue held them in reverse. The merge drops the
    // null as well, which leaves 3 + 2 = 5 entries with their indices rewritten.
    EXPECT_EQ(drawFrame(), std::vector<int>({0, 2, 3, 5, 6}));
    EXPECT_EQ(container.drawList().size(), 5u);
    for (size_t i = 0; i < container.drawList().size(); ++i)
        EXPECT_EQ(container.drawList()[i]->listIndex(), static_cast<int32_t>(i));
}

TEST_F(ViewContainerTest, AFrameWithNothingQueuedNeitherRenumbersNorSorts) {
    NumberedView& a = view(400);
    NumberedView& b = view(400);
    container.addView(a);
    container.addView(b);
    container.prepare();
    EXPECT_EQ(a.token()->value(), 0);
    EXPECT_EQ(b.token()->value(), 1);
    a.token()->exchange();  // moved without a re-sort
    container.prepare();
    EXPECT_EQ(a.token()->value(), 0);
    EXPECT_EQ(listed(), std::vector<int>({0, 1}));
    // Queuing a view makes the next prepare() renumber the tokens: b is first now and gets 0, a
    // gets 1, and a is placed after b.
    a.invalidateSort();
    container.prepare();
    EXPECT_EQ(a.token()->value(), 1);
    EXPECT_EQ(listed(), std::vector<int>({1, 0}));
}

// Views of one object share its token and compare first both ways; the quicksort and the
// merge must still end with every view listed once.
TEST_F(ViewContainerTest, ViewsSharingATokenSortAndMergeBounded) {
    OrderToken& shared = issuer.take();
    for (int i = 0; i < 100; ++i) {
        NumberedView& v = view(i % 2 == 0 ? 400 : 200);
        v.token()->release();
        v.setToken(&shared);
        container.addView(v);
    }
    container.prepare();
    // Queues 34 of the 100 views, from both layers, so the merge has to work them into the 66 that
    // stay listed.
    for (int i = 0; i < 100; i += 3)
        views[static_cast<size_t>(i)]->invalidateSort();
    container.prepare();
    std::vector<int> seen = listed();
    ASSERT_EQ(seen.size(), 100u);
    // Layers still order the views, so the 50 odd-numbered ones on layer 200 come first; within a
    // layer the shared token fixes no order, and so only the layer is checked.
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(views[static_cast<size_t>(seen[i])]->sortLayer(), 200);
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}

TEST_F(ViewContainerTest, RegistrationOutlivesNeitherSide) {
    NumberedView& kept = view(400);
    NumberedView& deleted = view(400);
    container.addView(kept);
    container.addView(deleted);
    container.prepare();
    // This deletes the view that `deleted` refers to, as it was created last; the reference must
    // not be used from here on.
    views.pop_back();  // deleted while registered: it leaves the container first
    EXPECT_EQ(container.viewCount(), 1u);
    EXPECT_EQ(drawFrame(), std::vector<int>({0}));

    testing_support::LogCapture log;
    kept.destroy();  // destroyed while registered: the same, logged in developer builds
    EXPECT_EQ(kept.container(), nullptr);
    EXPECT_EQ(container.viewCount(), 0u);
#if defined(GEMVALE_DEVELOPER)
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].sender, "field-view");
    EXPECT_EQ(log.at("warning")[0].text,
              "View match3::testsupport::NumberedView destroyed while still registered");
#else
    EXPECT_TRUE(log.lines.empty());
#endif

    NumberedView& late = view(400);
    {
        // The container goes out of scope before the view here; its destructor has to clear the
        // view's container pointer, which would otherwise dangle.
        ViewContainer shortLived(nullptr, issuer, camera);
        shortLived.addView(late);
        EXPECT_EQ(late.container(), &shortLived);
    }
    EXPECT_EQ(late.container(), nullptr);
}

TEST_F(ViewContainerTest, RefusesAViewRegisteredWithAnotherContainer) {
    NumberedView& v = view(400);
    ViewContainer other(nullptr, issuer, camera);
    other.addView(v);
    try {
        container.addView(v);
        FAIL() << "accepted";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "foreign_view");
        EXPECT_STREQ(e.what(), "addView of a view registered with another container");
    }
    EXPECT_EQ(v.container(), &other);
    EXPECT_EQ(container.viewCount(), 0u);
    container.removeView(v);  // registered elsewhere: nothing happens
    v.invalidateSort();
    // invalidateSort() goes to the container that holds the view. addView had queued it already,
    // so the queue still has one entry.
    EXPECT_EQ(other.queue().size(), 1u);
    other.removeView(v);
}

}  // namespace
}  // namespace match3
