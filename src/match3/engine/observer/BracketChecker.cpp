/*
 * Replays a transcript against a stack of open brackets and collects a message for each mismatch
 * instead of stopping at the first. A "#" line ends an engine call and clears the stack; other
 * lines go through parse, which finds their ListenerSlot row, and the row's role decides whether
 * the stack is pushed, popped or left alone. A line that does not parse is reported and leaves the
 * stack as it was.
 */
#include "match3/engine/observer/BracketChecker.h"

#include <cstdlib>
#include <string_view>

#include "match3/engine/observer/ListenerSlot.h"

namespace match3 {

namespace {

// The one bracket that spans several end-of-turn steps.
constexpr int32_t PrelevelBoostersStart = 148;

// An opening report that still waits for its close. The slot points into ListenerSlot::All and is
// not owned; the line counts from 1, for the messages.
struct Open {
    const ListenerSlot* slot;
    size_t line;
};

std::string at(size_t line) {
    return "line " + std::to_string(line) + ": ";
}

std::string describe(const Open& open) {
    return std::string(open.slot->name) + " (line " + std::to_string(open.line) + ")";
}

// "<slot> <name>(...)": the slot when the line has that form.
const ListenerSlot* parse(std::string_view line, std::string& problem) {
    const size_t space = line.find(' ');
    const size_t paren = line.find('(');
    // With both characters found and the space first, the substr calls below get valid ranges:
    // paren - space - 1 cannot wrap below zero.
    if (space == std::string_view::npos || paren == std::string_view::npos || paren < space) {
        problem = "not a report line";
        return nullptr;
    }
    const std::string number(line.substr(0, space));
    char* end = nullptr;
    const long slot = std::strtol(number.c_str(), &end, 10);
    // The range is tested on the long, before the cast to int32_t, so a huge number cannot wrap
    // round to a valid slot. Text after the digits leaves *end non-zero, and an empty number
    // parses as 0 and fails slot > 0.
    const ListenerSlot* s = end && *end == '\0' && slot > 0 && slot <= ListenerSlot::Count
                                ? ListenerSlot::BySlot(static_cast<int32_t>(slot))
                                : nullptr;
    const std::string_view name = line.substr(space + 1, paren - space - 1);
    // Number and name must agree with the table, so a line numbered by a different table is
    // reported rather than checked under another operation's role.
    if (!s || s->name != name) {
        problem = "slot " + number + " is not " + std::string(name);
        return nullptr;
    }
    return s;
}

}  // namespace

std::vector<std::string> BracketChecker::Check(const std::vector<std::string>& lines) {
    std::vector<std::string> problems;
    std::vector<Open> stack;
    // Reports what is still open and drops it, so a bracket that is never closed is reported at
    // one "#" line and not again at each later one.
    auto closeCall = [&](size_t line, const char* where) {
        std::vector<Open> kept;
        for (const Open& open : stack) {
            // Only the outermost pre-level bracket survives the call; a second one, or whatever
            // was opened inside the first, is reported and removed. The stack therefore holds at
            // most one entry afterwards.
            if (open.slot->slot == PrelevelBoostersStart && kept.empty())
                kept.push_back(open);
            else
                problems.push_back(at(line) + describe(open) + " is still open at " + where);
        }
        stack = kept;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t line = i + 1;
        const std::string& text = lines[i];
        if (!text.empty() && text[0] == '#') {
            closeCall(line, "the end of an engine call");
            continue;
        }
        std::string problem;
        const ListenerSlot* slot = parse(text, problem);
        if (!slot) {
            problems.push_back(at(line) + problem);
            continue;
        }
        // Plain rows match neither branch and leave the stack untouched.
        if (slot->role == ListenerSlot::Role::Opens) {
            stack.push_back({slot, line});
        } else if (slot->role == ListenerSlot::Role::Closes) {
            // A close that skips open brackets ends them too; one that matches nothing
            // open is only reported.
            size_t depth = stack.size();
            // Searches from the innermost bracket outwards; depth ends one above the index of the
            // match, or at 0. With slots 23 and 18 open, a report of slot 24 (partner 23) moves
            // depth from 2 to 1.
            while (depth > 0 && stack[depth - 1].slot->slot != slot->partner)
                --depth;
            if (depth == 0) {
                problems.push_back(at(line) + std::string(slot->name) + " closes no bracket");
            } else {
                // Names just the innermost of the skipped brackets, even when the close skips
                // several.
                if (depth != stack.size())
                    problems.push_back(at(line) + std::string(slot->name) + " closes " +
                                       describe(stack.back()));
                // Drops the matched bracket together with those opened inside it: depth 1 in the
                // example above empties the stack.
                stack.resize(depth - 1);
            }
        }
    }
    // The pre-level bracket gets no exception here: kept across calls but never closed, it is
    // reported against the last line.
    for (const Open& open : stack)
        problems.push_back(at(lines.size()) + describe(open) + " is still open at the end");
    return problems;
}

}  // namespace match3
