#pragma once
// The two keyed forms of a record that the project stores: the indented JSON text and the
// tagged binary archive. For readers of such records (moves, environments) that write back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/ByteArray.h"

namespace kestrel::fuzz {

struct KeyedForms {
    ByteArray json;
    ByteArray archive;

    // Both forms of what `save` stores into the root record; any failure is a fault.
    static KeyedForms write(const std::function<void(IStore&)>& save);
    // Reads untrusted input with `load` on its root record: as JSON when it starts with "{",
    // else as an archive. Failures propagate.
    static void read(const uint8_t* data, size_t size, const std::function<void(IRead&)>& load);
    static void readForm(const ByteArray& form, bool json, const std::function<void(IRead&)>& load);

    // Reads each form back with `reread`, which must not fail and gives the forms of what it
    // read: both must equal these.
    void expectFixedPoint(
        const char* what,
        const std::function<KeyedForms(const ByteArray& form, bool json)>& reread) const;
};

}  // namespace kestrel::fuzz
