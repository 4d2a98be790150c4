#pragma once
// The method tables and constructors of "core.display", one builder per family, and the
// listener records they share. Internal to the module.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "data/Value.h"
#include "display/tree/DisplayObject.h"
#include "display/tree/EventListener.h"
#include "lua/LuaReference.h"
#include "shell/display/LuaDisplayModule.h"
#include "text/Locale.h"

namespace kestrel {

// One Lua function listening on one event type of one node. Once released it calls nothing,
// also when a dispatch under way collected it before its removal.
struct LuaListener {
    std::shared_ptr<LuaReference> function;
    EventListenerPtr listener;
    bool released = false;
    void release();
};

// The Lua listeners of one node, keyed by event type and function identity. Held by the
// destructor it adds to its node, so it goes when the node is disposed or freed.
struct ListenerRecord {
    using Key = std::pair<std::string, uintptr_t>;
    std::map<Key, std::shared_ptr<LuaListener>> entries;
    const DisplayObject* node = nullptr;
    std::weak_ptr<LuaDisplayModule::Listeners> owner;
    void releaseAll();
    ~ListenerRecord();
};

struct LuaDisplayModule::Listeners {
    std::unordered_map<const DisplayObject*, std::weak_ptr<ListenerRecord>> observed;
};

namespace luadisplay {

// For a text "#key": the localised markup of the key, with every text among the variables
// escaped so that it shows as written; none for any other text.
std::optional<std::string> KeyedMarkup(const std::string& text, const Value& variables);

Record DisplayObjectMethods(const std::shared_ptr<LuaDisplayModule::Listeners>& listeners);
Record TextMethods(ApplicationContext& context);
Record BaseShapeMethods();
Record ParticleSystemMethods();
Record ParticleEffectMethods();
Record UIEventMethods();
Record TransformMethods();
Record UIElementMethods();
// The constructors of the module table.
Record Constructors(ApplicationContext& context);

}  // namespace luadisplay
}  // namespace kestrel
