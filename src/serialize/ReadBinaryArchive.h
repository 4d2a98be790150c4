#pragma once
// Reads the tagged binary archive by random access: the dictionary once per archive, then
// one bisection over the current record's header table per read. No tree is built.
//
// The data is untrusted. Every offset, count and link is checked before use: a record's
// header table must lie inside the data that encloses the record, member values inside
// the record's value area, list links must move strictly forward, dictionary entries must
// lie inside the data and the dictionary must end. Entered records nest at most
// MAX_DEPTH deep. A violation raises a kestrel::Error starting "invalid archive: " that
// names what was wrong and its byte offset from the archive's start. Reads of members that
// are absent or of another kind give the default, as the format says.
// Calls out of order (leaving what was not entered, reading without an archive) raise a
// kestrel::Error naming the operation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "serialize/IRead.h"

namespace kestrel {

class ReadBinaryArchive final : public IRead {
public:
    static constexpr size_t MAX_DEPTH = 256;

    // Opens the archive that starts at the buffer's position. The buffer must outlive the
    // reading and stay unchanged until finalize.
    void setData(const ByteArray& buffer);
    void finalize();

    bool readBoolean(std::string_view tag, bool def) override;
    int32_t readInt(std::string_view tag, int32_t def) override;
    double readNumber(std::string_view tag, double def) override;
    std::optional<std::string> readString(std::string_view tag,
                                          std::optional<std::string> def) override;
    bool readData(std::string_view tag, ByteArray& out) override;
    bool beginReadObject(std::string_view tag) override;
    void endReadObject() override;
    bool beginReadList(std::string_view tag) override;
    void endReadList() override;
    bool beginReadListElement() override;
    void endReadListElement() override;

private:
    struct Frame {
        size_t start;  // R
        size_t table;  // R + header offset; the values lie in [R + 4, table)
        bool element;
    };
    struct ListFrame {
        size_t link;         // position of the current link
        size_t end;          // the links and elements lie before this position
        size_t recordDepth;  // entered records when the list began
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    struct Member {
        uint8_t kind;
        size_t entry;  // position of the member's header entry
    };

    const Frame& current(const char* operation) const;
    std::optional<Member> lookup(std::string_view tag, const char* operation) const;
    // Position of the member's value, checked to lie in the current record's value area.
    size_t valueOf(const Member& member, std::string_view tag) const;
    // Position of the member's value when the tag is stored with the kind, else none.
    std::optional<size_t> find(std::string_view tag, uint8_t kind, const char* operation) const;
    void readDictionary(size_t at);
    void enter(size_t start, size_t end, bool element);
    void need(size_t at, size_t n, size_t end, const char* what) const;
    [[noreturn]] void fail(const std::string& what, size_t at) const;

    const ByteArray* data_ = nullptr;
    size_t base_ = 0;
    std::unordered_map<std::string, int16_t, TextHash, std::equal_to<>> ids_;
    std::vector<const std::string*> texts_;  // by id; the strings are the map's keys
    std::vector<Frame> records_;
    std::vector<ListFrame> lists_;
};

}  // namespace kestrel
