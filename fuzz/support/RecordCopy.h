#pragma once
// A generic walk of the tagged record model for readers that have no schema of their own:
// reads the members of a fixed tag vocabulary from the current record, one kind per tag,
// entering objects and list elements, and stores everything it read into a store. Walking
// the stored form again must then store exactly the same thing, which makes the copy a
// fixed-point check of a reader against its writer.
//
// Each tag is read once per record and always as the same kind, so the store never sees a
// repeated tag, and a member that is absent or of another kind is stored with the default
// the read gave. Objects and lists deeper than the walk's bound are skipped.

#include <cstddef>
#include <string_view>

#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace kestrel::fuzz {

struct RecordCopy {
    // The vocabulary, by kind (the seed maker writes records with the same tags).
    static constexpr std::string_view BOOLEANS[] = {"b", "flag"};
    static constexpr std::string_view INTS[] = {"i", "seed"};
    static constexpr std::string_view NUMBERS[] = {"n", "x"};
    static constexpr std::string_view TEXTS[] = {"s", "id", "tag"};
    static constexpr std::string_view DATA[] = {"d"};
    static constexpr std::string_view OBJECTS[] = {"o", "env"};
    static constexpr std::string_view LISTS[] = {"l", "cells"};

    // How deep objects and lists are entered (the root counts as 0).
    size_t maxDepth = 64;
    // Stores a non-finite number read as the read's default instead (the JSON writer cannot
    // carry non-finite numbers: it writes null, which reads back as the default).
    bool finiteNumbers = false;

    void copy(IRead& read, IStore& store) const { copyRecord(read, store, 0); }

private:
    void copyRecord(IRead& read, IStore& store, size_t depth) const;
};

}  // namespace kestrel::fuzz
