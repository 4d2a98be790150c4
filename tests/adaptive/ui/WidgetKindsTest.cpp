/*
 * Checks what the concrete widgets do with the rectangle of their block: fit, align or resize a
 * symbol, limit hits to the rectangle, cut a hole in it for touches, or size a text. Each test
 * builds a Rig, whose root and block give a 200 by 100 rectangle unless told otherwise, and passes
 * its widget to place(), which puts it in the tree, assigns the block and runs one frame. Sizes
 * and placements hold their values after that frame, and a later change to them needs another one.
 * Child order and hit tests are read straight after the call that changes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/ClipWidget.h"
#include "adaptive/ui/InvisibleOverlayWidget.h"
#include "adaptive/ui/ShadowOverlayWidget.h"
#include "adaptive/ui/SymbolAlignWidget.h"
#include "adaptive/ui/SymbolFillWidget.h"
#include "adaptive/ui/SymbolFitWidget.h"
#include "adaptive/ui/TextWidget.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "display/tree/InvisibleRect.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// A symbol that remembers the sizes it was given.
class SizedSymbol : public ResizableObject {
public:
    // One entry per resize() call, so the length of the list also counts how often the fill widget
    // repainted this symbol.
    std::vector<std::pair<double, double>> sizes;
    void resize(double width, double height) override { sizes.emplace_back(width, height); }

protected:
    // The constructor is protected and DisplayObject a friend, so a test gets an instance through
    // DisplayObject::Make and not by building one on the stack.
    SizedSymbol() = default;
    friend class DisplayObject;
};

// Declaration order matters: block is built from root.get(), so root must come before it.
struct Rig {
    DisplayObjectRef root = DisplayObject::Make();
    std::shared_ptr<FixedBlock> block = std::make_shared<FixedBlock>(root.get());

    Rig(double width = 200, double height = 100) {
        block->setRight(width);
        block->setBottom(height);
    }
    // A widget keeps its block and the block the root: disposing the tree unbinds the widgets.
    ~Rig() { root->dispose(); }
    // The order is attach, assign, update: the frame walks the tree from the root, so a widget
    // that is not yet a child would not be reached and would keep its unset size.
    template <class W>
    W* place(DisplayRef<W>& widget) {
        root->appendChild(widget.get());
        widget->assignBlock(block);
        frame();
        return widget.get();
    }
    // The update comes first, so that the precompute pass works on the sizes and transforms the
    // update has just set.
    void frame() {
        DisplayObjectUpdateList::Update(root.get(), 0.1);
        root->precomputeTree();
    }
};

// Joins the child names from first to last sibling with single spaces. The first name is the child
// beneath the others; a parent without children gives an empty string.
std::string Names(DisplayObject& parent) {
    std::string out;
    for (DisplayObject* c = parent.firstChild(); c; c = c->nextSibling())
        out += (out.empty() ? "" : " ") + c->name();
    return out;
}

DisplayRef<InvisibleRect> Named(const char* name) {
    auto node = DisplayObject::Make<InvisibleRect>(10, 10);
    node->setName(name);
    return node;
}

// Wraps a constant as an alignment value. The caller keeps no handle to change it by, so a test
// that varies an alignment has to hold its own RXVariable.
RXValuePtr Fraction(double value) {
    return std::make_shared<RXVariable>(value);
}

TEST(SymbolFitWidgetTest, FitsTheBoundsAtTheAlignmentFractions) {
    struct Case {
        double left, top, right, bottom, xAlign, yAlign;
        double scale, x, y;
    };
    // The scale is the smaller of the two size ratios, and the alignment shares out what is left
    // over. Bounds 0..400 by 0..50 in 200 by 100 give min(0.5, 2) = 0.5; the height used is 25, so
    // y = 0.5 * (100 - 25) = 37.5. Bounds that don't start at 0 shift the origin by -left * scale:
    // left 10 at scale 10 gives x = -100.
    const Case cases[] = {
        {-50, -50, 50, 50, 0.5, 0.5, 1, 100, 50}, {-50, -50, 50, 50, 0, 1, 1, 50, 50},
        {-50, -50, 50, 50, 1, 0, 1, 150, 50},     {0, 0, 400, 50, 0.5, 0.5, 0.5, 0, 37.5},
        {10, 20, 30, 30, 0, 0, 10, -100, -200},
    };
    for (const Case& c : cases) {
        Rig rig;
        auto symbol = Named("s");
        auto w = DisplayObject::Make<SymbolFitWidget>(symbol.get(), Fraction(c.xAlign),
                                                      Fraction(c.yAlign));
        w->setSymbolBounds(c.left, c.top, c.right, c.bottom);
        rig.place(w);
        Transform2D& t = symbol->transform();
        EXPECT_EQ(t.scaleX(), c.scale) << c.left << " " << c.right;
        EXPECT_EQ(t.scaleY(), c.scale);
        EXPECT_EQ(t.x(), c.x) << c.left << " " << c.right;
        EXPECT_EQ(t.y(), c.y) << c.left << " " << c.right;
    }
}

TEST(SymbolFitWidgetTest, WithoutBoundsLeavesTheSymbolAndRefusesEmptyBounds) {
    Rig rig;
    auto symbol = Named("s");
    symbol->transform().setPosition(3, 4);
    auto w = DisplayObject::Make<SymbolFitWidget>(symbol.get(), Fraction(0.5), Fraction(0.5));
    rig.place(w);
    // Matrix2D takes its values row by row, with the translation third and sixth, so this is the
    // position (3, 4) set above at scale 1.
    EXPECT_TRUE(symbol->transform().matrix().isElementwiseEqual(Matrix2D(1, 0, 3, 0, 1, 4)));
    try {
        // One side without extent is enough for the refusal: the height of 10 is valid here. The
        // exception is caught by hand because the test also checks its text, which lists all four
        // edges.
        w->setSymbolBounds(0, 0, 0, 10);
        FAIL() << "empty bounds accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "symbol bounds need a finite positive width and height: left 0, top 0, "
                     "right 0, bottom 10");
    }
}

TEST(SymbolAlignWidgetTest, MovesTheOriginAndRepaintsWhenAnAlignmentChanges) {
    Rig rig;
    auto symbol = Named("s");
    symbol->transform().setUniformScale(3);
    auto x = std::make_shared<RXVariable>(0.25);
    auto w = DisplayObject::Make<SymbolAlignWidget>(symbol.get(), x, Fraction(1));
    rig.place(w);
    // The origin goes to fraction times size: 0.25 * 200 = 50 across and 1 * 100 = 100 down. With
    // x at 0.5 it moves to 100 in the next frame.
    EXPECT_EQ(symbol->transform().x(), 50);
    EXPECT_EQ(symbol->transform().y(), 100);
    EXPECT_EQ(symbol->transform().scaleX(), 3) << "the scale is left alone";
    x->setValue(0.5);
    rig.frame();
    EXPECT_EQ(symbol->transform().x(), 100);
}

TEST(SymbolAlignWidgetTest, RefusesAMissingAlignment) {
    try {
        // The symbol is null as well, but the message names the alignments, so it is the missing y
        // value that is refused.
        DisplayObject::Make<SymbolAlignWidget>(nullptr, Fraction(0), nullptr);
        FAIL() << "missing alignment accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "SymbolAlignWidget needs an x and a y alignment value");
    }
}

TEST(SymbolFillWidgetTest, ResizesTheSymbolAndANewSymbolTakesTheOldPlace) {
    Rig rig;
    auto first = DisplayObject::Make<SizedSymbol>();
    first->setName("first");
    auto w = DisplayObject::Make<SymbolFillWidget>(first.get());
    rig.place(w);
    EXPECT_EQ(first->sizes, (std::vector<std::pair<double, double>>{{200, 100}}));

    // The symbol keeps its place among other children.
    auto a = Named("a"), b = Named("b");
    w->prependChild(a.get());
    w->appendChild(b.get());
    // Must hold before the swap below: with a neighbour on both sides, a replacement that was
    // merely appended or prepended would show up in the order.
    ASSERT_EQ(Names(*w), "a first b");
    auto second = DisplayObject::Make<SizedSymbol>();
    second->setName("second");
    w->setSymbol(second.get());
    EXPECT_EQ(Names(*w), "a second b");
    // The widget lets go of a replaced symbol without disposing it, which is why first can be put
    // back further down.
    EXPECT_FALSE(first->disposed());
    EXPECT_EQ(first->parent(), nullptr);
    rig.frame();
    EXPECT_EQ(second->sizes.size(), 1u) << "a new symbol repaints";

    // After the first child, or without one, a new symbol goes beneath all others.
    a->removeFromParent();
    w->setSymbol(first.get());
    EXPECT_EQ(Names(*w), "first b");
    w->setSymbol(nullptr);
    EXPECT_EQ(Names(*w), "b");
    w->setSymbol(second.get());
    EXPECT_EQ(Names(*w), "second b");
}

TEST(ClipWidgetTest, RefusesHitsOutsideItsRectangleAndAllWithoutArea) {
    struct Case {
        double width, x, y;
        bool hit;
    };
    // The right and bottom edges still count as inside, so (200, 100) hits and 201 does not. A
    // width of 0.0000005 counts as no area, although (0, 0) lies on its corner.
    const Case cases[] = {
        {200, 5, 5, true},   {200, 200, 100, true}, {200, 201, 5, false},
        {200, 5, -1, false}, {0, 0, 0, false},      {0.0000005, 0, 0, false},
    };
    for (const Case& c : cases) {
        Rig rig(c.width, 100);
        auto w = DisplayObject::Make<ClipWidget>();
        // A child reaching past the clip.
        auto child = DisplayObject::Make<InvisibleRect>(400, 400);
        // The child covers -100 to 300 on both axes and so lies under every probed point. A miss
        // can then come from the clip and not from a lack of content.
        child->transform().setPosition(-100, -100);
        w->appendChild(child.get());
        rig.place(w);
        EXPECT_EQ(w->hitTest(c.x, c.y) != nullptr, c.hit) << c.width << " " << c.x << " " << c.y;
    }
    auto fresh = DisplayObject::Make<ClipWidget>();
    EXPECT_EQ(fresh->hitTest(0, 0), nullptr) << "no size yet";
}

TEST(InvisibleOverlayWidgetTest, TakesEveryTouchOverItsRectangle) {
    Rig rig;
    auto w = DisplayObject::Make<InvisibleOverlayWidget>();
    rig.place(w);
    EXPECT_EQ(w->hitTest(0, 0), w.get());
    EXPECT_EQ(w->hitTest(200, 100), w.get());
    // The far edges belong to the rectangle, as the hit at (200, 100) shows; half a unit further
    // there is none.
    EXPECT_EQ(w->hitTest(200.5, 50), nullptr);
}

TEST(ShadowOverlayWidgetTest, LetsTouchesThroughWhereTheCutObjectIsHit) {
    struct Case {
        bool visible, hitEnabled;
    };
    // The hole has to work in all four states, even when the cut object is hidden or takes no hits
    // itself.
    for (const Case c :
         {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        Rig rig;
        auto overlay = DisplayObject::Make<ShadowOverlayWidget>();
        rig.place(overlay);
        // The cut object lives elsewhere in the tree, 50 × 50 at (20, 10).
        auto holder = DisplayObject::Make();
        holder->transform().setPosition(20, 10);
        rig.root->appendChild(holder.get());
        auto cut = DisplayObject::Make<InvisibleRect>(50, 50);
        holder->appendChild(cut.get());
        cut->setVisible(c.visible);
        cut->setHitEnabled(c.hitEnabled);
        overlay->setCutObject(cut.get());

        // In root coordinates the cut spans 20..70 by 10..60. So (30, 30) falls through, (5, 5)
        // and (80, 30) land on the overlay, and (201, 30) is past the overlay's own width of 200.
        EXPECT_EQ(overlay->hitTest(30, 30), nullptr) << c.visible << c.hitEnabled;
        EXPECT_EQ(overlay->hitTest(5, 5), overlay.get());
        EXPECT_EQ(overlay->hitTest(80, 30), overlay.get());
        EXPECT_EQ(overlay->hitTest(201, 30), nullptr);
        EXPECT_EQ(cut->visible(), c.visible) << "flags are restored";
        EXPECT_EQ(cut->hitEnabled(), c.hitEnabled);
    }
}

TEST(ShadowOverlayWidgetTest, WithoutCutObjectTakesTheWholeRectangle) {
    Rig rig;
    auto overlay = DisplayObject::Make<ShadowOverlayWidget>();
    rig.place(overlay);
    EXPECT_EQ(overlay->hitTest(30, 30), overlay.get());
}

TEST(ShadowOverlayWidgetTest, CutObjectContainingTheOverlayEndsTheWalk) {
    Rig rig;
    auto overlay = DisplayObject::Make<ShadowOverlayWidget>();
    rig.place(overlay);
    // The root contains the overlay, so asking the root for a hit leads back into the overlay's
    // own hit test. That walk has to end, and a hit on the overlay itself must not count as a
    // hole.
    overlay->setCutObject(rig.root.get());
    EXPECT_EQ(overlay->hitTest(30, 30), overlay.get()) << "the root's own hit is the overlay's";
}

TEST(TextWidgetTest, RepaintSizesTheTextAndBoundsLeaveItsSize) {
    Rig rig;
    auto style = std::make_shared<TextStyle>();
    auto w = DisplayObject::Make<TextWidget>(style, std::string("Bounds of a text"));
    // Before its first repaint the text has a placeholder width of 1; the block's size arrives
    // with the frame.
    EXPECT_EQ(w->text().width(), 1);
    EXPECT_EQ(w->text().getText(), "Bounds of a text");
    rig.place(w);
    EXPECT_EQ(w->text().width(), 200);
    EXPECT_EQ(w->text().height(), 100);

    // The reference is a separate Text with the same style and string, laid out at 300 by 40. The
    // widget has to report the same bounds for that size while its own text stays at 200 by 100.
    auto alone = DisplayObject::Make<Text>(style, 300, 40, std::string("Bounds of a text"));
    AABB expected, bounds;
    alone->getTextBounds(expected);
    w->getTextBounds(300, 40, bounds);
    EXPECT_EQ(bounds.right(), expected.right());
    EXPECT_EQ(bounds.bottom(), expected.bottom());
    // Guards against two empty boxes passing as equal.
    EXPECT_GT(bounds.right(), 0);
    EXPECT_EQ(w->text().width(), 200);
    EXPECT_EQ(w->text().height(), 100);
}

}  // namespace
}  // namespace kestrel
