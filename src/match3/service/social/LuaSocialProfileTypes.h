#pragma once
// The Lua types of the networks' own profiles: the base type "match3::SocialProfile" (no
// methods) and one type per profile class derived from it. Several modules hand out the same
// profiles, so each registration is made once per context, by whichever module loads first.

#include <string>

namespace kestrel {
class LuaContext;
}

namespace match3 {

struct LuaSocialProfileTypes {
    static constexpr const char* Base = "match3::SocialProfile";

    static void RegisterBase(kestrel::LuaContext& context);
    // The profile class's type (its class name) over the base, which it registers first when
    // needed.
    static void RegisterProfile(kestrel::LuaContext& context, const std::string& className);
};

}  // namespace match3
