#include <gtest/gtest.h>

#include <functional>

#include "display/scene/SceneContainer.h"
#include "display/text/Text.h"
#include "display/text/edit/IEditText.h"
#include "platform/text/DropShadowFilter.h"
#include "shell/display/DisplayLuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

// An editor that keeps what it was asked to edit; the test ends the editing.
class HeldEditor : public IEditText {
public:
    void start(Text& text, const std::string& label,
               std::shared_ptr<ITextEditCallback> callback) override {
        edited = &text;
        this->label = label;
        this->callback = std::move(callback);
    }
    void stop() override {}
    // Counts as active from start() until the test drops the callback; stop() leaves it alone.
    bool is_active() const override { return callback != nullptr; }

    Text* edited = nullptr;
    // Starts with a value no script passes, so finding an empty label later proves that start()
    // set it.
    std::string label = "unset";
    std::shared_ptr<ITextEditCallback> callback;
};

class LuaDisplayTextTest : public displaytest::DisplayLuaTest {
protected:
    // Reads the global from the top of the Lua stack and pops it again, leaving the stack as it
    // was. The shared pointer keeps the style usable after the pop.
    TextStylePtr style(const std::string& global) {
        lua().getGlobal(global);
        TextStylePtr s = LuaDisplayTypes::AsTextStyle(lua(), -1);
        lua().pop();
        return s;
    }
    std::shared_ptr<platform::TextFormat> format(const std::string& global) {
        lua().getGlobal(global);
        auto f = LuaDisplayTypes::AsTextFormat(lua(), -1);
        lua().pop();
        return f;
    }
};

TEST_F(LuaDisplayTextTest, FormatsAndStylesAreBuiltFromTablesAndFromABase) {
    // derived and s2 each take a base and a table of overrides: properties the table names are
    // replaced and the rest carry over, so derived has size 12 but keeps the base's font.
    run("base = display.CreateTextFormat({font = 'boldSansEmbedded', size = 20, bold = true, "
        "italic = false, color = 0xFF336699}) "
        "derived = display.CreateTextFormat(base, {size = 12}) "
        "empty = display.CreateTextFormat() "
        "s = display.CreateTextStyle({format = derived, wordwrap = false, multiline = false, "
        "valign = 'bottom', halign = 'right'}) "
        "s2 = display.CreateTextStyle(s, {valign = 'top'})");
    auto b = format("base");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->font, "boldSansEmbedded");
    EXPECT_EQ(b->size, 20);
    EXPECT_EQ(b->bold, true);
    EXPECT_EQ(b->italic, false);
    EXPECT_EQ(b->color, 0xFF336699u);
    auto d = format("derived");
    EXPECT_EQ(d->font, "boldSansEmbedded");
    EXPECT_EQ(d->size, 12);
    EXPECT_EQ(*format("empty"), platform::TextFormat());

    TextStylePtr s = style("s");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->wordWrap);
    EXPECT_FALSE(s->multiline);
    EXPECT_EQ(s->vAlign, &VerticalAlign::Bottom);
    // A style's halign is stored as the align of its format, next to the font and size that came
    // from derived.
    EXPECT_EQ(s->format->align, "right");
    EXPECT_EQ(s->format->size, 12);
    TextStylePtr s2 = style("s2");
    EXPECT_EQ(s2->vAlign, &VerticalAlign::Top);
    EXPECT_FALSE(s2->multiline);
    EXPECT_EQ(s2->format->align, "right");
    EXPECT_EQ(s2->format->font, "boldSansEmbedded");
}

TEST_F(LuaDisplayTextTest, TextMethodsReachTheTextObject) {
    // The filter arguments test conversion: 2.9 and 3.7 are cut to the whole numbers 2 and 3, nil
    // becomes false, and 1 counts as true, as any value but nil and false does in Lua.
    run("t = display.CreateText(display.CreateTextStyle({}), 200, 40, 'Hello') "
        "t:setAutoScale(false) t:setVerticalAlign('top') "
        "t:attachFilter(3, 90, 0x112233, 0.5, 2, 4, 2.9, 3.7, true, nil, 1)");
    auto* text = dynamic_cast<Text*>(node("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->autoScale());
    EXPECT_EQ(&text->verticalAlign(), &VerticalAlign::Top);
    EXPECT_EQ(text->width(), 200);
    EXPECT_EQ(text->height(), 40);
    EXPECT_EQ(&text->direction(), &TextDirection::LTR);
    ASSERT_EQ(text->getNativeTextField()->filters().size(), 1u);
    platform::DropShadowFilter f = text->getNativeTextField()->filters()[0];
    platform::DropShadowFilter expected;
    expected.distance = 3;
    expected.angle = 90;
    expected.color = 0x112233;
    expected.alpha = 0.5;
    expected.blurX = 2;
    expected.blurY = 4;
    expected.strength = 2;
    expected.quality = 3;
    expected.inner = true;
    expected.knockout = false;
    expected.hideObject = true;
    EXPECT_EQ(f, expected);
    // The changes leave the text waiting for validation; it is not laid out on the spot.
    EXPECT_FALSE(text->valid());
    // Missing numbers are 0.
    run("t:attachFilter()");
    EXPECT_EQ(text->getNativeTextField()->filters()[0].distance, 0);
    EXPECT_EQ(text->getNativeTextField()->filters()[0].quality, 0);

    const Value bounds = eval(
        "local l, t0, r, b = t:getTextBounds() "
        "return l == 0 and t0 == 0 and r > 10 and b > 5");
    EXPECT_EQ(bounds, Value(true));
    // Without a GPU context validating lays the text out only.
    run("t:setAutoScale(true) t:validate()");
    EXPECT_GT(text->lastLayoutCount(), 0);
}

TEST_F(LuaDisplayTextTest, EditingTellsTheFunctionOnceHowItEnded) {
    HeldEditor editor;
    // The container is given a plain pointer to a local object, so it has to be cleared again
    // before the test returns.
    context.container()->setTextEditing(&editor);
    run("calls = {} t = display.CreateText(display.CreateTextStyle({}), 100, 20, 'x') "
        "function record(how, text) calls[#calls + 1] = how .. ':' .. tostring(text) end "
        "t:edit(record)");
    // A text outside any scene is cancelled at once.
    EXPECT_EQ(eval("return table.concat(calls, ',')"), Value("cancel:nil"));
    EXPECT_EQ(editor.callback, nullptr);

    // Now that the text is in a scene, the edit reaches the editor. The weak entry tracks a
    // function that only the pending edit keeps alive.
    run("display.GetScene():appendChild(t) weak = setmetatable({}, {__mode = 'v'}) "
        "do local f = function(how, text) record(how, text) end weak[1] = f t:edit(f) end");
    ASSERT_NE(editor.callback, nullptr);
    EXPECT_EQ(editor.edited, node("t"));
    EXPECT_EQ(editor.label, "");
    const struct {
        std::function<void(ITextEditCallback&)> end;
        const char* line;
    } ends[] = {
        {[](ITextEditCallback& c) { c.onEditCompleted("typed"); }, "enter:typed"},
        {[](ITextEditCallback& c) { c.onEditClosed("half"); }, "close:half"},
        {[](ITextEditCallback& c) { c.onEditCanceled(); }, "cancel:nil"},
    };
    for (const auto& e : ends) {
        run("calls = {} t:edit(record)");
        // A copy of the shared pointer keeps the callback alive through the repeated calls below.
        std::shared_ptr<ITextEditCallback> callback = editor.callback;
        // Ending the edit twice and then cancelling it must leave one line only: the first ending
        // wins and later ones are ignored.
        e.end(*callback);
        e.end(*callback);
        callback->onEditCanceled();
        EXPECT_EQ(eval("return table.concat(calls, ',')"), Value(e.line));
    }
    // The first function, never told, is released with its callback.
    editor.callback.reset();
    run("collectgarbage() collectgarbage()");
    EXPECT_EQ(eval("return weak[1] == nil"), Value(true));

    testing_support::LogCapture log;
    // An error in the edit function is logged and does not propagate into the editor that reported
    // the result.
    run("t:edit(function() error('typed wrong') end)");
    editor.callback->onEditCompleted("a");
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(log.at("error")[0].text.find("Lua error in text edit callback:"), std::string::npos);
    context.container()->setTextEditing(nullptr);
}

}  // namespace
}  // namespace kestrel
