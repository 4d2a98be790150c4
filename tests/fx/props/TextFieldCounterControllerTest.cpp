/*
 * Tests a counter that shows an animated number in a Text. Make reads the starting number from the
 * text and hangs an updater node under it; an update pass that reaches this node truncates the
 * rendered number and rewrites the text only if the integer differs from the last one. Disposing
 * the text also returns the counter to its FreeList, with the updater kept for the next use. The
 * fixture's frame() runs one update pass over everything under root.
 */
#include "fx/props/TextFieldCounterController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "display/text/Text.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "fx/props/ErrorText.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/PropsGolden.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

using testing_props::ErrorText;

// A node whose update disposes another one.
class Disposer : public DisplayObject {
public:
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double) override {
        // The pass may run again after the target is gone.
        if (!target->disposed())
            target->dispose();
    }
    // Must be set before the first update pass, which reads it.
    DisplayObject* target = nullptr;

protected:
    Disposer() = default;
    friend class DisplayObject;
};

class TextFieldCounterControllerTest : public ::testing::Test {
protected:
    DisplayRef<Text> make(const std::string& content) {
        DisplayRef<Text> text =
            DisplayObject::Make<Text>(nullptr, 100, 20, std::optional<std::string>(content));
        // Puts the text where frame() reaches it.
        root->appendChild(text.get());
        return text;
    }
    void frame() { DisplayObjectUpdateList::Update(root.get(), 1.0 / 60); }

    DisplayObjectRef root = DisplayObject::Make();
};

TEST_F(TextFieldCounterControllerTest, StartsFromATextThatSpellsItsNumberExactly) {
    for (const auto& c : props_golden::CounterStarts) {
        DisplayRef<Text> text = make(c.text);
        TextFieldCounterController* counter = TextFieldCounterController::Make(text.get());
        EXPECT_EQ(c.number, counter->number.render()) << '"' << c.text << '"';
        // Make only reads the text; the first write waits for an update.
        EXPECT_EQ(c.text, text->getText()) << "rewritten before an update";
        frame();
        EXPECT_EQ(c.shown, text->getText()) << '"' << c.text << '"';
        // Also gives the counter back, so the next round can draw it from the pool again.
        text->dispose();
    }
}

TEST_F(TextFieldCounterControllerTest, ShowsTheNumberTruncatedToA32BitInteger) {
    DisplayRef<Text> text = make("");
    TextFieldCounterController* counter = TextFieldCounterController::Make(text.get());
    for (const auto& c : props_golden::CounterReadings) {
        counter->number.reset(c.number);
        frame();
        EXPECT_EQ(c.shown, text->getText()) << c.number;
    }
    text->dispose();
}

TEST_F(TextFieldCounterControllerTest, WritesOnlyWhenTheNumberChangesAndOnlyWhileShown) {
    DisplayRef<Text> text = make("12");
    TextFieldCounterController* counter = TextFieldCounterController::Make(text.get());
    EXPECT_EQ(12, counter->lastNumber());
    EXPECT_FALSE(counter->isAlive());
    NumberLayer* count = counter->number.makeLayer(NumberLayer::OP_ADD, 0.5, 1);
    EXPECT_TRUE(counter->isAlive());
    // 12.5 still shows as 12: the text is left as it is.
    text->setText("kept");
    frame();
    EXPECT_EQ("kept", text->getText());
    // 12 + 3 = 15 is now due, but a hidden text gets no write; the first frame after it is shown
    // again catches up.
    count->setValue(3);
    text->setVisible(false);
    frame();
    EXPECT_EQ("kept", text->getText());
    text->setVisible(true);
    frame();
    EXPECT_EQ("15", text->getText());
    count->freeze();
    text->dispose();
}

TEST_F(TextFieldCounterControllerTest, TheTextsDisposalPoolsTheCounterWithItsUpdater) {
    DisplayRef<Text> first = make("3");
    TextFieldCounterController* counter = TextFieldCounterController::Make(first.get());
    NumberLayer* layer = counter->number.makeLayer(NumberLayer::OP_ADD, 1, 1);
    DisplayObject* updater = first->firstChild();
    ASSERT_NE(nullptr, updater);
    first->dispose();
    EXPECT_FALSE(FreeList<TextFieldCounterController>::isLive(counter));
    // The updater is detached yet not disposed: it stays with the pooled counter, and the next
    // Make attaches the same node again.
    EXPECT_EQ(nullptr, updater->parent());
    EXPECT_FALSE(updater->disposed());
    EXPECT_EQ(nullptr, layer->owner());
    layer->freeze();
    EXPECT_EQ("double free", ErrorText([&] { counter->dispose(); }));

    DisplayRef<Text> second = make("x");
    TextFieldCounterController* again = TextFieldCounterController::Make(second.get());
    EXPECT_EQ(counter, again);
    EXPECT_EQ(updater, second->firstChild());
    EXPECT_EQ(second.get(), again->object());
    // "x" spells no number, so the count starts at 0 and the first update replaces the text.
    EXPECT_EQ(0, again->number.render());
    frame();
    EXPECT_EQ("0", second->getText());
    // Disposed directly, it leaves the text without its updater.
    again->dispose();
    EXPECT_EQ(nullptr, second->firstChild());
    second->dispose();
}

TEST_F(TextFieldCounterControllerTest, ATextDisposedEarlierInTheSameUpdatePassIsNotWritten) {
    DisplayRef<Disposer> disposer = DisplayObject::Make<Disposer>();
    // Appended before the text, so its update runs first and disposes the text while the pass is
    // still under way.
    root->appendChild(disposer.get());
    DisplayRef<Text> text = make("4");
    disposer->target = text.get();
    TextFieldCounterController* counter = TextFieldCounterController::Make(text.get());
    // Differs from the 4 shown, so a write would be due if the updater still ran.
    counter->number.setBase(5);
    frame();
    EXPECT_TRUE(text->disposed());
    EXPECT_FALSE(FreeList<TextFieldCounterController>::isLive(counter));
}

TEST_F(TextFieldCounterControllerTest, MakeRefusesAMissingOrDisposedText) {
    EXPECT_EQ("TextFieldCounterController text is null",
              ErrorText([] { TextFieldCounterController::Make(nullptr); }));
    DisplayRef<Text> text = make("1");
    text->dispose();
    EXPECT_EQ("TextFieldCounterController text is disposed",
              ErrorText([&] { TextFieldCounterController::Make(text.get()); }));
}

}  // namespace
}  // namespace kestrel
