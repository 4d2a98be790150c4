#include "display/text/Text.h"
#include "display/text/edit/ITextEditCallback.h"
#include "lua/LuaReference.h"
#include "lua/modules/LuaModuleSupport.h"
#include "math/AABB.h"
#include "platform/text/DropShadowFilter.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayMethods.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::ToInt32;

namespace {

Text& Self(LuaState& lua) {
    return LuaDisplayTypes::Self<Text>(lua, "Text");
}

LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// Hands the end of one editing to the script's function, once: ("cancel", nil), ("close",
// text) or ("enter", text); the function is released after that call.
class LuaEditCallback : public ITextEditCallback {
public:
    explicit LuaEditCallback(std::shared_ptr<LuaReference> function)
        : function_(std::move(function)) {}
    ~LuaEditCallback() override { function_->dispose(); }

    void onEditCompleted(const std::string& text) override { deliver("enter", text); }
    void onEditCanceled() override { deliver("cancel", std::nullopt); }
    void onEditClosed(const std::string& text) override { deliver("close", text); }

private:
    void deliver(const char* how, const std::optional<std::string>& text) {
        if (done_)
            return;
        done_ = true;
        if (function_->isValid()) {
            LuaState& lua = function_->getLua();
            const int top = lua.getTop();
            function_->push(lua);
            lua.pushString(how);
            if (text)
                lua.pushString(*text);
            else
                lua.pushNil();
            lua.pcall(2, 0, "text edit callback");
            lua.setTop(top);
        }
        function_->dispose();
    }

    std::shared_ptr<LuaReference> function_;
    bool done_ = false;
};

int SetText(LuaState& lua, bool html) {
    Text& self = Self(lua);
    const std::string text = TextArg(lua, 2);
    const Value vars = text.starts_with("#") && lua.isTable(3) ? lua.toObject(3) : Value();
    if (std::optional<std::string> markup = luadisplay::KeyedMarkup(text, vars))
        self.setHTMLText(*markup);
    else if (html)
        self.setHTMLText(text);
    else
        self.setText(text);
    if (!html)
        self.setDirection(luadisplay::CurrentDirection());
    return 0;
}

}  // namespace

Record luadisplay::TextMethods(ApplicationContext& context) {
    ApplicationContext* app = &context;
    return Record{
        {"setText", Fn([](LuaState& l) { return SetText(l, false); })},
        {"setHTMLText", Fn([](LuaState& l) { return SetText(l, true); })},
        {"getText", Fn([](LuaState& l) {
             l.pushString(Self(l).getText());
             return 1;
         })},
        {"setAutoScale", Fn([](LuaState& l) {
             Self(l).setAutoScale(l.toBoolean(2));
             return 0;
         })},
        {"setVerticalAlign", Fn([](LuaState& l) {
             Text& self = Self(l);
             const VerticalAlign* align = VerticalAlign::Find(TextArg(l, 2));
             if (!align)
                 l.error("invalid vertical align");
             self.setVerticalAlign(*align);
             return 0;
         })},
        {"edit", Fn([](LuaState& l) {
             Text& self = Self(l);
             if (!l.isFunction(2))
                 l.error("expected an edit function at argument 1");
             self.startEditing("", std::make_shared<LuaEditCallback>(l.toReference(2)));
             return 0;
         })},
        {"getTextBounds", Fn([app](LuaState& l) {
             Text& self = Self(l);
             self.validate(&app->render_device());
             AABB box;
             self.getTextBounds(box);
             l.pushNumber(box.left());
             l.pushNumber(box.top());
             l.pushNumber(box.right());
             l.pushNumber(box.bottom());
             return 4;
         })},
        {"attachFilter", Fn([](LuaState& l) {
             Text& self = Self(l);
             platform::DropShadowFilter f;
             f.distance = l.toNumber(2);
             f.angle = l.toNumber(3);
             f.color = static_cast<uint32_t>(ToInt32(l.toNumber(4)));
             f.alpha = l.toNumber(5);
             f.blurX = l.toNumber(6);
             f.blurY = l.toNumber(7);
             f.strength = ToInt32(l.toNumber(8));
             f.quality = ToInt32(l.toNumber(9));
             f.inner = l.toBoolean(10);
             f.knockout = l.toBoolean(11);
             f.hideObject = l.toBoolean(12);
             if (platform::TextField* field = self.getNativeTextField())
                 field->setFilters({f});
             self.invalidate();
             return 0;
         })},
        {"validate", Fn([app](LuaState& l) {
             Text& self = Self(l);
             self.invalidate();
             self.validate(&app->render_device());
             return 0;
         })},
    };
}

}  // namespace kestrel
