#pragma once
// A stable 64-bit hash of a listener transcript: FNV-1a over every line followed by a line
// feed, so it equals the FNV-1a of the transcript's text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace match3 {

class TranscriptHash {
public:
    static constexpr uint64_t Basis = 14695981039346656037ull;
    static constexpr uint64_t Prime = 1099511628211ull;

    void add(std::string_view bytes) {
        for (char c : bytes) {
            value_ ^= static_cast<unsigned char>(c);
            value_ *= Prime;
        }
    }
    void addLine(std::string_view line) {
        add(line);
        add("\n");
    }
    uint64_t value() const { return value_; }

    static uint64_t Of(const std::vector<std::string>& lines);
    // Sixteen lower-case hex digits.
    static std::string Hex(uint64_t value);

private:
    uint64_t value_ = Basis;
};

}  // namespace match3
