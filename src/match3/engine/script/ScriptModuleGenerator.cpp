#include "match3/engine/script/ScriptModuleGenerator.h"

#include <string>
#include <utility>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorWrapper.h"
#include "match3/engine/script/EngineScript.h"

namespace match3 {

void RegisterGeneratorModule(EngineScript& script) {
    EngineScript* s = &script;
    kestrel::LuaContext& context = script.getContext();
    context.pushTable(kestrel::Record{
        {"Define", kestrel::LuaFunction::Make([s](kestrel::LuaState& lua) {
             const std::string name = lua.isString(1) ? lua.toString(1).value_or("") : "";
             const std::string text = lua.isString(2) ? lua.toString(2).value_or("") : "";
             sequence::GeneratorPtr parsed;
             try {
                 parsed = sequence::GeneratorParser::Instance().parse(text);
             } catch (const sequence::GeneratorParseError& e) {
                 // A malformed sequence leaves an earlier generator of the name in place.
                 kestrel::Log.error("generator", "Failed to parse generator: $(err)\n$(str)",
                                    kestrel::Record{{"err", std::string(e.what())}, {"str", text}});
                 return 0;
             }
             s->engine().field().generator_context.register_generator(
                 name, sequence::GeneratorPtr(new sequence::GeneratorLoop(std::move(parsed))));
             return 0;
         })},
    });
    context.setGlobal("Generator");
}

}  // namespace match3
