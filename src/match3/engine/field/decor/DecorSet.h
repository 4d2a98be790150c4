#pragma once
// The decor objects of the board, in a list whose order removal does not keep (the last decor
// takes the freed place). The set holds one reference on each of its decor. In a snapshot the
// set saves the numbers of its decor; the decor themselves are written once each, in the
// order of their numbers, through DecorNumbers.

#include <cstdint>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Decor;
class Field;

// The snapshot's decor numbers: the saver numbers decor from 1 in the order it first meets
// them; the loader reads them back in that order and answers a number with its decor.
class DecorNumbers {
public:
    DecorNumbers() = default;
    DecorNumbers(const DecorNumbers&) = delete;
    DecorNumbers& operator=(const DecorNumbers&) = delete;
    ~DecorNumbers() { clear(); }

    // 0 for none.
    int32_t getDecorID(Decor* decor);
    // None for a number of 0 or less or one not read.
    Decor* getDecor(int32_t number) const;
    // A list "decor" with one object of keys per numbered decor, by number; nothing when no
    // decor was numbered.
    void save(kestrel::IStore& store) const;
    // Reads the list "decor"; each decor read is held until clear.
    void read(kestrel::IRead& read);
    void clear();

private:
    std::vector<Decor*> numbered_;
};

class DecorSet {
public:
    DecorSet() = default;
    DecorSet(const DecorSet&) = delete;
    DecorSet& operator=(const DecorSet&) = delete;
    ~DecorSet() { reset(); }

    // Appends the decor, takes the set's reference, then tells the listener.
    void add(Field& field, Decor* decor);
    // Nothing for a decor in no set; otherwise the last decor takes its place, the set's
    // reference is dropped and the listener told.
    void remove(Field& field, Decor* decor);
    // Drops every reference from the end; no listener call.
    void reset();
    bool hasAny() const { return !list_.empty(); }
    const std::vector<Decor*>& list() const { return list_; }

    // A list "decors" of {"id": number}.
    void save(DecorNumbers& saver, kestrel::IStore& store) const;
    // Takes the numbered decor of "decors" into the set, without listener calls.
    void read(const DecorNumbers& loader, kestrel::IRead& read);

private:
    std::vector<Decor*> list_;
};

}  // namespace match3
