/*
 * Turns the level provider's answer into a parsed match level and a single boolean for the waiting
 * coroutine. The level changes only on a full parse; missing data and parse errors are logged and
 * end as false. All three outcomes then meet in the same resume step.
 */
#include "match3/game/result/LuaMatchResolverResumer.h"

#include <exception>

#include "data/Value.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"

namespace match3 {

namespace {

// A null reference, or one without an id or hash, gives empty strings, so the log template can
// still be filled.
kestrel::Record ReferenceRecord(const std::shared_ptr<const LevelReference>& reference,
                                const std::string& error = {}) {
    kestrel::Record record{{"id", reference && reference->id() ? *reference->id() : ""},
                           {"hash", reference && reference->hash() ? *reference->hash() : ""}};
    if (!error.empty())
        record.set("e", error);
    return record;
}

}  // namespace

void LuaMatchResolverResumer::onDataReady(const std::optional<kestrel::ByteArray>& data,
                                          const std::shared_ptr<const LevelReference>& reference) {
    // Set for failures too, so that called() with ready() false means answered but unusable, not
    // still waiting.
    called_ = true;
    if (data && data->length() > 0) {
        // A fresh document: a read that fails midway must not leave the match level's own
        // document half read.
        auto level = std::make_shared<Level>();
        try {
            LevelGenericParser::Instance().parseData(*level, *data);
            // Reached only when parseData returned, so document and reference change together or
            // not at all.
            level_.level = std::move(level);
            level_.reference = reference;
            ready_ = true;
        } catch (const std::exception& e) {
            kestrel::Log.error(Sender, "Can't parse level data for $(id)#$(hash)",
                               ReferenceRecord(level_.reference, e.what()));
        }
    } else {
        kestrel::Log.error(Sender, "No level data for $(id)#$(hash)",
                           ReferenceRecord(level_.reference));
    }
    if (kestrel::LuaState* lua = this->lua()) {
        // This boolean is the one value that scheduleResume(1) counts.
        lua->pushBoolean(ready_);
        lua->scheduleResume(1);
    }
}

std::string LuaMatchResolverResumer::describe() const {
    const auto& hash = level_.reference ? level_.reference->hash() : std::nullopt;
    return std::string("awaiting to resolve match level ") + (hash ? *hash : "");
}

}  // namespace match3
