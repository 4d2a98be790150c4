#include "support/GameConstants.h"

#include <fstream>
#include <sstream>
#include <string>

#include "match3/engine/EngineConstants.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

namespace kestrel::fuzz {

const match3::EngineConstants& gameConstants() {
    static const match3::EngineConstants* constants = [] {
        std::ifstream in(std::string(GEMVALE_SOURCE_DIR) + "/data/engine_constants.json");
        std::stringstream text;
        text << in.rdbuf();
        auto* parsed = new match3::EngineConstants();
        parsed->parseData(ObjectUtil::Slice(JsonParser::parse(text.str())));
        return parsed;
    }();
    return *constants;
}

}  // namespace kestrel::fuzz
