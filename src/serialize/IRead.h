#pragma once
// Reading side of the tagged record model: reads by tag inside the current record, in any
// order, with a default for every member that is missing or of another kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class ByteArray;

class IRead {
public:
    virtual ~IRead() = default;
    virtual bool readBoolean(std::string_view tag, bool def) = 0;
    virtual int32_t readInt(std::string_view tag, int32_t def) = 0;
    virtual double readNumber(std::string_view tag, double def) = 0;
    virtual std::optional<std::string> readString(std::string_view tag,
                                                  std::optional<std::string> def) = 0;
    // Copies the member's bytes into out (from its first byte) and returns true.
    virtual bool readData(std::string_view tag, ByteArray& out) = 0;
    virtual bool beginReadObject(std::string_view tag) = 0;
    virtual void endReadObject() = 0;
    virtual bool beginReadList(std::string_view tag) = 0;
    virtual void endReadList() = 0;
    virtual bool beginReadListElement() = 0;
    virtual void endReadListElement() = 0;
};

}  // namespace kestrel
