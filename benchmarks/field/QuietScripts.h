#pragma once
// The game scripts of the field benchmarks, doing nothing: the callbacks of the harness's
// recording table format and keep every call, and the scripts' effects build trees, both the
// benchmark's cost rather than the field's.

#include <initializer_list>
#include <string>

namespace gemvale_bench {

// Every callback the field calls, each an empty function.
constexpr const char* EmptyCallbacks = R"lua(
    local t = {}
    for _, key in ipairs({ "finish", "global_effect", "submit_timings", "get_tutorial_hint",
                           "record_swap_tutorial", "play_sound", "on_nonblocking_move",
                           "quest_raise", "quest_start_turn", "quest_commit_turn",
                           "quest_undo_turn" }) do
        t[key] = function() end
    end
    return t
)lua";

// An effects module whose named effects are each the empty animation.
inline std::string EmptyEffects(std::initializer_list<const char*> ids) {
    std::string list;
    for (const char* id : ids)
        list += std::string(list.empty() ? "" : ", ") + "\"" + id + "\"";
    return R"lua(
    local fx = require("core.fx")
    local empty = fx.nothing()
    local function none() return empty end
    local effects = {}
    for _, id in ipairs({ )lua" +
           list + R"lua( }) do
        effects[id] = none
    end
    return effects
)lua";
}

}  // namespace gemvale_bench
