/*
 * Measures named, nested sections of a frame and keeps a smoothed time for each in a tree.
 * BeginFrame folds the finished frame into the averages and starts the next; Begin and End step
 * down and up the tree in between. The getters and Encode report only averages, so the running
 * frame doesn't show yet. All calls share one state without a lock.
 */
#include "debug/Profiler.h"

#include <memory>
#include <vector>

#include "data/JsonText.h"
#include "platform/Platform.h"

namespace kestrel {
namespace {

// Weight of the newest frame: from zero, steady 60 ms frames give an average of 1 ms, then about
// 1.98 ms.
constexpr double kAverageFactor = 1.0 / 60.0;

struct Section {
    std::string name;
    Section* parent = nullptr;
    int64_t time = 0;  // milliseconds in the current frame
    double avg = 0;
    double self = 0;
    std::vector<std::unique_ptr<Section>> children;  // in order of first use

    // Children are held by pointer, so a Section's address survives growth of the vector; parent
    // and current rely on that.
    Section* child(std::string_view childName) {
        for (const auto& c : children)
            if (c->name == childName)
                return c.get();
        children.push_back(std::make_unique<Section>());
        Section* c = children.back().get();
        c->name = std::string(childName);
        c->parent = this;
        return c;
    }

    // Children go first because self needs their new averages. A section not entered this frame
    // adds 0 and fades, but stays in the tree.
    void updateAverages() {
        double childAvg = 0;
        for (const auto& c : children) {
            c->updateAverages();
            childAvg += c->avg;
        }
        avg = avg * (1 - kAverageFactor) + static_cast<double>(time) * kAverageFactor;
        self = avg - childAvg;
        time = 0;
    }

    // A leaf is a bare number of microseconds, a section with children an object, as in
    // {"draw":1500,"_self":200}.
    void encode(std::string& out) const {
        const int64_t selfMicros = static_cast<int64_t>(self * 1000);
        if (children.empty()) {
            out += std::to_string(selfMicros);
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& c : children) {
            if (!first)
                out += ',';
            first = false;
            JsonText::appendQuoted(out, c->name);
            out += ':';
            c->encode(out);
        }
        // Self can be negative when a section left open lost its time but its closed children kept
        // theirs.
        if (selfMicros > 0)
            out += ",\"_self\":" + std::to_string(selfMicros);
        out += '}';
    }
};

struct State {
    std::unique_ptr<Section> root;
    Section* current = nullptr;
    std::vector<int64_t> starts;  // starts[0] is the root's, then one per open section
};

State& state() {
    static State s;
    return s;
}

int64_t now() {
    return platform::Platform::clock().nowMs();
}

}  // namespace

void Profiler::BeginFrame() {
    State& s = state();
    const int64_t t = now();
    if (!s.root) {
        s.root = std::make_unique<Section>();
        s.root->name = "root";
    } else {
        // Sections left open by an unpaired Begin lose this frame's time; the root gets all.
        if (!s.starts.empty())
            s.root->time += t - s.starts.front();
        s.root->updateAverages();
    }
    s.current = s.root.get();
    s.starts.clear();
    s.starts.push_back(t);
}

void Profiler::Begin(std::string_view name) {
    State& s = state();
    if (!s.current)
        return;
    s.current = s.current->child(name);
    s.starts.push_back(now());
}

// Adds to the frame's time, so a section entered several times under one parent reports the sum.
void Profiler::End() {
    State& s = state();
    // The root is closed only by BeginFrame; an unpaired End at the root does nothing.
    if (!s.current || !s.current->parent || s.starts.size() < 2)
        return;
    s.current->time += now() - s.starts.back();
    s.starts.pop_back();
    s.current = s.current->parent;
}

// The root's average without its own share is the time spent in top-level sections: 16 ms with 6
// ms self gives 10000.
int64_t Profiler::GetFrameTime() {
    const State& s = state();
    return s.root ? static_cast<int64_t>((s.root->avg - s.root->self) * 1000) : 0;
}

int64_t Profiler::GetTotalTime() {
    const State& s = state();
    return s.root ? static_cast<int64_t>(s.root->avg * 1000) : 0;
}

std::optional<std::string> Profiler::Encode() {
    const State& s = state();
    if (!s.root)
        return std::nullopt;
    std::string out;
    s.root->encode(out);
    return out;
}

// current points into the tree and must be cleared with it; Begin and End then do nothing until
// the next BeginFrame.
void Profiler::Reset() {
    State& s = state();
    s.root.reset();
    s.current = nullptr;
    s.starts.clear();
}

}  // namespace kestrel
