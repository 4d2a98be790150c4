#pragma once
// Snapshot helpers for the chip tests: a chip's saved keys as compact text, and a chip written
// with its id and rebuilt through the engine's chip registry.

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

namespace match3::testing {

// The saved keys without white space: "{"color":2,"level":1}".
inline std::string savedKeys(const Chip& chip) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    chip.save(json);
    json.finalize();
    std::string text;
    for (char c : bytes.toString()) {
        if (c != '\n' && c != '\t' && c != ' ')
            text += c;
    }
    return text;
}

// The chip rebuilt from its snapshot record; none when the registry does not know its id.
inline Chip* roundTrip(Match3Engine& engine, const Chip& chip) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", chip.getID());
    chip.save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Chip* back = engine::ChipRegistry::Make(engine, id, reader);
    reader.finalize();
    return back;
}

}  // namespace match3::testing
