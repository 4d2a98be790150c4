/*
 * Runs a short Lua chunk in the context that removes dofile and loadfile and wraps load so that it
 * passes mode "t".
 */
#include "match3/engine/script/LevelScriptSandbox.h"

#include "lua/LuaContext.h"

namespace match3 {

namespace {

// The extra arguments are counted because an explicit nil environment differs from none.
constexpr const char* Sandbox = R"lua(
dofile = nil
loadfile = nil
do
    local rawload = load
    load = function(chunk, name, mode, ...)
        if select("#", ...) > 0 then
            return rawload(chunk, name, "t", ...)
        end
        return rawload(chunk, name, "t")
    end
end
)lua";

}  // namespace

void ApplyLevelScriptSandbox(kestrel::LuaContext& context) {
    context.loadNamedString("=sandbox", Sandbox);
    context.call(0, 0);
}

}  // namespace match3
