#pragma once
// An IRead over a parsed record tree (what JsonParser produces). Unlike the archive reader
// it converts between integers and doubles: any number serves readInt (truncated toward
// zero and wrapped to 32 bits, NaN and infinities giving 0) and readNumber. A value of
// the wrong type reads as the default; nothing about the data fails. Entered records and
// lists nest at most MAX_DEPTH deep (trees built in code may share or cycle). Calls out of
// order (leaving what was not entered) raise a kestrel::Error naming the operation.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"
#include "serialize/IRead.h"

namespace kestrel {

class ReadObject final : public IRead {
public:
    static constexpr size_t MAX_DEPTH = 512;

    // Clears all state; the record becomes the root and the current record.
    void setSource(Value record);
    void finalize();

    bool readBoolean(std::string_view tag, bool def) override;
    int32_t readInt(std::string_view tag, int32_t def) override;
    double readNumber(std::string_view tag, double def) override;
    std::optional<std::string> readString(std::string_view tag,
                                          std::optional<std::string> def) override;
    // A text member is decoded from Base64 and replaces the buffer's whole content (the
    // position is left at 0); the result tells whether that happened. A text that is not
    // Base64 leaves the buffer untouched.
    bool readData(std::string_view tag, ByteArray& out) override;
    bool beginReadObject(std::string_view tag) override;
    void endReadObject() override;
    bool beginReadList(std::string_view tag) override;
    void endReadList() override;
    bool beginReadListElement() override;
    void endReadListElement() override;

    // ECMAScript ToInt32: truncation toward zero, wrapped modulo 2^32.
    static int32_t toInt32(double value);

private:
    struct Saved {
        Value record;
        std::shared_ptr<ValueArray> array;
        size_t index;
        bool list;
    };

    const Value* member(std::string_view tag) const;
    void checkDepth(const char* operation) const;

    Value root_;
    Value current_;
    std::shared_ptr<ValueArray> array_;
    size_t index_ = 0;
    std::vector<Saved> saved_;
};

}  // namespace kestrel
