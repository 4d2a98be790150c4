#pragma once
// Saves a cover as its snapshot does and reads it back through the engine's cover registry,
// for the tests of the cover kinds' saved keys.

#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

namespace match3::testing {

// The cover made from the saved keys (none for an unknown id); *keys gets the keys as
// pretty JSON.
inline Cover* CoverRoundTrip(PieceRig& rig, const Cover& cover, std::string* keys) {
    kestrel::ByteArray json;
    kestrel::StorePrettyJSON pretty;
    pretty.begin(json);
    cover.save(pretty);
    pretty.finalize();
    *keys = json.toString();
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", cover.getID());
    cover.save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Cover* back = engine::CoverRegistry::Make(rig.field, id, reader);
    if (back)
        back->read(rig.engine, reader);
    reader.finalize();
    return back;
}

}  // namespace match3::testing
