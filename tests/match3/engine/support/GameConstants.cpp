/*
 * Reads data/engine_constants.json by a path relative to GEMVALE_TEST_DATA and parses it into
 * engine constants, as a fresh object for the caller or one shared instance.
 */
#include "match3/engine/support/GameConstants.h"

#include <fstream>
#include <sstream>
#include <string>

#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

namespace match3::testing {

std::unique_ptr<EngineConstants> parseGameConstants() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/../../data/engine_constants.json");
    std::stringstream text;
    text << in.rdbuf();
    auto constants = std::make_unique<EngineConstants>();
    constants->parseData(kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text.str())));
    return constants;
}

const EngineConstants& gameConstants() {
    // Released and never deleted, so the reference stays valid until the process ends.
    static const EngineConstants* constants = parseGameConstants().release();
    return *constants;
}

}  // namespace match3::testing
