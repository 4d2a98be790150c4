// The opponent spinner of "core.game.model": the functions that make it and its picture, and
// its methods.

#include <cmath>
#include <memory>
#include <string>

#include "adaptive/ui/TextWidget.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/match/opponent/AvatarSpinnerImage.h"
#include "match3/model/match/opponent/OpponentSpinner.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;
using modelargs::Fn;
using modelargs::Qualified;

// The scripts' handle on a spinner: one of its two owners, beside its TimeCounter.
class LuaOpponentSpinner final : public kestrel::Object {
public:
    explicit LuaOpponentSpinner(std::shared_ptr<OpponentSpinner> spinner)
        : spinner(std::move(spinner)) {}
    std::string className() const override { return OpponentSpinner::ClassName; }
    // SelfSpinner dereferences this without a test, so a handle must be made with a spinner. Being
    // const, it stays the same spinner for the handle's life.
    const std::shared_ptr<OpponentSpinner> spinner;
};

// Checks the type of self only and does not ask whether the spinner is disposed. That is why
// reset, interrupt and dispose can still be called on a disposed one.
OpponentSpinner& SelfSpinner(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<LuaOpponentSpinner>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf("OpponentSpinner");
    return *self->spinner;
}

// A spinner that would never see another frame refuses what needs one.
OpponentSpinner& TickingSpinner(LuaState& lua, const char* method) {
    // Self is checked first, so a foreign value gets the invalid-self error. Disposal comes next,
    // and only a spinner still in use is reported for its missing name text.
    OpponentSpinner& spinner = SelfSpinner(lua);
    const std::string name = std::string("OpponentSpinner:") + method;
    if (spinner.disposed())
        lua.error(Qualified(name.c_str()) + ": the spinner is disposed");
    if (!spinner.counter())
        lua.error(Qualified(name.c_str()) + ": the spinner's name text is gone");
    return spinner;
}

// A size name as the refusal shows it: a text quoted, anything else by its type.
std::string Shown(LuaState& lua, int idx) {
    if (lua.isNil(idx))
        return "nil";
    // The type name is compared, so a number is not shown as text although Lua could convert it:
    // the text big is shown in quotes, while 5 is shown as number.
    return lua.getTypeName(idx) == "string" ? "\"" + *lua.toString(idx) + "\""
                                            : lua.getTypeName(idx);
}

}  // namespace

kestrel::Record LuaGameModelModule::OpponentSpinnerMethods() {
    return kestrel::Record{
        {"reset", Fn([](LuaState& l) {
             SelfSpinner(l).reset();
             return 0;
         })},
        {"start", Fn([](LuaState& l) {
             // The spinner's state is checked before the interval is read, so a disposed spinner
             // is reported as such whatever interval was passed.
             OpponentSpinner& spinner = TickingSpinner(l, "start");
             const double interval = l.toNumber(2);
             // The finite test also stops NaN, for which the comparison with 0 is false. An
             // interval of 0 or 0.5 passes; -1 and infinity are refused.
             if (!std::isfinite(interval) || interval < 0)
                 l.error(Qualified("OpponentSpinner:start") +
                         ": the interval must be a finite number of seconds not below 0, not " +
                         *l.toString(2));
             spinner.start(interval);
             return 0;
         })},
        {"sync", Fn([](LuaState& l) {
             OpponentSpinner& spinner = TickingSpinner(l, "sync");
             spinner.sync(l, l.toReference(2));
             return 0;
         })},
        {"interrupt", Fn([](LuaState& l) {
             SelfSpinner(l).interrupt();
             return 0;
         })},
        {"dispose", Fn([](LuaState& l) {
             SelfSpinner(l).dispose();
             return 0;
         })},
    };
}

// The functions capture copies of the model source and of the application pointer, not this
// module, so they do not depend on the module object staying alive.
void LuaGameModelModule::addSpinnerFunctions(kestrel::Record& table) const {
    // CreateAvatarSpinnerImage(size): the picture, pushed as the widget it is to the scripts.
    table.append(
        "CreateAvatarSpinnerImage", Value(Fn([source = model_.model, app = app_](LuaState& l) {
            // Anything but a string leaves the size null without a lookup, so the one refusal
            // below covers wrong types and unknown names together.
            const AvatarSize* size =
                l.getTypeName(1) == "string" ? AvatarSize::Find(*l.toString(1)) : nullptr;
            if (!size)
                l.error(Qualified("CreateAvatarSpinnerImage") +
                        ": the size must be \"small\" or \"normal\", not " + Shown(l, 1));
            // Asked at each call, since the model may have been replaced since the function was
            // registered. An empty source counts as no model.
            GameModel* model = source ? source() : nullptr;
            if (!model)
                l.error(Qualified("CreateAvatarSpinnerImage") + ": there is no game model");
            if (!app)
                l.error(Qualified("CreateAvatarSpinnerImage") +
                        ": there is no application context to draw in");
            // This local reference keeps the new picture alive until it has been pushed, and is
            // dropped when the function returns.
            kestrel::DisplayRef<AvatarSpinnerImage> image =
                kestrel::DisplayObject::Make<AvatarSpinnerImage>(
                    app->textureManager(), model->avatars().spinnerResources(app->render_device()),
                    *size);
            kestrel::LuaDisplayTypes::Push(l, image.get());
            return 1;
        })));
    // CreateOpponentSpinner(image, nameWidget, size): a size name that is none gives none.
    table.append(
        "CreateOpponentSpinner", Value(Fn([source = model_.model](LuaState& l) {
            // Tested apart from the cast below so that a missing image is told from a value of the
            // wrong type.
            if (l.isNil(1))
                l.error(Qualified("CreateOpponentSpinner") + ": the spinner image is required");
            auto* image =
                dynamic_cast<AvatarSpinnerImage*>(kestrel::LuaDisplayTypes::ToHandleNode(l, 1));
            if (!image)
                l.error(std::string("expected value of type ") + AvatarSpinnerImage::ClassName +
                        " but got " + l.getExtendedTypeName(1));
            auto* name =
                dynamic_cast<kestrel::TextWidget*>(kestrel::LuaDisplayTypes::ToHandleNode(l, 2));
            if (!name)
                l.error(Qualified("CreateOpponentSpinner") +
                        ": the name must be a text widget, not " + l.getExtendedTypeName(2));
            // Comes after both casts have been tested, as it dereferences image and name.
            if (image->disposed() || name->disposed())
                l.error(kestrel::luadisplay::DisposedMessage);
            // Unlike CreateAvatarSpinnerImage, an unknown name is not refused here: the null size
            // goes on to the spinner.
            const AvatarSize* size = AvatarSize::Find(modelargs::Text(l, 3));
            // The main thread is handed over instead of l, which may be a coroutine that is
            // collected while the spinner still lives. The spinner also gets the model source
            // itself, not a model, and the address of the text inside the name widget, whose loss
            // TickingSpinner checks for.
            l.pushObject(std::make_shared<LuaOpponentSpinner>(
                OpponentSpinner::Make(source, l.getMainThread(), image, &name->text(), size)));
            return 1;
        })));
}

}  // namespace match3
