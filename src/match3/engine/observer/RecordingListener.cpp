/*
 * Turns the arguments of engine reports into text and keeps the finished lines in memory until
 * clear. The header's record starts a line, then calls one write overload per argument, and each
 * overload appends to the string it is given. Pointers to engine objects end in writeObject, the
 * one writer here that keeps state: it remembers the numbers handed out, so the order in which
 * objects are reported decides their names.
 */
#include "match3/engine/observer/RecordingListener.h"

#include "data/NumberText.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

constexpr std::string_view None = "none";

}  // namespace

void RecordingListener::mark(std::string_view note) {
    std::string line = "# ";
    line.append(note);
    lines_.push_back(std::move(line));
}

// The three containers go together: emptying numbers_ but not counts_ would let the next object of
// a type continue the old count instead of starting at 1.
void RecordingListener::clear() {
    lines_.clear();
    numbers_.clear();
    counts_.clear();
}

std::string RecordingListener::text() const {
    std::string out;
    for (const std::string& line : lines_)
        out.append(line).append("\n");
    return out;
}

void RecordingListener::write(std::string& out, int32_t value) {
    out.append(std::to_string(value));
}

void RecordingListener::write(std::string& out, bool value) {
    out.append(value ? "true" : "false");
}

void RecordingListener::write(std::string& out, double value) {
    kestrel::NumberText::append(out, value);
}

void RecordingListener::write(std::string& out, std::string_view value) {
    static const char Hex[] = "0123456789abcdef";
    out.append("\"");
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20) {
            out.append("\\u00").push_back(Hex[u >> 4]);
            out.push_back(Hex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    out.append("\"");
}

void RecordingListener::write(std::string& out, const std::vector<int32_t>& values) {
    out.append("[");
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out.append(", ");
        write(out, values[i]);
    }
    out.append("]");
}

void RecordingListener::write(std::string& out, const SwapEvent* value) {
    out.append(value ? value->id() : None);
}

void RecordingListener::write(std::string& out, const ChipDestroyReason* value) {
    out.append(value ? value->id() : None);
}

void RecordingListener::write(std::string& out, const ActivationEvent* value) {
    out.append(value ? value->toString() : std::string(None));
}

void RecordingListener::write(std::string& out, const ChipEvent* value) {
    out.append(value ? value->toString() : std::string(None));
}

void RecordingListener::write(std::string& out, const EngineColor* value) {
    if (value)
        out.append("color:").append(std::to_string(value->index));
    else
        out.append(None);
}

void RecordingListener::write(std::string& out, const Side* value) {
    out.append(value ? value->id : None);
}

void RecordingListener::write(std::string& out, const PrelevelBoost* value) {
    out.append(value ? std::string_view(value->id()) : None);
}

void RecordingListener::writeObject(std::string& out, std::string_view type, const void* object) {
    if (!object) {
        out.append(None);
        return;
    }
    // The 0 is only a placeholder for a new pair, replaced at once by the next count of its type.
    // Two objects of one type get #1 and #2, and meeting the first again finds its entry and
    // writes #1.
    auto [it, added] = numbers_.try_emplace({type, object}, 0);
    if (added)
        it->second = ++counts_[type];
    out.append(type).append("#").append(std::to_string(it->second));
}

}  // namespace match3
