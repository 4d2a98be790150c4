#pragma once
// Where the device keeps the account's latest save between runs, in two slots written in
// turn so that an interrupted write leaves the previous save readable.

#include "match3/service/save/PlayerStateSnapshot.h"
#include "promise/Promise.h"

namespace match3 {

class ILocalSaveStorage {
public:
    virtual ~ILocalSaveStorage() = default;

    // Promise of a PlayerStateSnapshot (as a native object, PlayerStateSnapshot::From): the
    // stored uid (none when none was stored); when the stored bytes are non-empty, a copy of
    // them with their hash and parent hash, else none of the three. Never resolves with null.
    virtual kestrel::PromisePtr loadState() = 0;
    // Stores the snapshot's uid, bytes (none counts as empty), hash (the SHA-1 of non-empty
    // bytes when it has none) and parent hash; settles once the write is done.
    virtual kestrel::PromisePtr saveState(const PlayerStateSnapshot& snapshot) = 0;
};

}  // namespace match3
