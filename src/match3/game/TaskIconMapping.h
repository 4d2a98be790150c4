#pragma once
// The display symbol that pictures a goal task: "GameUI." + B + "." + B for the task's base
// name B; the symbol's load tag is its name up to the last dot. 120 keys have a symbol: the
// task type ids and the alias "frog". The six colour tasks ("purple" .. "yellow", engine
// slots 0 .. 5) are drawn in the colour their slot shows in this play, so the colour set is
// read on every call. Under a current match-3 theme whose suffix is "diamonds", the colour,
// super, magic-chip and diamond tasks take their symbol from "GameUI_diamonds" instead.
//
// The base names follow rules ("Task" + the capitalised id for most ids; the combinations
// ranked tint > omni > bomb > line > mine; "make_" and "_x" ids as their plain id) plus a
// short table of exceptions.

#include <optional>
#include <string>
#include <string_view>

namespace match3 {

class ColorSet;

class TaskIconMapping {
public:
    // The symbol of the task id (or of the id an alias stands for); none for an id without
    // one and for a colour task whose slot shows no exact or super colour.
    static std::optional<std::string> Find(ColorSet& colors, std::string_view taskName);
    // As Find, but an id without a symbol logs "Task icon not found for taskID: $(task)"
    // (sender "taskicon") and gives "GameUI.Task" + C + ".Task" + C, C the id with its first
    // character upper-cased.
    static std::string Get(ColorSet& colors, std::string_view taskName);
};

}  // namespace match3
