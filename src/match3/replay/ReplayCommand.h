#pragma once
// A command of a replay: a sequence of timed moves, or a scripted user-interface action.
// Commands are pooled; ReplayCommandPtr gives a command back with dispose() on scope exit.

#include <memory>
#include <string>

#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

class ReplayCommand;
struct ReplayCommandDisposer {
    void operator()(ReplayCommand* c) const;
};
using ReplayCommandPtr = std::unique_ptr<ReplayCommand, ReplayCommandDisposer>;

class ReplayCommand {
public:
    static constexpr const char* MoveSequence = "move_sequence";
    static constexpr const char* SpecialAction = "special_action";

    virtual ~ReplayCommand() = default;
    virtual void dispose() {}
    virtual ReplayCommandPtr clone() const;
    // Writes the id; kinds add their own members.
    virtual void store(kestrel::IStore& store) const;
    virtual void read(kestrel::IRead&) {}

    const std::string& id() const { return id_; }

    // Reads one command element; "invalid_replay_command" for an unknown or missing id.
    static ReplayCommandPtr Parse(kestrel::IRead& read);

protected:
    explicit ReplayCommand(std::string id) : id_(std::move(id)) {}

private:
    std::string id_;
};

inline void ReplayCommandDisposer::operator()(ReplayCommand* c) const {
    if (c)
        c->dispose();
}

}  // namespace match3
