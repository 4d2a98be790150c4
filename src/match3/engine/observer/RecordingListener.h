#pragma once
// An observer that writes one text line per report, "<slot> <name>(<arguments>)", for
// transcripts of headless plays and tests. Engine objects are written as "<Type>#<n>",
// numbered by first appearance per type (never by address), so the same play gives the same
// transcript on every run; code values as their ids, colours as "color:<slot>", absent
// values as "none". mark adds a line "# <note>" that tells the bracket checker an engine
// call ended.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

template <class T>
std::string_view listenerTypeName();
#define MATCH3_LISTENER_TYPE_NAME(name)                \
    template <>                                        \
    inline std::string_view listenerTypeName<name>() { \
        return #name;                                  \
    }
MATCH3_LISTENER_TYPES(MATCH3_LISTENER_TYPE_NAME)
#undef MATCH3_LISTENER_TYPE_NAME

class RecordingListener : public IMatch3EngineListener {
public:
#define MATCH3_LISTENER_RECORD(slot, name, role, partner, params, args) \
    void name params override {                                         \
        record(slot, #name, std::forward_as_tuple args);                \
    }
    MATCH3_LISTENER_SLOTS(MATCH3_LISTENER_RECORD)
#undef MATCH3_LISTENER_RECORD

    void mark(std::string_view note);
    void clear();
    const std::vector<std::string>& lines() const {
        return lines_;
    }
    // All lines, each followed by a line feed.
    std::string text() const;

private:
    template <class Tuple>
    void record(int32_t slot, std::string_view name, const Tuple& args) {
        std::string line = std::to_string(slot);
        line.append(" ").append(name).append("(");
        std::apply([&](const auto&... a) { writeAll(line, a...); }, args);
        line.append(")");
        lines_.push_back(std::move(line));
    }
    template <class... A>
    void writeAll(std::string& out, const A&... args) {
        bool first = true;
        ((out.append(first ? "" : ", "), first = false, write(out, args)), ...);
    }

    void write(std::string& out, int32_t value);
    void write(std::string& out, bool value);
    void write(std::string& out, double value);
    void write(std::string& out, std::string_view value);
    void write(std::string& out, const std::vector<int32_t>& values);
    void write(std::string& out, const SwapEvent* value);
    void write(std::string& out, const ChipDestroyReason* value);
    void write(std::string& out, const ActivationEvent* value);
    void write(std::string& out, const ChipEvent* value);
    void write(std::string& out, const EngineColor* value);
    void write(std::string& out, const Side* value);
    void write(std::string& out, const PrelevelBoost* value);
    template <class T>
    void write(std::string& out, T* object) {
        writeObject(out, listenerTypeName<std::remove_const_t<T>>(), object);
    }
    template <class T>
    void write(std::string& out, const std::vector<T*>& objects) {
        out.append("[");
        for (size_t i = 0; i < objects.size(); ++i) {
            if (i)
                out.append(", ");
            write(out, objects[i]);
        }
        out.append("]");
    }
    void writeObject(std::string& out, std::string_view type, const void* object);

    std::vector<std::string> lines_;
    std::map<std::pair<std::string_view, const void*>, int32_t> numbers_;
    std::map<std::string_view, int32_t> counts_;
};

}  // namespace match3
