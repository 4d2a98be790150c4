#pragma once
// Level scripts come from content and from other players' replays: the base library loses
// its file access and `load` takes text only.

namespace kestrel {
class LuaContext;
}

namespace match3 {

void ApplyLevelScriptSandbox(kestrel::LuaContext& context);

}  // namespace match3
