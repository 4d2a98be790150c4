/*
 * Builds the widgets that scripts ask for and the method tables through which scripts drive them.
 * A constructor reads the layout block and its other arguments, makes the widget, assigns the
 * block and pushes the widget as a display object. The methods then recover the widget from the
 * first argument, convert the remaining arguments and forward to it. Text written through the
 * methods also takes the current writing direction, and blocks and reactive values cross to the
 * script through the layout and reactive modules. No state is kept here: all of it sits in the
 * widgets.
 */
#include "adaptive/layout/ILayoutBlock.h"
#include "adaptive/ui/ClipWidget.h"
#include "adaptive/ui/InvisibleOverlayWidget.h"
#include "adaptive/ui/LuaScrollCallback.h"
#include "adaptive/ui/ScrollingWidget.h"
#include "adaptive/ui/ShadowOverlayWidget.h"
#include "adaptive/ui/SymbolAlignWidget.h"
#include "adaptive/ui/SymbolFillWidget.h"
#include "adaptive/ui/SymbolFitWidget.h"
#include "adaptive/ui/TextWidget.h"
#include "display/tree/ResizableObject.h"
#include "fx/list/FXLuaWrapper.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "math/AABB.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveRX.h"
#include "shell/adaptive/LuaAdaptiveUIMethods.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/fx/LuaFXTypes.h"

namespace kestrel::luaui {
namespace {

// Gives the methods below one way to read self: T is the class they need, and shortName is the
// name handed on to the display module's reader.
template <class T>
T& Self(LuaState& lua, const char* shortName) {
    return LuaDisplayTypes::Self<T>(lua, shortName);
}

// A block-only constructor of the widget kind W.
template <class W>
LuaFunctionPtr SimpleConstructor() {
    return Fn([](LuaState& l) {
        std::shared_ptr<ILayoutBlock> block = LuaAdaptiveLayout::BlockArg(l, 1);
        // The local reference owns the new widget until Push has handed it to the script.
        DisplayRef<W> made = DisplayObject::Make<W>();
        made->assignBlock(std::move(block));
        LuaDisplayTypes::Push(l, made.get());
        return 1;
    });
}

int CreateSymbolFillWidget(LuaState& lua) {
    std::shared_ptr<ILayoutBlock> block = LuaAdaptiveLayout::BlockArg(lua, 1);
    ResizableObject* symbol = nullptr;
    // Nil is allowed and makes a widget without a symbol. Anything else must be resizable, so even
    // a valid display object of another class raises the error below.
    if (!lua.isNil(2)) {
        symbol = dynamic_cast<ResizableObject*>(DisplayArg(lua, 2).get());
        if (!symbol)
            lua.error("expected value of type kestrel::ResizableObject but got " +
                      lua.getExtendedTypeName(2));
    }
    DisplayRef<SymbolFillWidget> made = DisplayObject::Make<SymbolFillWidget>(symbol);
    made->assignBlock(std::move(block));
    LuaDisplayTypes::Push(lua, made.get());
    return 1;
}

int CreateTextWidget(LuaState& lua) {
    std::shared_ptr<ILayoutBlock> block = LuaAdaptiveLayout::BlockArg(lua, 1);
    TextStylePtr style = LuaDisplayTypes::ToTextStyle(lua, 2);
    // The style is checked before the widget is made, so a failed call leaves nothing half built.
    if (!style)
        lua.error("expected TextStyle as second parameter");
    DisplayRef<TextWidget> made = DisplayObject::Make<TextWidget>(style, std::nullopt);
    // Only a non-empty text key sets the text here, with its variables read from argument 4. The
    // table form that LocalizedMarkup also understands is skipped, leaving the widget as created;
    // setText does accept it.
    if (lua.isString(3) && !lua.toString(3).value_or("").empty()) {
        made->text().setHTMLText(LocalizedMarkup(lua, 3).value_or(""));
        made->text().setDirection(luadisplay::CurrentDirection());
    }
    // By now the text is in place, so the widget already has its content when it receives its
    // block.
    made->assignBlock(std::move(block));
    LuaDisplayTypes::Push(lua, made.get());
    return 1;
}

// Serves both the align and the fit widget, whose constructors take the same arguments: block,
// symbol, then horizontal and vertical alignment. The alignments are converted to reactive values.
template <class W>
int CreateSymbolPlacer(LuaState& lua) {
    std::shared_ptr<ILayoutBlock> block = LuaAdaptiveLayout::BlockArg(lua, 1);
    // A nil symbol gives null, which is passed on. The reference is held in a local so that the
    // bare pointer given to the widget stays valid during construction.
    DisplayObjectRef symbol = DisplayArg(lua, 2);
    RXValuePtr alignX = LuaAdaptiveRX::LuaHelperToRX(lua, 3);
    RXValuePtr alignY = LuaAdaptiveRX::LuaHelperToRX(lua, 4);
    DisplayRef<W> made = DisplayObject::Make<W>(symbol.get(), alignX, alignY);
    made->assignBlock(std::move(block));
    LuaDisplayTypes::Push(lua, made.get());
    return 1;
}

int CreateScrollingWidget(LuaState& lua) {
    std::shared_ptr<ILayoutBlock> block = LuaAdaptiveLayout::BlockArg(lua, 1);
    std::shared_ptr<ILayoutBlock> content = LuaAdaptiveLayout::BlockArg(lua, 3);
    // Lua counts a number as a string, hence the second test. A number ends up as an empty
    // optional, which equals none of the names below and so raises the direction error.
    const std::optional<std::string> direction =
        lua.isString(2) && !lua.isNumber(2) ? lua.toString(2) : std::nullopt;
    // The two axes are separate bits, so "both" is simply their union. Names are matched exactly:
    // "Vertical" with a capital raises the error.
    int32_t flags = 0;
    if (direction == "horizontal")
        flags = ScrollingWidget::SCROLL_HORIZONTAL;
    else if (direction == "vertical")
        flags = ScrollingWidget::SCROLL_VERTICAL;
    else if (direction == "both")
        flags = ScrollingWidget::SCROLL_HORIZONTAL | ScrollingWidget::SCROLL_VERTICAL;
    else
        lua.error("invalid scrolling direction");
    DisplayRef<ScrollingWidget> made = DisplayObject::Make<ScrollingWidget>(flags);
    made->assignBlock(std::move(block));
    // The content block is optional; without one the widget keeps whatever content block it was
    // created with.
    if (content)
        made->assignContentBlock(std::move(content));
    LuaDisplayTypes::Push(lua, made.get());
    return 1;
}

// The scrolling methods call this before reading their arguments, so a wrong self is reported
// ahead of a bad argument.
ScrollingWidget& SelfScrolling(LuaState& lua) {
    return Self<ScrollingWidget>(lua, "ScrollingWidget");
}

TextWidget& SelfText(LuaState& lua) {
    return Self<TextWidget>(lua, "TextWidget");
}

// Each text setter ends by taking the writing direction of the current locale.
int SetMarkup(TextWidget& self, const std::optional<std::string>& markup) {
    // Missing markup is written as empty text, so it clears the field instead of leaving the old
    // text standing.
    self.text().setHTMLText(markup.value_or(""));
    self.text().setDirection(luadisplay::CurrentDirection());
    return 0;
}

}  // namespace

// Each entry takes its layout block as argument 1. Kinds that need nothing more share
// SimpleConstructor; the others have a function of their own for the extra arguments.
Record WidgetFunctions() {
    return Record{
        {"CreateWidget", SimpleConstructor<Widget>()},
        {"CreateClipWidget", SimpleConstructor<ClipWidget>()},
        {"CreateSymbolFillWidget", Fn(CreateSymbolFillWidget)},
        {"CreateTextWidget", Fn(CreateTextWidget)},
        {"CreateSymbolAlignWidget", Fn(CreateSymbolPlacer<SymbolAlignWidget>)},
        {"CreateSymbolFitWidget", Fn(CreateSymbolPlacer<SymbolFitWidget>)},
        {"CreateInvisibleOverlayWidget", SimpleConstructor<InvisibleOverlayWidget>()},
        {"CreateShadowOverlayWidget", SimpleConstructor<ShadowOverlayWidget>()},
        {"CreateScrollingWidget", Fn(CreateScrollingWidget)},
    };
}

Record WidgetMethods() {
    return Record{
        {"getRootBlock", Fn([](LuaState& l) {
             LuaAdaptiveLayout::PushBlock(l, Self<Widget>(l, "Widget").getRootBlock());
             return 1;
         })},
        {"getBlock", Fn([](LuaState& l) {
             LuaAdaptiveLayout::PushBlock(l, Self<Widget>(l, "Widget").getBlock());
             return 1;
         })},
        {"assignBlock", Fn([](LuaState& l) {
             Widget& self = Self<Widget>(l, "Widget");
             // Both arguments must be nil to detach the block. With nil at 2 but a value at 3 the
             // call goes on to the block check; argument 3 is not read otherwise.
             if (l.isNil(2) && l.isNil(3)) {
                 self.unassignBlock();
                 return 0;
             }
             // ToBlock yields null for a value it cannot read, which allows an error naming the
             // parameter. The old block stays assigned when that happens.
             std::shared_ptr<ILayoutBlock> block = LuaAdaptiveLayout::ToBlock(l, 2);
             if (!block)
                 l.error("parameter 2 must be a LayoutBlock");
             self.assignBlock(std::move(block));
             return 0;
         })},
        {"runFX", Fn([](LuaState& l) {
             Widget& self = Self<Widget>(l, "Widget");
             if (l.isNil(2))
                 l.error("expected fx");
             FX* fx = LuaFXTypes::NodeArg(l, 2);
             // The effect is given the main thread, not l: l may belong to a coroutine that
             // finishes, and can be collected, while the effect is still running.
             FXWrap* wrap = self.runFX(&l.getMainThread(), fx);
             // The script gets a handle around the running effect, not the fx description it
             // passed in.
             FXLuaWrapper::PushHandle(l, *FXLuaWrapper::Make(wrap));
             return 1;
         })},
        {"resetFX", Fn([](LuaState& l) {
             Self<Widget>(l, "Widget").resetFX();
             return 0;
         })},
    };
}

Record ScrollingWidgetMethods() {
    return Record{
        {"getContent", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, SelfScrolling(l).content());
             return 1;
         })},
        {"scrollTo", Fn([](LuaState& l) {
             ScrollingWidget& self = SelfScrolling(l);
             self.scrollTo(l.toNumber(2));
             return 0;
         })},
        {"setScroll", Fn([](LuaState& l) {
             ScrollingWidget& self = SelfScrolling(l);
             self.setScroll(l.toNumber(2));
             return 0;
         })},
        {"breakScrolling", Fn([](LuaState& l) {
             SelfScrolling(l).breakScrolling();
             return 0;
         })},
        {"getScrollBegin", Fn([](LuaState& l) {
             // The script receives the reactive value itself, which it can use in further
             // expressions, and not a number read at this moment.
             LuaAdaptiveRX::Push(l, SelfScrolling(l).getScrollBegin());
             return 1;
         })},
        {"getScrollEnd", Fn([](LuaState& l) {
             LuaAdaptiveRX::Push(l, SelfScrolling(l).getScrollEnd());
             return 1;
         })},
        {"setScrollCallback", Fn([](LuaState& l) {
             ScrollingWidget& self = SelfScrolling(l);
             // The script's value is wrapped in a new callback object on each call, so the widget
             // deals with a LuaScrollCallback and not with Lua.
             self.setScrollCallback(std::make_shared<LuaScrollCallback>(l.toReference(2)));
             return 0;
         })},
        {"setContentAlign", Fn([](LuaState& l) {
             ScrollingWidget& self = SelfScrolling(l);
             self.setContentAlign(l.toNumber(2));
             return 0;
         })},
    };
}

Record TextWidgetMethods() {
    return Record{
        {"setText", Fn([](LuaState& l) {
             TextWidget& self = SelfText(l);
             // Variables are read from argument 3 on, or from the table at 2. An empty or missing
             // key gives no markup, and SetMarkup then clears the text.
             return SetMarkup(self, LocalizedMarkup(l, 2));
         })},
        {"setPlainText", Fn([](LuaState& l) {
             TextWidget& self = SelfText(l);
             // The string goes to setText and not to setHTMLText, without localisation or
             // escaping. Nil clears the text.
             self.text().setText(l.isNil(2) ? std::string() : l.toString(2).value_or(""));
             self.text().setDirection(luadisplay::CurrentDirection());
             return 0;
         })},
        {"setHTMLText", Fn([](LuaState& l) {
             TextWidget& self = SelfText(l);
             // The script's markup is used as it comes: unlike setText, nothing is looked up or
             // escaped, so a script that inserts variable text has to escape it itself.
             return SetMarkup(self, l.isNil(2) ? std::nullopt : l.toString(2));
         })},
        {"getTextBounds", Fn([](LuaState& l) {
             TextWidget& self = SelfText(l);
             AABB bounds;
             // The widget fills bounds for the two numbers given. The script gets four results,
             // which are edges and not a size: with left 10 and right 30 the width is 20.
             self.getTextBounds(l.toNumber(2), l.toNumber(3), bounds);
             l.pushNumber(bounds.left());
             l.pushNumber(bounds.top());
             l.pushNumber(bounds.right());
             l.pushNumber(bounds.bottom());
             return 4;
         })},
        {"getTextField", Fn([](LuaState& l) {
             // This is the widget's own text field, not a copy, so what a script changes on it
             // shows in the widget.
             LuaDisplayTypes::Push(l, &SelfText(l).text());
             return 1;
         })},
        {"setStyle", Fn([](LuaState& l) {
             TextWidget& self = SelfText(l);
             TextStylePtr style = LuaDisplayTypes::ToTextStyle(l, 2);
             // Raising here, before the field is touched, keeps the previous style in force.
             if (!style)
                 l.error("expected TextStyle");
             self.text().setStyle(std::move(style));
             return 0;
         })},
    };
}

Record SymbolAlignWidgetMethods() {
    return Record{
        {"getSymbol", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, Self<SymbolAlignWidget>(l, "SymbolAlignWidget").symbol());
             return 1;
         })},
        {"setSymbol", Fn([](LuaState& l) {
             SymbolAlignWidget& self = Self<SymbolAlignWidget>(l, "SymbolAlignWidget");
             // AsDisplayObject turns nil and any value that is not a display object into null, so
             // such a call passes null to the widget without raising an error.
             self.setSymbol(AsDisplayObject(l, 2).get());
             return 0;
         })},
    };
}

Record ShadowOverlayWidgetMethods() {
    return Record{
        {"setCutObject", Fn([](LuaState& l) {
             ShadowOverlayWidget& self = Self<ShadowOverlayWidget>(l, "ShadowOverlayWidget");
             // As with setSymbol, a value that is not a display object reaches the widget as null
             // and raises nothing.
             self.setCutObject(AsDisplayObject(l, 2).get());
             return 0;
         })},
    };
}

// Repeats the symbol pair of the align widget because Self is asked for one concrete class, and
// adds the bounds that only this widget takes.
Record SymbolFitWidgetMethods() {
    return Record{
        {"getSymbol", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, Self<SymbolFitWidget>(l, "SymbolFitWidget").symbol());
             return 1;
         })},
        {"setSymbol", Fn([](LuaState& l) {
             SymbolFitWidget& self = Self<SymbolFitWidget>(l, "SymbolFitWidget");
             self.setSymbol(AsDisplayObject(l, 2).get());
             return 0;
         })},
        {"setSymbolBounds", Fn([](LuaState& l) {
             SymbolFitWidget& self = Self<SymbolFitWidget>(l, "SymbolFitWidget");
             // The four numbers are replaced together; there is no way to change just one of them.
             self.setSymbolBounds(l.toNumber(2), l.toNumber(3), l.toNumber(4), l.toNumber(5));
             return 0;
         })},
    };
}

}  // namespace kestrel::luaui
