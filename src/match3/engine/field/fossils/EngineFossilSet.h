#pragma once
// The field's buried fossils (the engine's set; the level model has its own FossilSet), in a
// list whose order removal does not keep: the last fossil takes the freed place. Disposed
// with the field's reset.

#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Field;
class Fossil;

class EngineFossilSet {
public:
    EngineFossilSet() = default;
    EngineFossilSet(const EngineFossilSet&) = delete;
    EngineFossilSet& operator=(const EngineFossilSet&) = delete;
    ~EngineFossilSet() { reset(); }

    // Appends the fossil and links its cells; a placement error leaves it out of the set and
    // disposed.
    void add(Field& field, Fossil* fossil);
    // Unlinks its cells and takes it out of the list; the fossil is not disposed.
    void remove(Field& field, Fossil* fossil);
    // Disposes every fossil from the end, without unlinking or reporting.
    void reset();
    void initializeTurn() {}
    // A list "list" of the fossils' keys when the set is not empty.
    void save(kestrel::IStore& store) const;
    // Reads and adds every fossil of "list".
    void read(Field& field, kestrel::IRead& read);

    const std::vector<Fossil*>& list() const { return list_; }

private:
    std::vector<Fossil*> list_;
};

}  // namespace match3
