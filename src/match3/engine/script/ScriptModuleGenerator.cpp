#include "match3/engine/script/ScriptModuleGenerator.h"

#include <string>
#include <utility>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorWrapper.h"
#include "match3/engine/script/EngineScript.h"

namespace match3 {

namespace {

// The parsed sequence takes up to this many bytes for each character of its text; a
// definition counts that against the script's memory cap for the life of the context.
constexpr size_t BytesPerCharacter = 64;

}  // namespace

void RegisterGeneratorModule(EngineScript& script) {
    EngineScript* s = &script;
    kestrel::LuaContext& context = script.getContext();
    context.pushTable(kestrel::Record{
        {"Define", kestrel::LuaFunction::Make([s](kestrel::LuaState& lua) {
             const std::string name = lua.isString(1) ? lua.toString(1).value_or("") : "";
             const std::string text = lua.isString(2) ? lua.toString(2).value_or("") : "";
             s->hold(lua, text.size() * BytesPerCharacter);
             try {
                 sequence::GeneratorPtr parsed = sequence::GeneratorParser::Instance().parse(text);
                 s->engine().field().generator_context().register_generator(
                     name, sequence::GeneratorPtr(new sequence::GeneratorLoop(std::move(parsed))));
             } catch (const sequence::GeneratorParseError& e) {
                 // A malformed sequence, or one that closes a reference cycle, leaves an
                 // earlier generator of the name in place.
                 kestrel::Log.error("generator", "Failed to parse generator: $(err)\n$(str)",
                                    kestrel::Record{{"err", std::string(e.what())}, {"str", text}});
             }
             return 0;
         })},
    });
    context.setGlobal("Generator");
}

}  // namespace match3
