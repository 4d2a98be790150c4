// The JSON parser, and the record reader over what it parses, on arbitrary text. Whatever
// parses must give the same compact text after one more parse, and the record copy through
// the indented JSON writer must read back and copy to the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/JsonText.h"
#include "data/Value.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StorePrettyJSON.h"
#include "support/FuzzCheck.h"
#include "support/RecordCopy.h"

using namespace kestrel;

namespace {

// Each level of the walk adds at most two levels of brackets (a list and its element), so
// the copy of a parsed text always parses again.
constexpr fuzz::RecordCopy kCopy{(JsonParser::MAX_DEPTH - 2) / 2, true};

ByteArray copyOf(const Value& root) {
    ByteArray out;
    ReadObject read;
    StorePrettyJSON store;
    read.setSource(root);
    store.begin(out);
    kCopy.copy(read, store);
    read.finalize();
    store.finalize();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value root;
    if (!fuzz::readsCleanly([&] { root = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;

    const std::string compact = JsonText::compact(root);
    std::string again;
    fuzz::mustSucceed("parsing the compact text of a parsed value",
                      [&] { again = JsonText::compact(JsonParser::parse(compact)); });
    fuzz::expectSame("compact text is not a fixed point", compact, again);

    ByteArray first, second;
    fuzz::mustSucceed("copying a parsed record", [&] { first = copyOf(root); });
    fuzz::mustSucceed("reading the written copy",
                      [&] { second = copyOf(JsonParser::parse(first.view())); });
    fuzz::expectSame("the copy of the copy differs from the copy", first, second);
    return 0;
}
