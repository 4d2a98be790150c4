#pragma once
// An IStore that writes one JSON object as indented UTF-8 text: every member on its own
// line, indented by one tab per level, no blank around ":", no line break after the final
// brace. Numbers are ECMAScript number text (non-finite ones as null), byte data is Base64
// text, and a null text is written as null. The instance is reused document after document
// through begin. Calls out of order (closing what is not open, finalizing with containers
// still open, storing without a document) raise a kestrel::Error naming the operation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serialize/IStore.h"

namespace kestrel {

class StorePrettyJSON final : public IStore {
public:
    // Starts a document at the output's position and opens the root object. The output must
    // outlive the document (until finalize).
    void begin(ByteArray& output);
    // Closes the root object.
    void finalize();

    void storeBoolean(std::string_view tag, bool value) override;
    void storeInt(std::string_view tag, int32_t value) override;
    void storeNumber(std::string_view tag, double value) override;
    void storeText(std::string_view tag, std::optional<std::string_view> text) override;
    void storeStringID(std::string_view tag, std::optional<std::string_view> text) override;
    void storeObjectBegin(std::string_view tag) override;
    void storeObjectEnd() override;
    void storeListBegin(std::string_view tag) override;
    void storeListElementBegin() override;
    void storeListElementEnd() override;
    void storeListEnd() override;
    void storeData(std::string_view tag, const ByteArray& data) override;

private:
    enum class Container : uint8_t { Root, Object, List, Element };

    void member(std::string_view tag, const char* operation);
    void split();
    void open(char bracket, Container kind);
    void close(char bracket, Container kind, const char* operation);

    ByteArray* output_ = nullptr;
    std::string text_;
    std::vector<Container> open_;  // its size is the indentation level
    bool hasMember_ = false;
};

}  // namespace kestrel
