#pragma once
// The decor of a field's board, in the order the engine added it. The trap pointers on a
// walking character's road and their objects come later: the set keeps the decor it is told
// of, and choosing a pointer to show warns once a field while there is decor.
// Issue 66 builds the rest.

#include <cstddef>
#include <vector>

namespace match3 {

class Decor;
class GameField;

class DecorObjectSet {
public:
    // The field will show the trap pointers' objects.
    explicit DecorObjectSet(GameField&) {}

    // A decor already held stays once.
    void add(const Decor& decor, bool animate = true);
    // A decor not held changes nothing.
    void remove(const Decor& decor);
    void reset() { decors_.clear(); }
    // The engine's decor list, shown without animation (a reload of the board).
    void reload(const std::vector<Decor*>& decors);
    void updateTraps();

    size_t size() const { return decors_.size(); }
    bool contains(const Decor& decor) const;

private:
    std::vector<const Decor*> decors_;
    bool warned_ = false;
};

}  // namespace match3
