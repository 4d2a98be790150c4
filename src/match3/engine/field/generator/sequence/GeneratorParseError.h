#pragma once
// The failure of a generator sequence text: "parse failed at " + position + ": " + reason, the
// position a 0-based index in UTF-16 code units. A reference that re-enters itself while it is
// evaluated fails in the same form, at the position of its "&".

#include <cstdint>
#include <string>

#include "match3/engine/error/EngineError.h"

namespace match3::sequence {

class GeneratorParseError : public EngineExternalError {
public:
    static constexpr const char* Code = "generator_parse_failed";

    GeneratorParseError(int32_t position, const std::string& reason)
        : EngineExternalError(Code, "parse failed at " + std::to_string(position) + ": " + reason),
          position_(position),
          reason_(reason) {}

    int32_t position() const { return position_; }
    const std::string& reason() const { return reason_; }

private:
    int32_t position_;
    std::string reason_;
};

}  // namespace match3::sequence
