/*
 * Reads the golden text file into saves and records that tests look up by name. LoadGolden parses
 * the file line by line: a "save" or "record" line opens an entry, and the indented key lines
 * after it fill the newest one. An entry line must therefore come before its keys.
 */
#pragma once
// The golden save bytes, hashes and page record texts of tests/tools/save_golden.py.

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/ByteArray.h"

namespace match3::save_testing {

struct GoldenSave {
    std::string name;
    std::string input;  // "-" for no object
    std::string text;
    kestrel::ByteArray bytes;
    std::string hash;
};

struct GoldenRecord {
    std::string name;
    std::string fields;
    std::string text;
};

struct Golden {
    std::vector<GoldenSave> saves;
    std::vector<GoldenRecord> records;

    // Returns the first entry of that name. An unknown name throws, so a misspelt one fails the
    // test instead of comparing with an empty save.
    const GoldenSave& save(const std::string& name) const {
        for (const auto& s : saves)
            if (s.name == name)
                return s;
        throw std::runtime_error("no golden save " + name);
    }
    const GoldenRecord& record(const std::string& name) const {
        for (const auto& r : records)
            if (r.name == name)
                return r;
        throw std::runtime_error("no golden record " + name);
    }
};

// Turns each pair of hex digits into one byte, so "0aff" gives 10 and 255; "-" stands for zero
// bytes.
inline kestrel::ByteArray FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    if (hex == "-")
        return kestrel::ByteArray();
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return kestrel::ByteArray(std::move(out));
}

// The file is read on the first call only; the references handed out stay valid because the object
// is static.
inline const Golden& LoadGolden() {
    static const Golden golden = [] {
        Golden g;
        std::ifstream in(GEMVALE_TEST_DATA "/save/save-golden.txt");
        if (!in)
            throw std::runtime_error("cannot open save-golden.txt");
        std::string line;
        bool inRecord = false;
        // Gives the rest of the line after two spaces, the key and one space, or nothing for
        // another key: for "hash", "  hash ab" gives "ab".
        auto valueOf = [&line](const std::string& key) {
            const std::string lead = "  " + key + " ";
            return line.rfind(lead, 0) == 0 ? std::optional<std::string>(line.substr(lead.size()))
                                            : std::nullopt;
        };
        while (std::getline(in, line)) {
            if (line.rfind("save ", 0) == 0) {
                const std::string tail = line.substr(5);
                const size_t cut = tail.find(' ');
                // Only the first space splits name from input, so the JSON may hold spaces itself.
                g.saves.push_back({tail.substr(0, cut), tail.substr(cut + 1), "", {}, ""});
                inRecord = false;
            } else if (line.rfind("record ", 0) == 0) {
                g.records.push_back({line.substr(7), "", ""});
                // Saves and records both have a "text" key; this flag tells which list's last
                // entry it belongs to.
                inRecord = true;
            } else if (auto text = valueOf("text")) {
                (inRecord ? g.records.back().text : g.saves.back().text) = *text;
            } else if (auto bytes = valueOf("bytes")) {
                g.saves.back().bytes = FromHex(*bytes);
            } else if (auto hash = valueOf("hash")) {
                g.saves.back().hash = *hash;
            } else if (auto fields = valueOf("fields")) {
                g.records.back().fields = *fields;
            }
        }
        return g;
    }();
    return golden;
}

}  // namespace match3::save_testing
