// Save bytes read by SaveSerializer::ParseData: a zlib stream of JSON text, or plain JSON text.
// Reading raises only "save data: " errors; what reads is written again as save bytes, which
// read back to the same value, keys sorted as save text sorts them, and write the same bytes (a
// fixed point).
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/save/SaveSerializer.h"
#include "serialize/DeterministicJSON.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray bytes = fuzz::bytesOf(data, size);
    Value object;
    try {
        object = match3::SaveSerializer::ParseData(bytes);
    } catch (const Error& e) {
        if (e.message().rfind("save data: ", 0) != 0)
            fuzz::fault("a refusal that does not name the save data", e.message());
        return 0;
    }
    if (size == 0 && !object.isNull())
        fuzz::fault("zero bytes read as an object");
    ByteArray written;
    Value again;
    ByteArray rewritten;
    fuzz::mustSucceed("writing what was read", [&] {
        match3::SaveSerializer::SerializeObject(object, written);
        again = match3::SaveSerializer::ParseData(written);
        match3::SaveSerializer::SerializeObject(again, rewritten);
    });
    if (!object.isNull())
        fuzz::expectSame("the JSON read back", DeterministicJSON::Stringify(object),
                         DeterministicJSON::Stringify(again));
    // A value written as "null" (a number that is not finite) reads back as no object, which
    // is written as zero bytes; everything else is a fixed point.
    if (again.isNull()) {
        if (rewritten.length() != 0)
            fuzz::fault("no object written as bytes");
    } else {
        fuzz::expectSame("the save bytes written again", written, rewritten);
    }
    return 0;
}
