/*
 * Holds what the command kinds share: writing the id and, on reading, choosing the kind by it.
 */
#include "match3/replay/ReplayCommand.h"

#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"

namespace match3 {

// Fails for a kind that does not override it.
ReplayCommandPtr ReplayCommand::clone() const {
    throw kestrel::Error("not implemented");
}

void ReplayCommand::store(kestrel::IStore& store) const {
    store.storeStringID("id", id_);
}

// Takes only the id; the chosen kind reads its own fields from the same open element.
ReplayCommandPtr ReplayCommand::Parse(kestrel::IRead& read) {
    std::optional<std::string> id = read.readString("id", std::nullopt);
    if (id && *id == MoveSequence)
        return ReplayCommandMoveSequence::Read(read);
    if (id && *id == SpecialAction)
        return ReplayCommandSpecialAction::Read(read);
    throw kestrel::KestrelError("invalid_replay_command", "Can't recognize replay command: $(cmd)")
        .withParam("cmd", id ? kestrel::Value(*id) : kestrel::Value(nullptr));
}

}  // namespace match3
