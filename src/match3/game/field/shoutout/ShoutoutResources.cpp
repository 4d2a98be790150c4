/*
 * Loads the shoutout templates from a Lua configuration module and prepares the text styles that
 * the built-in symbols use. initialize fetches the module's value and passes it to ReadTemplates,
 * which checks it level by level: table of shoutouts, template, node, extra. The lower readers
 * raise plain errors, and ReadTemplates wraps them with the module and shoutout id. Later code can
 * therefore use a template from find without checking its shape again.
 */
#include "match3/game/field/shoutout/ShoutoutResources.h"

#include <memory>
#include <utility>

#include "data/JsonText.h"
#include "display/atlas/DisplayCollection.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/modules/LuaUtils.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/ApplicationContext.h"
#include "utils/ObjectUtil.h"

namespace match3 {
namespace {

using kestrel::ObjectUtil;

// An empty Lua table converts to an empty list: it stands for an empty table of settings.
const kestrel::Record* TableOf(const kestrel::Value& value) {
    // Static, so the pointer returned for an empty list stays valid after the call.
    static const kestrel::Record Empty;
    if (value.isRecord())
        return value.asRecord().get();
    // Only an empty list passes. A list with entries gives null, and the callers turn that into an
    // error.
    if (value.isArray() && value.asArray()->empty())
        return &Empty;
    return nullptr;
}

// Never returns, which lets CheckExtra dereference the script right after its test.
[[noreturn]] void UnknownExtra(const kestrel::Value& extra) {
    throw kestrel::Error("do not know how to apply extra " + kestrel::JsonText::compact(extra));
}

// Checks the extra now, so that applying it later needs no check that could fail.
void CheckExtra(const kestrel::Value& extra) {
    // Each step yields null if the one before did, so a value that is not a table, a missing
    // script and a script that is not a string all reach the same error.
    const kestrel::Record* table = extra.isRecord() ? extra.asRecord().get() : nullptr;
    const kestrel::Value* script = table ? table->find("script") : nullptr;
    if (!script || !script->isString())
        UnknownExtra(extra);
    if (script->asString() == "put_game_score") {
        ObjectUtil::RequireString(*table, "target");
    } else if (script->asString() == "put_text") {
        ObjectUtil::RequireString(*table, "target");
        ObjectUtil::RequireString(*table, "id");
    } else {
        // ApplyExtra treats any script other than put_game_score as put_text, so an unknown one
        // has to be stopped here.
        UnknownExtra(extra);
    }
}

// Library, symbol and fx are required. An empty table gets past TableOf but then fails on the
// missing library.
ShoutoutTemplateNode ReadNode(const kestrel::Value& entry) {
    const kestrel::Record* table = TableOf(entry);
    if (!table)
        throw kestrel::Error("invalid value for 'symbols': expected a list of tables");
    ShoutoutTemplateNode node;
    node.library = ObjectUtil::RequireString(*table, "library");
    node.symbol = ObjectUtil::RequireString(*table, "symbol");
    node.fx = ObjectUtil::RequireString(*table, "fx");
    // A missing list means no extras. Their order is kept, because ApplyExtra runs them in turn
    // and a later one can overwrite the text of an earlier one.
    if (table->has("extra")) {
        for (const kestrel::Value& extra : *ObjectUtil::RequireArray(*table, "extra")) {
            CheckExtra(extra);
            node.extras.push_back(extra);
        }
    }
    return node;
}

ShoutoutTemplate ReadTemplate(const std::string& id, const kestrel::Value& value) {
    const kestrel::Record* table = TableOf(value);
    if (!table)
        throw kestrel::Error("expected a table of settings, got " + value.typeName());
    ShoutoutTemplate made;
    made.id = id;
    made.modal = ObjectUtil::GetBool(*table, "modal", false);
    // The setting's name in the script differs from the field's; templates must write
    // showOnSecondary.
    made.showOnOpponent = ObjectUtil::GetBool(*table, "showOnSecondary", false);
    // A template without symbols is accepted and has no nodes.
    if (table->has("symbols")) {
        for (const kestrel::Value& entry : *ObjectUtil::RequireArray(*table, "symbols"))
            made.nodes.push_back(ReadNode(entry));
    }
    return made;
}

// Whether the error is require's own report that no searcher knows the module, as opposed
// to an error inside a module that exists.
bool IsModuleNotFound(const std::string& what) {
    // Matches the text "module 'game.config.shoutouts' not found". If that module exists but
    // itself requires a missing one, the message names the other module, and initialize raises the
    // error again.
    return what.find(std::string("module '") + ShoutoutResources::Module + "' not found") !=
           std::string::npos;
}

}  // namespace

kestrel::platform::DropShadowFilter ShoutoutResources::Glow(double blur) {
    kestrel::platform::DropShadowFilter glow;
    // With no distance the shadow lies directly behind the text, so the blur spreads evenly on all
    // sides and reads as a glow.
    glow.distance = 0;
    glow.angle = 0;
    glow.color = 0xFFFFFF;
    glow.alpha = 1;
    glow.blurX = blur;
    glow.blurY = blur;
    glow.strength = 40;
    return glow;
}

std::map<std::string, ShoutoutTemplate> ShoutoutResources::ReadTemplates(
    const kestrel::Value& module) {
    const kestrel::Record* table = TableOf(module);
    if (!table)
        throw kestrel::KestrelError(
            "bad_config", "Bad config '$(module)': expected a table of shoutouts",
            std::make_shared<kestrel::Record>(kestrel::Record{{"module", Module}}));
    // Filled locally and returned only when all entries have passed, so one bad shoutout rejects
    // the whole module.
    std::map<std::string, ShoutoutTemplate> read;
    for (const auto& [id, value] : *table) {
        try {
            read[id] = ReadTemplate(id, value);
        } catch (const kestrel::Error& e) {
            throw kestrel::KestrelError(
                "bad_config", "Bad config '$(module)', shoutout '$(id)': $(reason)",
                std::make_shared<kestrel::Record>(kestrel::Record{
                    {"module", Module}, {"id", id}, {"reason", std::string(e.what())}}));
        }
    }
    return read;
}

void ShoutoutResources::initialize(GameFieldResources& resources,
                                   kestrel::ApplicationContext& context) {
    kestrel::Log.debug(LogSender, "Initialized ShoutoutResources");
    field = &resources;
    display = context.display();
    const std::shared_ptr<kestrel::LuaContext>& main = context.mainLua();
    // Cleared before reading, so a repeated call that fails or finds no module does not keep the
    // old templates.
    shoutouts.clear();
    try {
        shoutouts = ReadTemplates(kestrel::LuaUtils::GetConfig(*main, Module));
    } catch (const kestrel::LuaError& e) {
        // Only a missing module is tolerated. Any other Lua error leaves from here, before the
        // styles below are built.
        if (!IsModuleNotFound(e.what()))
            throw;
        kestrel::Log.warning(LogSender,
                             "Shoutout configuration $(module) is missing: its shoutouts are "
                             "refused",
                             kestrel::Record{{"module", Module}});
    }
    // Pairs a pointer to each style member with its format name, so that the assignment below
    // replaces the member itself. The loop dereferences display, so the context must already have
    // a display collection.
    for (auto [style, name] :
         {std::pair{&wellDoneTitle, WellDoneTitleFormat},
          std::pair{&wellDoneScore, WellDoneScoreFormat},
          std::pair{&noReshuffle, NoReshuffleFormat}, std::pair{&noMoves, NoMovesFormat},
          std::pair{&moves1, Moves1Format}, std::pair{&moves2, Moves2Format},
          std::pair{&moves5, Moves5Format}}) {
        *style = std::make_shared<kestrel::TextStyle>();
        // The format is copied into the new style's own object, so later changes to that style do
        // not reach the collection's format. Texts holding a style from an earlier call keep the
        // old one.
        kestrel::TextStyle::CopyFormatTo(*display->getTextFormat(name), *(*style)->format);
    }
}

// The pointer refers into the map and is valid until shoutouts is cleared or assigned, as
// initialize does.
const ShoutoutTemplate* ShoutoutResources::find(const std::string& id) const {
    auto it = shoutouts.find(id);
    return it == shoutouts.end() ? nullptr : &it->second;
}

}  // namespace match3
