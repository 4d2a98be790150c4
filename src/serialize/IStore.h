#pragma once
// Writing side of the tagged record model: members named by short text tags, written into
// the record that is currently open. Implemented by the binary archive writer and the
// indented JSON writer.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel {

class ByteArray;

class IStore {
public:
    virtual ~IStore() = default;
    virtual void storeBoolean(std::string_view tag, bool value) = 0;
    virtual void storeInt(std::string_view tag, int32_t value) = 0;
    virtual void storeNumber(std::string_view tag, double value) = 0;
    // A null text: the archive stores no member, the JSON writer writes null; readers take
    // both as absent. An empty text is stored as such.
    virtual void storeText(std::string_view tag, std::optional<std::string_view> text) = 0;
    // For identifiers that repeat (kind ids, type names, format tags); null as for storeText.
    virtual void storeStringID(std::string_view tag, std::optional<std::string_view> text) = 0;
    virtual void storeObjectBegin(std::string_view tag) = 0;
    virtual void storeObjectEnd() = 0;
    virtual void storeListBegin(std::string_view tag) = 0;
    virtual void storeListElementBegin() = 0;
    virtual void storeListElementEnd() = 0;
    virtual void storeListEnd() = 0;
    // The buffer's whole content, whatever its position.
    virtual void storeData(std::string_view tag, const ByteArray& data) = 0;
};

}  // namespace kestrel
