#pragma once
// Writes the tagged binary archive into a byte buffer in one pass. Values are put together in
// the writer's own bytes, kept from archive to archive, and go into the buffer in one piece at
// finalize; the fields known only later (header offsets, list links, entry counts, the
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

class StoreBinaryArchive final : public IStore {
public:
    StoreBinaryArchive();
    ~StoreBinaryArchive() override;
    StoreBinaryArchive(const StoreBinaryArchive&) = delete;
    StoreBinaryArchive& operator=(const StoreBinaryArchive&) = delete;

    // Starts an archive at the buffer's position; anything after the position is discarded.
    // The buffer must outlive the archive (until finalize or clear); it gets the archive's
    // bytes at finalize and nothing before.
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

    // A tag stored over and over by one writer (the members of a board's cells): its id is
    // looked up at its first use in an archive and kept with it for the rest of that archive.
    // The text must outlive the tag; a tag is used by one thread at a time.
    class Tag {
    public:
        constexpr explicit Tag(std::string_view text) : text_(text) {}
        std::string_view text() const { return text_; }

    private:
        friend class StoreBinaryArchive;
        std::string_view text_;
        uint64_t archive_ = 0;  // the archive the id belongs to; 0 for none
        int16_t id_ = 0;
    };
    // The same as the calls by text, through a tag.
    void storeBoolean(Tag& tag, bool value);
    void storeInt(Tag& tag, int32_t value);
    void storeStringID(Tag& tag, std::optional<std::string_view> text);
    void storeObjectBegin(Tag& tag);
    void storeListBegin(Tag& tag);
    // A list element that holds the one int member: the bytes of storeListElementBegin,
    // storeInt and storeListElementEnd, laid out at once.
    void storeIntElement(Tag& tag, int32_t value);

private:
    // An open record: where it starts, its kind, and where its header entries begin in the
    // entries of all open records.
    struct OpenRecord {
        size_t start;
        size_t firstEntry;
        int kind;
    };
    struct HeaderEntry {
        int16_t id;
        uint8_t kind;
        int32_t offset;
    };
    struct OpenList {
        size_t link;         // position of the list's current link
        size_t recordDepth;  // open records when the list began: its holder is the top one
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    ByteArray& buffer(const char* operation);
    void addMember(std::string_view tag, uint8_t kind, const char* operation);
    void addMember(Tag& tag, uint8_t kind, const char* operation);
    // Raises the refusal of a member that memberLimit_ turned away.
    [[noreturn]] void refuseMember(std::string_view tag, const char* operation) const;
    void addEntry(int16_t id, uint8_t kind);
    int16_t idOf(std::string_view text);
    void openRecord(int kind);
    // Writes the header of the innermost record and closes it; with a list link, the next
    // element's link placeholder follows the header and the list's link is filled in.
    void closeRecord(OpenList* link);
    // True while the innermost open record holds an open list.
    bool inList() const { return !lists_.empty() && lists_.back().recordDepth == records_.size(); }
    int32_t offset(size_t from, size_t to) const;

    // The archive's bytes so far, big-endian: n bytes of room at the end, made and filled at once.
    uint8_t* room(size_t n) {
        if (n > bytes_.size() - size_)
            grow(n);
        uint8_t* p = bytes_.data() + size_;
        size_ += n;
        return p;
    }
    void grow(size_t n);
    void put8(uint8_t v) { *room(1) = v; }
    void put16(uint16_t v) {
        uint8_t* p = room(2);
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
    }
    void put32(uint32_t v) { Put32(room(4), v); }
    static uint8_t* Put32(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
        return p + 4;
    }
    void putBytes(const void* p, size_t n);

    ByteArray* buffer_ = nullptr;
    size_t start_ = 0;  // where the archive goes in the buffer
    // The archive being written is the first size_ bytes; they are kept for the next archive
    // unless they grew beyond KeptBytes.
    std::vector<uint8_t> bytes_;
    size_t size_ = 0;
    static constexpr size_t KeptBytes = size_t{1} << 20;
    // Numbers every archive of every writer, for the tags' ids; 0 while none is open.
    uint64_t archive_ = 0;
    // The open records, innermost last, and their header entries, those of the innermost
    // record last; both keep their room from archive to archive.
    std::vector<OpenRecord> records_;
    std::vector<HeaderEntry> entries_;
    // A member is added while entries_ holds fewer: the innermost record's first entry plus
    // the most members a record holds, or 0 while no member may be added (no archive, or a
    // list open in the innermost record), so that one comparison does every check.
    size_t memberLimit_ = 0;
    size_t topStart_ = 0;  // where the innermost record starts
    std::vector<OpenList> lists_;
    std::unordered_map<std::string, int16_t, TextHash, std::equal_to<>> ids_;
    std::vector<const std::string*> texts_;  // by id - 1; the strings are the map's keys
    // The ids of texts recently looked up, by their characters' address: the tags are mostly
    // literals, met over and over. A hit still compares the characters, since an address may
    // hold another text by then.
    struct RecentText {
        const char* data = nullptr;
        size_t size = 0;
        const char* chars = nullptr;  // the dictionary's copy
        int16_t id = 0;
    };
    static constexpr size_t RecentTexts = 256;
    std::array<RecentText, RecentTexts> recent_{};
};

}  // namespace kestrel
