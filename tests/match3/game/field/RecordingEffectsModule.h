#pragma once
// The effects module the field tests give their harness: every named effect notes
// "<name>(<arguments>)" in the Lua global `calls` and runs for a set time. Numbers are written
// with %g; texts and Booleans only where asked; other arguments are left out.

#include <cstdio>
#include <string>
#include <vector>

namespace match3::testsupport {

struct RecordedArguments {
    bool texts = true;
    bool booleans = false;
    // How long each effect runs.
    double seconds = 0.1;
};

inline std::string RecordingEffectsModule(const std::vector<std::string>& names,
                                          const RecordedArguments& recorded = {}) {
    std::string shown;
    if (recorded.texts)
        shown += "type(v) == \"string\"";
    if (recorded.booleans)
        shown += std::string(shown.empty() ? "" : " or ") + "type(v) == \"boolean\"";
    std::string source = R"lua(
local fx = require("core.fx")
calls = {}
local function recorded(name)
    return function(...)
        local parts = {}
        for i = 1, select("#", ...) do
            local v = select(i, ...)
            if type(v) == "number" then
                parts[#parts + 1] = string.format("%g", v)
)lua";
    if (!shown.empty())
        source += "            elseif " + shown +
                  " then\n                parts[#parts + 1] = tostring(v)\n";
    source += R"lua(            end
        end
        calls[#calls + 1] = name .. "(" .. table.concat(parts, ",") .. ")"
        return fx.wait()lua";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", recorded.seconds);
    source += std::string(seconds) + R"lua()
    end
end
local effects = {}
for _, name in ipairs({)lua";
    for (const std::string& name : names)
        source += "\"" + name + "\",";
    source += "}) do effects[name] = recorded(name) end\nreturn effects\n";
    return source;
}

}  // namespace match3::testsupport
