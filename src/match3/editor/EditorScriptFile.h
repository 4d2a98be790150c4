#pragma once
// One script file gathered for a level: its full path (none for a chunk embedded in the
// level), the name shown and stored, its type (the chunk types, or MISSING when it could not
// be read) and its own copy of the bytes. Pooled: Make takes an entry, dispose returns it.

#include <cstdint>
#include <optional>
#include <string>

#include "utils/ByteArray.h"

namespace match3 {

class EditorScriptFile {
public:
    static constexpr int32_t TYPE_MISSING = -1;

    static EditorScriptFile* Make(std::optional<std::string> path, std::string name, int32_t type,
                                  const kestrel::ByteArray* content);
    void dispose();

    std::optional<std::string> path;
    std::string name;
    int32_t type = TYPE_MISSING;
    kestrel::ByteArray content;
};

}  // namespace match3
