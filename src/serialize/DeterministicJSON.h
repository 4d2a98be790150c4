#pragma once
// JSON text that depends only on the data: record keys sorted ascending by UTF-16 code
// units, arrays in index order, ECMAScript number and string text. Used where identical
// data must give identical bytes (the compact save).
//
// prettyPrint: absent or null gives compact text (no whitespace outside strings); a number
// n gives an indent of as many blanks as there are integers k with 0 <= k < n (at most
// MAX_INDENT_BLANKS); a text is the indent itself. Anything else, or a larger number, fails
// with "invalid prettyPrint parameter".
//
// Non-finite numbers are written as null, so the text always parses back. Undefined is
// written as null; byte buffers, errors and native objects, which JSON cannot hold, as
// records without keys. More than MAX_DEPTH arrays and records around a value (a cycle, for
// one) fail with a kestrel::Error; that is the parser's bound, so whatever parses also writes.

#include <cstddef>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "data/Value.h"
#include "utils/ByteArray.h"

namespace kestrel {

template <class T>
class FreeList;

class DeterministicJSON {
public:
    static constexpr size_t MAX_DEPTH = JsonText::MAX_DEPTH;
    static constexpr double MAX_INDENT_BLANKS = 1000;

    static std::string Stringify(const Value& value, const Value& prettyPrint = Value());
    // The same text as UTF-8 bytes in a new buffer positioned at 0.
    static ByteArray GetBytes(const Value& value, const Value& prettyPrint = Value());

private:
    friend class FreeList<DeterministicJSON>;
    DeterministicJSON() = default;

    static FreeList<DeterministicJSON>& pool();
    void start(const Value& prettyPrint);
    void write(const Value& value, size_t level);
    void lineBreak(size_t level);
    // Writes the opening bracket of a container with `level` containers around it.
    void open(char bracket, size_t level);
    void writeArray(const ValueArray& array, size_t level);
    void writeRecord(const Record& record, size_t level);

    std::string out_;
    std::string indent_;
    std::vector<std::string> indents_;  // entry k holds k + 1 copies of the indent
};

}  // namespace kestrel
