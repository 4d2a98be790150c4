#pragma once
// Test helper: writes level collection manifests and chunks, the files the collection readers
// read. Ranges go into a balanced search tree in the id order of the format (shorter first,
// then by byte); each chunk entry goes into the first empty slot of its probe sequence.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/ByteArray.h"

namespace testing_support {

class LevelCollectionWriter {
public:
    struct Range {
        std::string low, high, chunk;
    };
    struct Entry {
        std::string id, hash, bytes;
    };

    static bool IdLess(const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }

    static uint32_t Hash(const std::string& id, uint32_t c) {
        uint32_t h = 0;
        for (char ch : id)
            h = h * c + static_cast<unsigned char>(ch);
        return h;
    }

    // Ranges sorted by the id order, disjoint.
    static kestrel::ByteArray Manifest(const std::vector<Range>& ranges) {
        kestrel::ByteArray out;
        out.setEndian(kestrel::Endian::LittleEndian);
        out.writeUTFBytes("LMAN");
        out.writeInt(1);
        out.writeInt(-1);
        std::vector<size_t> nodeAt(ranges.size());
        // Nodes first (the bound offsets patched afterwards), then the bound strings.
        for (size_t i = 0; i < ranges.size(); ++i) {
            nodeAt[i] = out.length();
            out.writeInt(-1);
            out.writeInt(0);
            out.writeInt(-1);
            out.writeInt(0);
            Utf(out, ranges[i].chunk);
        }
        for (size_t i = 0; i < ranges.size(); ++i) {
            out.putInt(nodeAt[i] + 4, static_cast<int32_t>(out.length()));
            Utf(out, ranges[i].low);
            out.putInt(nodeAt[i] + 12, static_cast<int32_t>(out.length()));
            Utf(out, ranges[i].high);
        }
        if (!ranges.empty())
            out.putInt(8, Link(out, nodeAt, 0, ranges.size()));
        return out;
    }

    static kestrel::ByteArray Chunk(const std::vector<Entry>& entries, uint32_t size, uint32_t c1,
                                    uint32_t c2) {
        kestrel::ByteArray out;
        out.setEndian(kestrel::Endian::LittleEndian);
        out.writeUTFBytes("LCHN");
        out.writeInt(1);
        out.writeInt(24);
        out.writeUnsignedInt(size);
        out.writeUnsignedInt(c1);
        out.writeUnsignedInt(c2);
        for (uint32_t i = 0; i < size; ++i) {
            out.writeInt(0);
            out.writeInt(0);
            out.writeInt(0);
        }
        for (const Entry& e : entries) {
            const size_t at = out.length();
            Utf(out, e.id);
            Utf(out, e.hash);
            out.writeUnsignedInt(static_cast<uint32_t>(e.bytes.size()));
            out.writeUTFBytes(e.bytes);
            const uint32_t h1 = Hash(e.id, c1), h2 = Hash(e.id, c2);
            const uint32_t start = h1 % size;
            const uint32_t step = size > 1 ? 1 + h2 % (size - 1) : 1;
            uint32_t i = start;
            while (out.intAt(24 + 12 * i, kestrel::Endian::LittleEndian) > 0) {
                i = (i + step) % size;
                if (i == start)
                    throw std::logic_error("no free slot for " + e.id);
            }
            out.putInt(24 + 12 * i, static_cast<int32_t>(at));
            out.putInt(24 + 12 * i + 4, static_cast<int32_t>(h1));
            out.putInt(24 + 12 * i + 8, static_cast<int32_t>(h2));
        }
        return out;
    }

private:
    static void Utf(kestrel::ByteArray& out, const std::string& s) {
        out.writeUnsignedShort(static_cast<uint16_t>(s.size()));
        out.writeUTFBytes(s);
    }
    // Links the nodes of [from, to) below their middle one; returns its offset.
    static int32_t Link(kestrel::ByteArray& out, const std::vector<size_t>& at, size_t from,
                        size_t to) {
        if (from >= to)
            return -1;
        const size_t mid = from + (to - from) / 2;
        out.putInt(at[mid], Link(out, at, from, mid));
        out.putInt(at[mid] + 8, Link(out, at, mid + 1, to));
        return static_cast<int32_t>(at[mid]);
    }
};

}  // namespace testing_support
