#pragma once
// The process-wide frame profiler: named sections in a tree by name path, their time per
// frame and a moving average (factor 1/60) per section.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class Profiler {
public:
    // Closes the previous frame (updating every average) and opens a new one.
    static void BeginFrame();
    // Opens the child section `name` of the current section; nothing before the first frame.
    static void Begin(std::string_view name);
    // Closes the current section; nothing before the first frame.
    static void End();
    // Averaged time of the root's children together, integer microseconds.
    static int64_t GetFrameTime();
    // Averaged frame period, integer microseconds.
    static int64_t GetTotalTime();
    // JSON text of the section tree; none before the first frame.
    static std::optional<std::string> Encode();
    // Forgets every section (back to the state before the first frame); for tests.
    static void Reset();
};

// Opens a section for the life of the scope, closing it on every path out.
class ProfilerSection {
public:
    explicit ProfilerSection(std::string_view name) { Profiler::Begin(name); }
    ~ProfilerSection() { Profiler::End(); }
    ProfilerSection(const ProfilerSection&) = delete;
    ProfilerSection& operator=(const ProfilerSection&) = delete;
};

}  // namespace kestrel
