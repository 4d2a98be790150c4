#pragma once
// The padlocks of the board and their tasks, in the order added: the order of every update
// and of task registration. After each update the padlock watcher holds exactly the
// incomplete tasks of the active padlocks.
//
// The manager owns every padlock given to add, from then until its reset: a padlock taken
// off the board by remove (its unlock, or a wave replacing it) is kept aside, not disposed,
// since whoever removed it may still report it (a wave reports the replaced padlock at its
// commit); reset disposes them all.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineBorder;
class EnginePadlock;
class Field;

class PadlockManager {
public:
    explicit PadlockManager(Field& field) : field_(field) {}
    PadlockManager(const PadlockManager&) = delete;
    PadlockManager& operator=(const PadlockManager&) = delete;
    ~PadlockManager() { reset(); }

    // Appends the padlock and puts it over its cells; the caller updates the activity.
    void add(EnginePadlock* padlock);
    // Takes the padlock off the board (a queued unlock is withdrawn), updates the activity
    // and asks for a rescan; a padlock not on the board is left alone.
    void remove(EnginePadlock* padlock);
    // Disposes every padlock, the ones on the board last first, without any report and
    // without touching a cover (the cells' reset disposes those).
    void reset();
    // Every padlock updates its activity and unregisters its tasks; then the active ones
    // register their incomplete tasks, in list order.
    void updateActives();
    // A padlock, active or not, covers the border; the border's plate then takes no hit.
    bool coversBorder(const EngineBorder& border) const;
    EnginePadlock* findByGuid(std::string_view guid) const;
    // The list "padlocks".
    void save(kestrel::IStore& store) const;
    // Adds every padlock of the list "padlocks"; no cover is placed (the cells' saved covers
    // find their padlocks by guid).
    void read(kestrel::IRead& read);

    const std::vector<EnginePadlock*>& padlocks() const { return padlocks_; }
    Field& field() const { return field_; }

private:
    Field& field_;
    std::vector<EnginePadlock*> padlocks_;
    std::vector<EnginePadlock*> removed_;
};

}  // namespace match3
