/*
 * Copies one record from reader to store: the plain members first, then the nested objects and
 * lists, whose records go through the same function one level deeper. Reader and store move in
 * step, and what is begun on both sides is ended on both before the next tag is tried.
 */
#include "support/RecordCopy.h"

#include <cmath>
#include <optional>
#include <string>

#include "utils/ByteArray.h"

namespace kestrel::fuzz {

void RecordCopy::copyRecord(IRead& read, IStore& store, size_t depth) const {
    for (std::string_view tag : BOOLEANS)
        store.storeBoolean(tag, read.readBoolean(tag, false));
    for (std::string_view tag : INTS)
        store.storeInt(tag, read.readInt(tag, -1));
    for (std::string_view tag : NUMBERS) {
        const double value = read.readNumber(tag, 0.5);
        store.storeNumber(tag, finiteNumbers && !std::isfinite(value) ? 0.5 : value);
    }
    // An absent text or data member stores nothing, unlike the kinds above, which store their
    // default.
    for (std::string_view tag : TEXTS) {
        if (std::optional<std::string> text = read.readString(tag, std::nullopt))
            store.storeText(tag, *text);
    }
    for (std::string_view tag : DATA) {
        ByteArray data;
        if (read.readData(tag, data))
            store.storeData(tag, data);
    }
    // A record at the bound still has its plain members copied; its nested ones are not entered.
    if (depth >= maxDepth)
        return;
    for (std::string_view tag : OBJECTS) {
        if (read.beginReadObject(tag)) {
            store.storeObjectBegin(tag);
            copyRecord(read, store, depth + 1);
            store.storeObjectEnd();
            read.endReadObject();
        }
    }
    for (std::string_view tag : LISTS) {
        if (read.beginReadList(tag)) {
            store.storeListBegin(tag);
            while (read.beginReadListElement()) {
                store.storeListElementBegin();
                copyRecord(read, store, depth + 1);
                store.storeListElementEnd();
                read.endReadListElement();
            }
            store.storeListEnd();
            read.endReadList();
        }
    }
}

}  // namespace kestrel::fuzz
