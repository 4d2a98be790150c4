#pragma once
// The padlocks of a field or a wave, in an order the editor can change and that is stored.
// The set owns them: reset disposes them; remove hands one back to the caller undisposed.

#include <cstdint>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Padlock;

class PadlockSet {
public:
    PadlockSet() = default;
    PadlockSet(const PadlockSet&) = delete;
    PadlockSet& operator=(const PadlockSet&) = delete;
    ~PadlockSet() { reset(); }

    void add(Padlock* padlock) { padlocks.push_back(padlock); }
    // Takes the padlock out without disposing it; false when it was not in the set.
    bool remove(Padlock* padlock);
    // Moves the padlock to the target position (clamped to the list) and returns its former
    // position; -1 and no change when it is not in the set.
    int32_t movePadlock(Padlock* padlock, int32_t target);
    // Disposes every padlock, last first, and empties the list.
    void reset();
    bool shouldSave() const { return !padlocks.empty(); }
    // Appends the padlocks of the list "padlocks", when present.
    void read(kestrel::IRead& read);
    // The list "padlocks".
    void store(kestrel::IStore& store) const;

    std::vector<Padlock*> padlocks;
};

}  // namespace match3
