// The avatar functions of "core.game.model": preloading an avatar into its storage, the group
// of an id, uploading a picture, fetching an uncut picture, the questions about ids (same
// source, built-in, needs a link), and the avatar discs, widgets and selector with their
// methods.

#include <cmath>
#include <memory>
#include <string>

#include "error/KestrelError.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/user/avatar/AvatarBitmapWrapper.h"
#include "match3/model/user/avatar/AvatarId.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSelector.h"
#include "match3/model/user/avatar/AvatarSelectorSlot.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarWidget.h"
#include "match3/model/user/avatar/UsercontentService.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;

using modelargs::Qualified;
using modelargs::Text;

// Gives the scripts their avatar functions and the methods of the objects those functions hand
// out. Functions working on the Avatars service get it here: the source is asked for the model at
// call time, so a closure registered once follows a replaced model, and a missing one raises under
// the function's own name. The views come back later as self, looked up by class, so their classes
// are registered while the table is built, before a script can create one. Uploading and fetching
// go through WaitFor, which suspends the calling coroutine; the other functions answer at once.
Avatars& AvatarsOf(LuaState& lua, const std::function<GameModel*()>& source, const char* function) {
    GameModel* model = source ? source() : nullptr;
    if (!model)
        lua.error(Qualified(function) + ": there is no game model");
    return model->avatars();
}

// The most neighbours a selector shows on each side.
constexpr int32_t MaxSelectorSide = 64;

// The size argument: a text or a number names it, anything else (none included) is "normal".
const AvatarSize& SizeArgument(LuaState& lua, int idx) {
    // The type is tested before the text is read, so a boolean or a table quietly gives the normal
    // size, while a text or number has to name a size and is never replaced by the default.
    const std::string type = lua.getTypeName(idx);
    if (type != "string" && type != "number")
        return AvatarSize::Normal;
    const std::string text = Text(lua, idx);
    // Find answers null for a name it does not know. The dereference at the end relies on the
    // error not returning.
    const AvatarSize* size = AvatarSize::Find(text);
    if (!size)
        lua.error("invalid avatar size " + text);
    return *size;
}

// T is the class self has to be, and shortName goes with it into the lookup. Nothing ties the two
// together, so each caller must pass a matching pair.
template <class T>
T& ViewSelf(LuaState& lua, const char* shortName) {
    return kestrel::LuaDisplayTypes::Self<T>(lua, shortName);
}

// A slot is no display object, so it is read as a plain userdata object instead of through
// ViewSelf. The cast gives null both for a missing object and for one of another class, and one
// test covers the two.
std::shared_ptr<AvatarSelectorSlot> SlotSelf(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<AvatarSelectorSlot>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf("AvatarSelectorSlot");
    return self;
}

// The display classes of the views, so that a pushed view carries its own type.
void ListViewClasses() {
    using kestrel::LuaDisplayTypes;
    // The disc goes under the plain display object type, the widget and the selector under the
    // widget type; only those two are given a layout block when created.
    LuaDisplayTypes::RegisterClass<AvatarObject>("match3::AvatarObject",
                                                 kestrel::luadisplay::DisplayObjectType);
    LuaDisplayTypes::RegisterClass<AvatarWidget>("match3::AvatarWidget",
                                                 kestrel::luaui::WidgetType);
    LuaDisplayTypes::RegisterClass<AvatarSelector>("match3::AvatarSelector",
                                                   kestrel::luaui::WidgetType);
}

}  // namespace

kestrel::Record LuaGameModelModule::AvatarObjectMethods() {
    return {
        {"setRadius", Value(modelargs::Fn([](LuaState& l) {
             ViewSelf<AvatarObject>(l, "AvatarObject").setRadius(l.toNumber(2));
             return 0;
         }))},
        {"setID", Value(modelargs::Fn([](LuaState& l) {
             // Index 1 is self, so the script's first argument is at 2. A nil id arrives as the
             // empty text, which clears the avatar to its placeholder.
             ViewSelf<AvatarObject>(l, "AvatarObject").setId(Text(l, 2));
             return 0;
         }))},
    };
}

kestrel::Record LuaGameModelModule::AvatarWidgetMethods() {
    return {
        {"setID", Value(modelargs::Fn([](LuaState& l) {
             ViewSelf<AvatarWidget>(l, "AvatarWidget").setId(Text(l, 2));
             return 0;
         }))},
    };
}

kestrel::Record LuaGameModelModule::AvatarSelectorMethods() {
    return {
        {"start", Value(modelargs::Fn([](LuaState& l) {
             ViewSelf<AvatarSelector>(l, "AvatarSelector").start(Text(l, 2), Text(l, 3));
             return 0;
         }))},
        {"getSelected", Value(modelargs::Fn([](LuaState& l) {
             // The selector hands out a bare pointer, null when no slot is current. Pushing
             // shared_from_this gives the script shared ownership, so a slot it keeps does not
             // depend on the selector's own reference.
             AvatarSelectorSlot* slot = ViewSelf<AvatarSelector>(l, "AvatarSelector").getCurrent();
             if (slot)
                 l.pushObject(slot->shared_from_this());
             else
                 l.pushNil();
             return 1;
         }))},
        {"isReady", Value(modelargs::Fn([](LuaState& l) {
             l.pushBoolean(ViewSelf<AvatarSelector>(l, "AvatarSelector").isReady());
             return 1;
         }))},
        {"add", Value(modelargs::Fn([](LuaState& l) {
             AvatarSelector& self = ViewSelf<AvatarSelector>(l, "AvatarSelector");
             // The icon is optional: nil leaves this reference empty, and add receives it that
             // way. Another value must convert to a display object.
             kestrel::DisplayObjectRef icon;
             if (!l.isNil(5))
                 icon = kestrel::LuaDisplayTypes::ToDisplayObject(l, 5);
             self.add(Text(l, 2), Text(l, 3), l.toBoolean(4), std::move(icon));
             return 0;
         }))},
    };
}

kestrel::Record LuaGameModelModule::AvatarSelectorSlotMethods() {
    return {
        {"getID", Value(modelargs::Fn([](LuaState& l) {
             l.pushString(SlotSelf(l)->id());
             return 1;
         }))},
        {"getBitmap", Value(modelargs::Fn([](LuaState& l) {
             const kestrel::BitmapValuePtr& bitmap = SlotSelf(l)->bitmap();
             // A slot without a picture answers nil. Otherwise each call makes a new wrapper
             // around the same bitmap, so two results are different objects to a script that
             // compares them.
             if (bitmap)
                 l.pushObject(std::make_shared<AvatarBitmapWrapper>(bitmap));
             else
                 l.pushNil();
             return 1;
         }))},
    };
}

void LuaGameModelModule::addAvatarFunctions(kestrel::Record& table) const {
    // The closures copy this function and not the module, so they do not need the module object to
    // stay alive.
    const std::function<GameModel*()> source = model_.model;
    auto define = [&table](const char* name, kestrel::LuaFunction::Body body) {
        table.append(name, Value(kestrel::LuaFunction::Make(std::move(body))));
    };
    // PreloadAvatar(id, size = "normal"): one load-query on the size's storage, which makes
    // the entry and starts its fetch when it is missing.
    define("PreloadAvatar", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "PreloadAvatar");
        const std::string id = Text(l, 1);
        const AvatarSize& size = SizeArgument(l, 2);
        // The request is a bare pointer that this function has to dispose. Both arguments are read
        // first, so a bad size raises while there is no request to release.
        AvatarRequest* request = avatars.request(id, size);
        try {
            request->query();
        } catch (...) {
            // A throwing query would skip the dispose after the block, so the request is released
            // here and the error passed on unchanged.
            request->dispose();
            throw;
        }
        request->dispose();
        return 0;
    });
    define("GetAvatarGroup", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "GetAvatarGroup");
        const std::string id = Text(l, 1);
        // The result of CheckId is not used, so it can refuse an id only by throwing. It stands
        // before the split so that a refused id never picks a provider.
        AvatarImage::CheckId(id);
        const AvatarId parts = AvatarId::Split(id);
        l.pushString(avatars.getProvider(parts.scheme).toGroup(parts.scheme, parts.reference));
        return 1;
    });
    // UploadAvatar(picture): suspends until the server stored it: (true, reference) or
    // (false, reason).
    define("UploadAvatar", [source](LuaState& l) {
        // The picture must be a wrapper such as getBitmap or FetchAvatarImage returns. It is
        // checked before the account, so a wrong argument is reported even when nobody is signed
        // in.
        auto wrapper = l.toUserdataObjectAs<AvatarBitmapWrapper>(1, AvatarBitmapWrapper::ClassName);
        if (!wrapper)
            l.error("expected value of type " + std::string(AvatarBitmapWrapper::ClassName) +
                    " but got " + l.getExtendedTypeName(1));
        std::shared_ptr<UserState> user = modelargs::Account(l, source, "UploadAvatar");
        // The operation owns shares of the account and the wrapper, so both last as long as it
        // does, even if the script drops the picture.
        return kestrel::luamodule::WaitFor(l, Qualified("UploadAvatar"), [user, wrapper] {
            return UsercontentService::Instance().uploadAvatar(user->auth(),
                                                               wrapper->getBitmap()->bitmap);
        });
    });
    // FetchAvatarImage(id): suspends until the uncut picture is had: (true, picture) or
    // (false, "not available").
    define("FetchAvatarImage", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "FetchAvatarImage");
        const std::string id = Text(l, 1);
        // Avatars is captured by reference, so the model must still exist when this operation
        // runs. The continuation uses only the picture it is given.
        return kestrel::luamodule::WaitFor(l, Qualified("FetchAvatarImage"), [&avatars, id] {
            // The loaded bitmap is wrapped into the type UploadAvatar accepts, so a fetched
            // picture can be passed straight on to it. A failed load skips this step.
            return avatars.loadBitmap(id)->then([](const Value& picture) {
                return Value(
                    std::static_pointer_cast<kestrel::Object>(std::make_shared<AvatarBitmapWrapper>(
                        picture.objectAs<kestrel::BitmapValue>())));
            });
        });
    });
    define("IsSameAvatarSource", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "IsSameAvatarSource");
        l.pushBoolean(avatars.isSameSource(Text(l, 1), Text(l, 2)));
        return 1;
    });
    ListViewClasses();
    // CreateAvatar(id, size = "normal"): a disc; nil or "" shows the placeholder.
    define("CreateAvatar", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "CreateAvatar");
        const std::string id = Text(l, 1);
        const AvatarSize& size = SizeArgument(l, 2);
        // This local reference keeps the new disc alive until Push has taken it from the bare
        // pointer.
        kestrel::DisplayRef<AvatarObject> made = avatars.createObject(id, size);
        kestrel::LuaDisplayTypes::Push(l, made.get());
        return 1;
    });
    // CreateAvatarWidget(block, id, size = "normal").
    define("CreateAvatarWidget", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "CreateAvatarWidget");
        kestrel::LayoutBlockPtr block = kestrel::LuaAdaptiveLayout::BlockArg(l, 1);
        const std::string id = Text(l, 2);
        const AvatarSize& size = SizeArgument(l, 3);
        // The constructor takes the size before the id, the reverse of the script's order. The
        // block is assigned before the push, so the script never holds a widget without one.
        auto made = kestrel::DisplayObject::Make<AvatarWidget>(avatars, size, id);
        made->assignBlock(std::move(block));
        kestrel::LuaDisplayTypes::Push(l, made.get());
        return 1;
    });
    // CreateAvatarSelector(block, side, size): side neighbours each way, discs of radius size.
    define("CreateAvatarSelector", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "CreateAvatarSelector");
        kestrel::LayoutBlockPtr block = kestrel::LuaAdaptiveLayout::BlockArg(l, 1);
        // The fraction is dropped before the range test: 2.9 becomes 2 and 64.9 passes as 64,
        // while 65 is refused. The test is written as a negated range because NaN fails every
        // comparison and is thus refused too.
        const double side = std::trunc(l.toNumber(2));
        const double size = l.toNumber(3);
        // A side past what a carousel can show would only make discs nobody sees.
        if (!(side >= 0 && side <= MaxSelectorSide))
            l.error(Qualified("CreateAvatarSelector") + ": the side must be from 0 to " +
                    std::to_string(MaxSelectorSide));
        // The cast to an integer comes after the range test, so it only sees whole values from 0
        // to 64; converting NaN or a huge number would be undefined.
        auto made =
            kestrel::DisplayObject::Make<AvatarSelector>(avatars, static_cast<int32_t>(side), size);
        made->assignBlock(std::move(block));
        kestrel::LuaDisplayTypes::Push(l, made.get());
        return 1;
    });
    // The question is answered by a static method, so it works without a game model, unlike
    // DoesAvatarNeedLink below.
    define("IsBuiltinAvatar", [](LuaState& l) {
        l.pushBoolean(Avatars::isBuiltin(Text(l, 1)));
        return 1;
    });
    define("DoesAvatarNeedLink", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "DoesAvatarNeedLink");
        l.pushBoolean(avatars.doesNeedLink(Text(l, 1)));
        return 1;
    });
}

}  // namespace match3
