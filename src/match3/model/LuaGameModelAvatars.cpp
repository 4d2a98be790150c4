// The avatar functions of "core.game.model": preloading an avatar into its storage, the group
// of an id, uploading a picture, fetching an uncut picture, and the questions about ids (same
// source, built-in, needs a link).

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
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/UsercontentService.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;

using modelargs::Qualified;
using modelargs::Text;

Avatars& AvatarsOf(LuaState& lua, const std::function<GameModel*()>& source, const char* function) {
    GameModel* model = source ? source() : nullptr;
    if (!model)
        lua.error(Qualified(function) + ": there is no game model");
    return model->avatars();
}

// The size argument: a text or a number names it, anything else (none included) is "normal".
const AvatarSize& SizeArgument(LuaState& lua, int idx) {
    const std::string type = lua.getTypeName(idx);
    if (type != "string" && type != "number")
        return AvatarSize::Normal;
    const std::string text = Text(lua, idx);
    const AvatarSize* size = AvatarSize::Find(text);
    if (!size)
        lua.error("invalid avatar size " + text);
    return *size;
}

}  // namespace

void LuaGameModelModule::addAvatarFunctions(kestrel::Record& table) const {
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
        AvatarRequest* request = avatars.request(id, size);
        try {
            request->query();
        } catch (...) {
            request->dispose();
            throw;
        }
        request->dispose();
        return 0;
    });
    define("GetAvatarGroup", [source](LuaState& l) {
        Avatars& avatars = AvatarsOf(l, source, "GetAvatarGroup");
        const std::string id = Text(l, 1);
        AvatarImage::CheckId(id);
        const AvatarId parts = AvatarId::Split(id);
        l.pushString(avatars.getProvider(parts.scheme).toGroup(parts.scheme, parts.reference));
        return 1;
    });
    // UploadAvatar(picture): suspends until the server stored it: (true, reference) or
    // (false, reason).
    define("UploadAvatar", [source](LuaState& l) {
        auto wrapper = l.toUserdataObjectAs<AvatarBitmapWrapper>(1, AvatarBitmapWrapper::ClassName);
        if (!wrapper)
            l.error("expected value of type " + std::string(AvatarBitmapWrapper::ClassName) +
                    " but got " + l.getExtendedTypeName(1));
        std::shared_ptr<UserState> user = modelargs::Account(l, source, "UploadAvatar");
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
        return kestrel::luamodule::WaitFor(l, Qualified("FetchAvatarImage"), [&avatars, id] {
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
