#pragma once
// Writes the tagged binary archive into a byte buffer in one pass. Values go straight into
// the buffer; the fields known only later (header offsets, list links, entry counts, the
// dictionary offset) are written as placeholders and filled in by seeking back.
//
// Archives beyond the format's limits are refused with a kestrel::Error instead of being
// written corrupt: a text over 65,535 UTF-8 bytes, more than 32,767 distinct texts or
// members in one record, byte data over 2^32 - 1 bytes, or an archive so large that an
// offset no longer fits in 32 bits. Texts that are not well-formed UTF-8 (values, tags,
// string ids) are refused the same way, since the reader refuses them. After such an error the
// archive is unusable until the next setData. Calls out of order (closing what is not open,
// finalizing with records or lists still open, storing without an archive) raise a kestrel::Error
// as well.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "serialize/IStore.h"

namespace kestrel {

template <class T>
class FreeList;

class StoreBinaryArchive final : public IStore {
public:
    StoreBinaryArchive();
    ~StoreBinaryArchive() override;
    StoreBinaryArchive(const StoreBinaryArchive&) = delete;
    StoreBinaryArchive& operator=(const StoreBinaryArchive&) = delete;

    // Starts an archive at the buffer's position; anything after the position is discarded.
    // The buffer must outlive the archive (until finalize or clear).
    void setData(ByteArray& buffer);
    // Closes the root record and writes the dictionary; the buffer's position is then at the
    // end of the archive, and the writer holds no archive any more.
    void finalize();
    // Drops all open records and lists and the dictionary.
    void clear();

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
    struct OpenRecord;
    struct OpenList {
        size_t link;         // position of the list's current link
        size_t recordDepth;  // open records when the list began: its holder is the top one
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Open-record records (with their entry lists) are shared by all writers.
    static FreeList<OpenRecord>& recordPool();

    ByteArray& buffer(const char* operation);
    void addMember(std::string_view tag, uint8_t kind, const char* operation);
    int16_t idOf(std::string_view text);
    void openRecord(size_t start, int kind);
    void closeRecord();
    int32_t offset(size_t from, size_t to) const;

    ByteArray* buffer_ = nullptr;
    size_t start_ = 0;
    std::vector<OpenRecord*> records_;
    std::vector<OpenList> lists_;
    std::unordered_map<std::string, int16_t, TextHash, std::equal_to<>> ids_;
    std::vector<const std::string*> texts_;  // by id - 1; the strings are the map's keys
    // The ids of texts recently looked up, by their characters' address: the tags are mostly
    // literals, met over and over. A hit still compares the characters, since an address may
    // hold another text by then.
    struct RecentText {
        const char* data = nullptr;
        size_t size = 0;
        int16_t id = 0;
    };
    static constexpr size_t RecentTexts = 64;
    std::array<RecentText, RecentTexts> recent_{};
    // The header of the record being closed, written in one piece.
    std::vector<uint8_t> header_;
};

}  // namespace kestrel
