/*
 * Pins down how display trees behave: linking and ordering of children, inherited values, hit
 * tests, bounds, coordinate conversion, update passes, disposal and drawing. Most tests build a
 * small tree of Box nodes, run one operation or walk, and compare the links, or a log the nodes
 * share, with the expected text. Hit tests need precomputeTree first, an update pass is advance
 * followed by perform, and drawing needs a base colour on the global ColorStack. The last test
 * runs all these steps as one frame and checks how the cost grows with the number of nodes.
 */
#include "display/tree/DisplayObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/Error.h"
#include "render/RenderDevice.h"
#include "support/CpuClock.h"

namespace kestrel {
namespace {

using Ref = DisplayObjectRef;

// A node with a rectangle of content from (0, 0) to (w, h) that logs what reaches it.
class Box : public DisplayObject {
public:
    // Without a log the node works silently; updates decides whether it reports work of its own to
    // the update walk.
    Box(std::string id, double w, double h, std::vector<std::string>* log = nullptr,
        bool updates = false)
        : w_(w), h_(h), log_(log), updates_(updates) {
        setName(std::move(id));
    }
    // Edges count as inside, so even a 0 by 0 box accepts the point (0, 0).
    bool doOwnHitTest(double x, double y) override {
        return 0 <= x && x <= w_ && 0 <= y && y <= h_;
    }
    // A box of zero width adds no points, so a plain Node has empty bounds unless its children
    // supply some.
    void updateOwnAABB(AABB& box) override {
        if (w_ > 0) {
            box.extendPoint(0, 0);
            box.extendPoint(w_, h_);
        }
    }
    bool hasOwnUpdate() const override { return updates_; }
    // The %g format drops trailing zeros, which is why the expected logs read "1" and "0.25".
    void doOwnUpdate(double dt) override {
        char step[32];
        std::snprintf(step, sizeof step, "%g", dt);
        note("update " + name() + " " + step);
    }
    void prerender(Render2D&) override { note("prerender " + name()); }
    // The translation is read from the matrix in force during the draw, so the logged position
    // includes the offsets of the ancestors below the drawn root as well as the node's own.
    void doOwnRender(Render2D& render) override {
        const Matrix2D& m = render.getCurrentMatrix();
        char at[64];
        std::snprintf(at, sizeof at, " at %g,%g", m.tx, m.ty);
        note("draw " + name() + at);
    }

private:
    void note(const std::string& line) {
        if (log_)
            log_->push_back(line);
    }
    double w_, h_;
    std::vector<std::string>* log_;
    bool updates_;
};

Ref Node(const std::string& name) {
    return DisplayObject::Make<Box>(name, 0, 0);
}

// Joins the child names in drawing order. The list is walked forwards and then backwards, with
// each name put in front on the way back, so a link repaired in one direction only makes the two
// strings differ.
std::string Order(DisplayObject& parent) {
    std::string out;
    for (DisplayObject* c = parent.firstChild(); c; c = c->nextSibling())
        out += c->name();
    std::string back;
    for (DisplayObject* c = parent.lastChild(); c; c = c->prevSibling())
        back.insert(back.begin(), c->name().begin(), c->name().end());
    EXPECT_EQ(out, back) << "sibling links disagree";
    return out;
}

std::string Message(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(DisplayObjectTest, TreeOperationsKeepDrawingOrder) {
    enum Op { Append, Prepend, Before, After };
    struct Case {
        Op op;
        char child, anchor;  // '-' is none, 'x' a node of another parent
        const char* order;
    };
    // Each case starts from "abc". A missing anchor means the end for Before and the front for
    // After, and an anchor under another parent is treated the same way: n before x gives "abcn",
    // n after x gives "nabc". A node anchored to itself stays where it is. When the child is
    // already in the list it is moved, not duplicated, so appending a gives "bca".
    const Case cases[] = {
        {Append, 'a', '-', "bca"},  {Prepend, 'c', '-', "cab"}, {After, 'c', '-', "cab"},
        {Before, 'a', '-', "bca"},  {Before, 'c', 'a', "cab"},  {After, 'a', 'b', "bac"},
        {After, 'a', 'c', "bca"},   {Before, 'b', 'b', "abc"},  {After, 'b', 'b', "abc"},
        {Before, 'n', 'x', "abcn"}, {After, 'n', 'x', "nabc"},  {Before, 'n', 'b', "anbc"},
    };
    for (const Case& k : cases) {
        // Nodes are built anew for each case because every operation changes the links.
        Ref parent = Node("p");
        Ref other = Node("o");
        Ref x = Node("x");
        other->appendChild(x.get());
        Ref a = Node("a"), b = Node("b"), c = Node("c"), n = Node("n");
        for (DisplayObject* node : {a.get(), b.get(), c.get()})
            parent->appendChild(node);
        // Maps a letter of the table to its node; '-' falls through to the default and becomes a
        // null anchor.
        auto pick = [&](char ch) -> DisplayObject* {
            switch (ch) {
                case 'a':
                    return a.get();
                case 'b':
                    return b.get();
                case 'c':
                    return c.get();
                case 'n':
                    return n.get();
                case 'x':
                    return x.get();
                default:
                    return nullptr;
            }
        };
        DisplayObject* child = pick(k.child);
        switch (k.op) {
            case Append:
                parent->appendChild(child);
                break;
            case Prepend:
                parent->prependChild(child);
                break;
            case Before:
                parent->addChildBefore(child, pick(k.anchor));
                break;
            case After:
                parent->addChildAfter(child, pick(k.anchor));
                break;
        }
        EXPECT_EQ(Order(*parent), k.order) << k.op << k.child << k.anchor;
        EXPECT_EQ(child->parent(), parent.get());
    }
}

TEST(DisplayObjectTest, AttachingBelowItselfOrADescendantIsRefused) {
    Ref top = Node("t"), mid = Node("m"), leaf = Node("l");
    top->appendChild(mid.get());
    mid->appendChild(leaf.get());
    const std::string refused =
        "a DisplayObject cannot be attached below itself or its descendants";
    EXPECT_EQ(Message([&] { leaf->appendChild(top.get()); }), refused);
    EXPECT_EQ(Message([&] { leaf->prependChild(mid.get()); }), refused);
    EXPECT_EQ(Message([&] { mid->addChildBefore(mid.get(), nullptr); }), refused);
    EXPECT_EQ(Message([&] { leaf->addChildAfter(top.get(), nullptr); }), refused);
    // Nothing moved, so every walk still ends.
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_EQ(leaf->parent(), mid.get());
    EXPECT_EQ(leaf->root(), top.get());
    EXPECT_EQ(Order(*top), "m");
    // The refused attach must not leave a reference behind: the local variable is still the sole
    // holder of top.
    EXPECT_EQ(top->refs(), 1);
    // Moving a node up to its grandparent is no cycle.
    top->appendChild(leaf.get());
    // The leaf leaves mid on the way, and lands after it as the last child of top.
    EXPECT_EQ(Order(*top), "ml");
}

TEST(DisplayObjectTest, PrescaleRootAndCommonAncestor) {
    Ref parent = Node("p"), child = Node("c"), grand = Node("g"), stranger = Node("s");
    parent->setOwnPrescale(2);
    child->setOwnPrescale(1.5);
    child->appendChild(grand.get());
    // The child already carries grand when it is attached, so the parent's factor has to reach
    // both levels: 2 * 1.5 = 3. Detaching takes the factor out again and both fall back to 1.5.
    parent->appendChild(child.get());
    EXPECT_EQ(child->prescale(), 3);
    EXPECT_EQ(grand->prescale(), 3);
    child->removeFromParent();
    EXPECT_EQ(child->prescale(), 1.5);
    EXPECT_EQ(grand->prescale(), 1.5);
    parent->appendChild(child.get());

    EXPECT_EQ(parent->root(), parent.get());
    EXPECT_EQ(grand->root(), parent.get());
    EXPECT_EQ(grand->getCommonAncestor(grand.get()), grand.get());
    EXPECT_EQ(grand->getCommonAncestor(parent.get()), parent.get());
    EXPECT_EQ(parent->getCommonAncestor(grand.get()), parent.get());
    // Nodes in separate trees share no ancestor, and a null argument gives the same null result
    // instead of an error.
    EXPECT_EQ(grand->getCommonAncestor(stranger.get()), nullptr);
    EXPECT_EQ(grand->getCommonAncestor(nullptr), nullptr);
    Ref sibling = Node("b");
    parent->appendChild(sibling.get());
    EXPECT_EQ(grand->getCommonAncestor(sibling.get()), parent.get());
    EXPECT_EQ(parent->findChildByName("b"), sibling.get());
    // The search covers direct children only; g sits one level deeper, under c.
    EXPECT_EQ(parent->findChildByName("g"), nullptr);
}

TEST(DisplayObjectTest, ColourSettersClamp) {
    Ref node = Node("n");
    node->setBlend(0.25);
    // The packed value holds alpha in its top byte, then red, green and blue: 0x80 is 128, giving
    // 128 / 255, and 0xFF gives a red of 1. The blend set before is left alone.
    node->setColor(0x80FF0000u);
    EXPECT_DOUBLE_EQ(node->alpha(), 128 / 255.0);
    EXPECT_EQ(node->red(), 1);
    EXPECT_EQ(node->green(), 0);
    EXPECT_EQ(node->blue(), 0);
    EXPECT_EQ(node->blend(), 0.25);
    // Values outside 0 to 1 are pulled to the nearest end, so 2 becomes 1 and -1 becomes 0.
    node->setAlpha(2);
    node->setRed(-1);
    EXPECT_EQ(node->alpha(), 1);
    EXPECT_EQ(node->red(), 0);
    EXPECT_EQ(node->flags(), 7);
}

// root > [left 0..100 at (0,0) > [dot 0..10 at (50,50)], right 0..100 at (200,0)]
struct HitFixture {
    Ref root = Node("root");
    Ref left = DisplayObject::Make<Box>("left", 100, 100);
    Ref dot = DisplayObject::Make<Box>("dot", 10, 10);
    Ref right = DisplayObject::Make<Box>("right", 100, 100);
    HitFixture() {
        root->appendChild(left.get());
        root->appendChild(right.get());
        left->appendChild(dot.get());
        dot->transform().setPosition(50, 50);
        right->transform().setPosition(200, 0);
    }
};

TEST(DisplayObjectTest, HitTests) {
    struct Case {
        const char* what;
        std::function<void(HitFixture&)> change;
        double x, y;
        const char* hit;
    };
    // At (55, 55) the point is (5, 5) inside dot and also lies inside left, so both accept it and
    // the deeper node wins. Once dot is hidden or left's children are closed to hits, left takes
    // it. x = 150 falls in the gap between left, ending at 100, and right, starting at 200.
    const Case cases[] = {
        {"deepest node", nullptr, 55, 55, "dot"},
        {"own content", nullptr, 10, 10, "left"},
        {"later sibling", nullptr, 250, 5, "right"},
        {"nothing", nullptr, 150, 5, "-"},
        {"hit children off", [](HitFixture& f) { f.left->setHitChildren(false); }, 55, 55, "left"},
        {"hit disabled skips the subtree", [](HitFixture& f) { f.left->setHitEnabled(false); }, 55,
         55, "-"},
        {"invisible", [](HitFixture& f) { f.dot->setVisible(false); }, 55, 55, "left"},
        {"outside the bounds though own test accepts",
         [](HitFixture& f) { f.right->transform().setPosition(300, 0); }, 250, 5, "-"},
    };
    for (const Case& k : cases) {
        HitFixture f;
        // The boxes are computed before the change is applied, so the visibility and hit switches
        // have to take effect without another precompute.
        f.root->precomputeTree();
        if (k.change)
            k.change(f);
        DisplayObject* hit = f.root->hitTest(k.x, k.y);
        EXPECT_EQ(hit ? hit->name() : "-", k.hit) << k.what;
    }
    HitFixture never;
    // The same point finds dot in a prepared tree; without any precompute there are no boxes to
    // search and the result is null.
    EXPECT_EQ(never.root->hitTest(55, 55), nullptr);
}

TEST(DisplayObjectTest, BoundsAndTransforms) {
    HitFixture f;
    f.left->transform().setUniformScale(2);
    // Bounds relative to the node itself leave its own scale out, so the width stays 100 instead
    // of 200.
    const AABB& own = f.left->getLocalBounds(f.left.get());
    EXPECT_EQ(own.left(), 0);
    EXPECT_EQ(own.right(), 100);
    // A null target means scene space. The doubled parent turns dot's left edge of 50 into 100 and
    // its bottom edge of 50 + 10 into 120.
    const AABB& scene = f.dot->getLocalBounds(nullptr);
    EXPECT_EQ(scene.left(), 100);
    EXPECT_EQ(scene.bottom(), 120);
    Ref empty = Node("e");
    EXPECT_TRUE(empty->getLocalBounds(nullptr).empty());

    // The invisible subtree keeps its old boxes.
    f.root->precomputeTree();
    f.left->setVisible(false);
    f.dot->transform().setPosition(500, 500);
    // With left hidden, only right counts for the root, whose box now begins at 200. Left keeps
    // its earlier right edge of 100; had it been computed again, dot at 500 would have stretched
    // it to 510.
    f.root->precomputeTree();
    EXPECT_EQ(f.root->getPrecomputedAABB().left(), 200);
    EXPECT_EQ(f.left->getPrecomputedAABB().right(), 100);

    Transform2D out;
    // Up to the scene, dot's offset of 500 passes through left's scale of 2 and becomes 1000.
    // Relative to left, that scale drops out and the offset stays 500.
    f.dot->getTransformRelativeTo(nullptr, out);
    EXPECT_TRUE(out.isElementwiseEqual(Matrix2D(2, 0, 1000, 0, 2, 1000)));
    f.dot->getTransformRelativeTo(f.left.get(), out);
    EXPECT_TRUE(out.isElementwiseEqual(Matrix2D(1, 0, 500, 0, 1, 500)));
    Point2D p(1000, 1000);
    // The point is converted in place: (1000 - 1000) / 2 gives 0 here, and the next call carries
    // that 0 back out to 1000 and into right, which starts at 200, giving 800.
    f.dot->globalToLocal(p);
    EXPECT_EQ(p.x, 0);
    f.dot->localToTarget(f.right.get(), p);
    EXPECT_EQ(p.x, 800);
    f.left->transform().setUniformScale(0);
    Point2D q(3, 4);
    // A scale of zero has no inverse, so the point comes back unchanged instead of turning into
    // infinities.
    f.left->parentToLocal(q);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 4);
}

TEST(DisplayObjectTest, UpdateWalk) {
    std::vector<std::string> log;
    Ref scene = DisplayObject::Make<Box>("scene", 0, 0, &log, true);
    Ref half = DisplayObject::Make<Box>("half", 0, 0, &log, true);
    Ref quarter = DisplayObject::Make<Box>("quarter", 0, 0, &log, true);
    Ref hidden = DisplayObject::Make<Box>("hidden", 0, 0, &log, true);
    Ref below = DisplayObject::Make<Box>("below", 0, 0, &log, true);
    Ref frozen = DisplayObject::Make<Box>("frozen", 0, 0, &log, true);
    // The rate of the node the pass starts from is not applied, so scene still gets the full 1.
    // Below it the rates multiply: half gets 0.5 and quarter 0.5 * 0.5 = 0.25.
    scene->setUpdateRate(3);
    half->setUpdateRate(0.5);
    quarter->setUpdateRate(0.5);
    hidden->setVisible(false);
    frozen->setUpdateRate(0);
    scene->appendChild(half.get());
    half->appendChild(quarter.get());
    scene->appendChild(hidden.get());
    hidden->appendChild(below.get());
    scene->appendChild(frozen.get());
    // Being hidden does not alter this answer, although the walk below skips hidden and everything
    // under it. A rate of 0 does not skip a node: frozen is still updated, with a step of 0.
    EXPECT_TRUE(hidden->hasUpdate());
    EXPECT_FALSE(Node("n")->hasUpdate());
    DisplayObjectUpdateList::Update(scene.get(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"update scene 1", "update half 0.5",
                                             "update quarter 0.25", "update frozen 0"}));
}

// Updates that change the tree under a running pass.
class Meddler : public DisplayObject {
public:
    std::function<void()> act;
    int updates = 0;
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double) override {
        ++updates;
        if (act)
            act();
    }
};

TEST(DisplayObjectTest, APassUpdatesWhatItCollected) {
    Ref scene = Node("s");
    DisplayRef<Meddler> first = DisplayObject::Make<Meddler>();
    DisplayRef<Meddler> detached = DisplayObject::Make<Meddler>();
    DisplayRef<Meddler> disposed = DisplayObject::Make<Meddler>();
    for (DisplayObject* n : {first.get(), detached.get(), disposed.get()})
        scene->appendChild(n);
    DisplayObjectUpdateList list;
    // Runs in the middle of the pass, after all three nodes were collected. The raw pointer is
    // taken before the reset because the local reference is given up first; the scene still holds
    // the node until it is disposed. Calling perform again from inside is refused.
    first->act = [&] {
        detached->removeFromParent();
        DisplayObject* gone = disposed.get();
        disposed.reset();
        gone->dispose();
        EXPECT_EQ(Message([&] { list.perform(); }), "DisplayObjectUpdateList in use");
    };
    scene->advance(list, 1);
    list.perform();
    EXPECT_EQ(first->updates, 1);
    // Detached after being collected, the node still gets its update in this pass.
    EXPECT_EQ(detached->updates, 1);
    EXPECT_EQ(list.size(), 0u);
    first->act = [] { throw Error("update failed"); };
    scene->advance(list, 1);
    // The exception reaches the caller, yet the list is emptied as on a normal pass, so it does
    // not carry old entries into the next one.
    EXPECT_EQ(Message([&] { list.perform(); }), "update failed");
    EXPECT_EQ(list.size(), 0u);
}

TEST(DisplayObjectTest, DisposalOrderAndReadableAfterwards) {
    std::vector<std::string> log;
    Ref parent = Node("p"), node = Node("n"), child = Node("c");
    parent->appendChild(node.get());
    node->appendChild(child.get());
    node->addDestructor([&](DisplayObject& n) {
        log.push_back(std::string("destructor parent=") + (n.parent() ? "yes" : "no") +
                      " child disposed=" + (child->disposed() ? "yes" : "no"));
    });
    node->dispose();
    // The callback runs first, while the node still has its parent and a live child; only then are
    // the subtree disposed and the links cut.
    EXPECT_EQ(log, std::vector<std::string>{"destructor parent=yes child disposed=no"});
    EXPECT_TRUE(node->disposed());
    EXPECT_TRUE(child->disposed());
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(child->root(), child.get());
    EXPECT_EQ(node->firstChild(), nullptr);
    EXPECT_EQ(parent->firstChild(), nullptr);
    // The parent has let go of its reference, leaving the local one, which is what keeps the
    // disposed node readable.
    EXPECT_EQ(node->refs(), 1);
    EXPECT_EQ(Message([&] { node->dispose(); }), "double DisplayObject dispose");
    EXPECT_EQ(Message([&] { parent->appendChild(node.get()); }),
              "attach of a disposed DisplayObject");
    EXPECT_EQ(parent->firstChild(), nullptr);
}

TEST(DisplayObjectTest, DroppingTheLastHolderFreesTheSubtree) {
    int freed = 0;
    struct Counted : DisplayObject {
        int* freed;
        explicit Counted(int* f) : freed(f) {}
        ~Counted() override { ++*freed; }
    };
    Ref top = DisplayObject::Make<Counted>(&freed);
    Ref kept = DisplayObject::Make<Counted>(&freed);
    // The temporary reference ends with this statement, so from then on the parent is the only
    // holder of this child.
    top->appendChild(DisplayObject::Make<Counted>(&freed).get());
    top->appendChild(kept.get());
    EXPECT_EQ(kept->refs(), 2);
    top.reset();
    // Top and its unnamed child are destroyed. Kept has a second holder, so it survives as a
    // detached root with one reference.
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->refs(), 1);
}

// The base colour a frame's begin would give, without a GPU context.
struct ColourBase {
    ColourBase() {
        ColorStack::Instance().clear();
        ColorStack::Instance().push(1, 1, 1, 1, 1);
    }
    // The stack is global to the process, so it is emptied again on every way out of the test.
    ~ColourBase() { ColorStack::Instance().clear(); }
};

TEST(DisplayObjectTest, DrawWalk) {
    const ColourBase base;
    RenderDevice device;
    Render2D render(device);
    std::vector<std::string> log;
    Ref top = DisplayObject::Make<Box>("top", 0, 0, &log);
    Ref a = DisplayObject::Make<Box>("a", 0, 0, &log);
    Ref a1 = DisplayObject::Make<Box>("a1", 0, 0, &log);
    Ref hidden = DisplayObject::Make<Box>("hidden", 0, 0, &log);
    Ref under = DisplayObject::Make<Box>("under", 0, 0, &log);
    Ref b = DisplayObject::Make<Box>("b", 0, 0, &log);
    // The drawn root's own position is ignored: top is logged at 0,0, and a1 at 10 + 1, 0 + 2. The
    // root also gets no prerender call, while its visible descendants do, all before the first
    // draw.
    top->transform().setPosition(1000, 1000);
    a->transform().setPosition(10, 0);
    a1->transform().setPosition(1, 2);
    b->transform().setPosition(0, 5);
    hidden->setVisible(false);
    top->appendChild(a.get());
    a->appendChild(a1.get());
    top->appendChild(hidden.get());
    hidden->appendChild(under.get());
    top->appendChild(b.get());
    render.prerender(top.get());
    render.render(top.get());
    render.prerender(nullptr);
    render.render(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"prerender a", "prerender a1", "prerender b",
                                             "draw top at 0,0", "draw a at 10,0", "draw a1 at 11,2",
                                             "draw b at 0,5"}));
    // Every matrix pushed during the walk has been popped again.
    EXPECT_EQ(render.matrixDepth(), 0);
}

// One frame as the host runs it: the update pass, the input pass's precompute and hit test,
// and the draw walk.
double FrameSeconds(int nodes) {
    const ColourBase base;
    RenderDevice device;
    Render2D render(device);
    Ref scene = Node("scene");
    for (int i = 0; i < nodes; ++i) {
        Ref row = DisplayObject::Make<Box>("n", 10, 10, nullptr, true);
        // Integer division lays the nodes out in rows of 100, so node 250 stands at (50, 2).
        row->transform().setPosition(i % 100, i / 100);
        scene->appendChild(row.get());
    }
    DisplayObjectUpdateList list;
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        const double start = testing_support::ThreadCpuSeconds();
        for (int frame = 0; frame < 10; ++frame) {
            scene->advance(list, 1 / 60.0);
            list.perform();
            scene->precomputeTree();
            EXPECT_NE(scene->hitTest(5, 5), nullptr);
            render.prerender(scene.get());
            render.render(scene.get());
        }
        // Keeping the fastest round of seven, in CPU time of this thread, filters out disturbances
        // from the machine; dividing by 10 gives the cost of one frame.
        best = std::min(best, (testing_support::ThreadCpuSeconds() - start) / 10);
    }
    return best;
}

TEST(DisplayObjectTest, FrameWorkGrowsLinearly) {
    const double t1 = FrameSeconds(1000);
    const double t4 = FrameSeconds(4000);
    const double t16 = FrameSeconds(16000);
    std::printf("frame at 1000 / 4000 / 16000 nodes: %.1f / %.1f / %.1f us, ratios %.2f %.2f\n",
                t1 * 1e6, t4 * 1e6, t16 * 1e6, t4 / t1, t16 / t4);
    // Four times the nodes should cost about 4 times as much if the work is linear and about 16
    // times if it is quadratic; a limit of 8 tells them apart and leaves room for noise.
    EXPECT_LT(t4 / t1, 8);
    EXPECT_LT(t16 / t4, 8);
}

}  // namespace
}  // namespace kestrel
