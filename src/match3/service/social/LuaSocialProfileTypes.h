#pragma once
// The Lua types of the networks' own profiles: one type per profile class over the base type
// "match3::SocialProfile" (no methods), which "core.game.model" registers. Several modules hand
// out the same profiles, so each registration is made once per context, by whichever module
// loads first.

#include <string>

namespace kestrel {
class LuaContext;
}

namespace match3 {

struct LuaSocialProfileTypes {
    static constexpr const char* Base = "match3::SocialProfile";
    // The module that registers the base.
    static constexpr const char* BaseModule = "core.game.model";

    // The profile class's type (its class name) over the base; without the base it raises the
    // binding's error for an unknown type.
    static void RegisterProfile(kestrel::LuaContext& context, const std::string& className);
};

}  // namespace match3
