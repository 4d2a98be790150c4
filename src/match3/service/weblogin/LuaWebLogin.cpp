/*
 * Lets Lua scripts open the page's login popup and read what came back. Loading registers the
 * metatables for the answer and its possible profiles, then leaves a table with the one entry
 * function on the stack. That function passes a promise from WebLoginPopup to the coroutine
 * waiter, and the getters on the resulting userdata find their receiver through Self.
 */
#include "match3/service/weblogin/LuaWebLogin.h"

#include "lua/LuaContext.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/weblogin/WebLoginPopup.h"
#include "match3/service/weblogin/WebLoginResponse.h"
#include "match3/service/y8/Y8Profile.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

using kestrel::LuaFunction;
using kestrel::LuaState;
using kestrel::Record;

namespace {

std::shared_ptr<WebLoginResponse> Self(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<WebLoginResponse>(lua.toUserdataObject(1));
    // The getters dereference the result at once, so a wrong or missing receiver has to end in the
    // Lua error here.
    if (!self)
        lua.errorInvalidSelf(LuaWebLogin::TypeName);
    return self;
}

void RegisterTypes(kestrel::LuaContext& context) {
    LuaSocialProfileTypes::RegisterProfile(context, FacebookOwnProfile::ClassName);
    LuaSocialProfileTypes::RegisterProfile(context, GoogleProfile::ClassName);
    LuaSocialProfileTypes::RegisterProfile(context, Y8Profile::ClassName);
    // A repeated load in the same context finds the type and keeps the metatable already
    // registered.
    if (context.findTypeRecordByName(WebLoginResponse::ClassName))
        return;
    context.registerTypeMetatable(
        WebLoginResponse::ClassName,
        Record{{"getStatus", LuaFunction::Make([](LuaState& l) {
                    l.pushString(std::string(Self(l)->status->id));
                    return 1;
                })},
               {"getError", LuaFunction::Make([](LuaState& l) {
                    l.pushString(Self(l)->error);
                    return 1;
                })},
               {"getProfile", LuaFunction::Make([](LuaState& l) {
                    // SocialProfile and Object are separate bases of a profile, so this is a cross
                    // cast; a response without a profile gives null.
                    l.pushObject(std::dynamic_pointer_cast<kestrel::Object>(Self(l)->profile));
                    return 1;
                })}});
}

}  // namespace

int LuaWebLogin::load(LuaState& lua) {
    // The profiles it hands out are of types over the model's base.
    lua.require(LuaSocialProfileTypes::BaseModule);
    RegisterTypes(lua.getContext());
    lua.pushTable(
        Record{{"ShowPopup", LuaFunction::Make([](LuaState& l) {
                    // The bridge is looked up at each call and not in load, so the module itself
                    // loads without a page.
                    JSApi* api = JSApi::Instance();
                    if (!api)
                        l.error("ShowPopup: the login popup needs a web page, and there is none");
                    return kestrel::luamodule::WaitFor(l, "ShowPopup",
                                                       [api] { return WebLoginPopup::Show(*api); });
                })}});
    return 1;
}

}  // namespace match3
