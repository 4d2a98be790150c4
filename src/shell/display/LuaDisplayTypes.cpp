/*
 * Carries native display objects into Lua and back. The Push functions wrap an object in a small
 * handle and give it to Lua under a type name; the Self, To and As functions take the handle out
 * of a stack slot and check it before anything native is touched. Nodes get special care: their
 * type is the most derived listed class that the Lua context knows, and one live handle is shared
 * through a global map. The class list is global too, and other modules extend it with
 * RegisterClass, base classes first.
 */
#include "shell/display/LuaDisplayTypes.h"

#include <typeinfo>
#include <unordered_map>

#include "app/pellucid/Shims.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/particles/ParticleSystemInstance.h"
#include "display/shape/BaseShape.h"
#include "display/text/Text.h"
#include "display/tree/UIElement.h"
#include "error/Error.h"
#include "lua/LuaContext.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

struct DisplayClass {
    std::string name;
    LuaDisplayTypes::ClassTest test;
};

// Base before derived, so the last class that a node passes is its most derived one.
std::vector<DisplayClass>& Classes() {
    // Filled on first use. DisplayObject has no base to register and accepts every node, which
    // makes it the fallback at the end of the search in ClassOf.
    static std::vector<DisplayClass> classes = [] {
        std::vector<DisplayClass> list;
        list.push_back({luadisplay::DisplayObjectType, [](DisplayObject&) { return true; }});
        auto add = [&list](const char* name, const char* base, LuaDisplayTypes::ClassTest test) {
            pellucid::ClassUtils::RegisterBase(name, base);
            list.push_back({name, std::move(test)});
        };
        add(luadisplay::TextType, luadisplay::DisplayObjectType,
            [](DisplayObject& n) { return dynamic_cast<Text*>(&n) != nullptr; });
        add(luadisplay::BaseShapeType, luadisplay::DisplayObjectType,
            [](DisplayObject& n) { return dynamic_cast<BaseShape*>(&n) != nullptr; });
        add(luadisplay::ParticleEffectObjectType, luadisplay::DisplayObjectType,
            [](DisplayObject& n) { return dynamic_cast<ParticleEffectObject*>(&n) != nullptr; });
        return list;
    }();
    return classes;
}

// The live handle of each node that has one. A handle holds its node, so a key is never a
// freed node while its entry exists.
std::unordered_map<const DisplayObject*, std::weak_ptr<LuaDisplayObject>>& Handles() {
    // Allocated once and not deleted, so a handle destroyed during program shutdown still finds
    // the map.
    static auto* handles =
        new std::unordered_map<const DisplayObject*, std::weak_ptr<LuaDisplayObject>>();
    return *handles;
}

// The handle classes are final, so an exact type test does; it runs on every method call.
template <class H>
H* HandleAt(LuaState& lua, int idx) {
    Object* raw = lua.getContext().handleObjectPointer(lua.toUserData(idx));
    // raw is tested first because typeid on a dereferenced null pointer throws.
    return raw && typeid(*raw) == typeid(H) ? static_cast<H*>(raw) : nullptr;
}

}  // namespace

// Expects a node that is not null. While a handle of the node lives, later pushes get that same
// handle; otherwise the new or expired slot is filled afresh.
std::shared_ptr<LuaDisplayObject> LuaDisplayObject::Of(DisplayObject* node) {
    std::weak_ptr<LuaDisplayObject>& slot = Handles()[node];
    if (std::shared_ptr<LuaDisplayObject> live = slot.lock())
        return live;
    auto made = std::make_shared<LuaDisplayObject>(node);
    slot = made;
    return made;
}

LuaDisplayObject::~LuaDisplayObject() {
    auto& handles = Handles();
    auto found = handles.find(node_.get());
    // The weak pointer to this handle has already expired here. A live one belongs to a newer
    // handle of the same node, whose entry must stay. node_ can still be read, as members go after
    // the destructor body.
    if (found != handles.end() && found->second.expired())
        handles.erase(found);
}

std::string LuaDisplayObject::className() const {
    // Asks without a context, so a class counts even if a Lua state has not registered it.
    return LuaDisplayTypes::ClassOf(*node_);
}

LuaParticleSystem::LuaParticleSystem(ParticleSystemInstance* system)
    : system_(system), generation_(FreeList<ParticleSystemInstance>::generationOf(system)) {}

// The pointer alone cannot tell whether it still means the same system, so the generation noted at
// construction is compared with the present one. A handle made at generation 3 gives null once the
// list reports 4.
ParticleSystemInstance* LuaParticleSystem::get() const {
    return FreeList<ParticleSystemInstance>::generationOf(system_) == generation_ ? system_
                                                                                  : nullptr;
}

// Adds a class for other modules. Demanding a listed base keeps bases ahead of derived classes, on
// which ClassOf depends. A name already listed is left with its first test, and an unlisted base
// throws before anything is changed.
void LuaDisplayTypes::RegisterClass(const std::string& qualifiedName, const std::string& baseName,
                                    ClassTest test) {
    auto& classes = Classes();
    bool baseListed = false;
    for (const DisplayClass& c : classes) {
        if (c.name == qualifiedName)
            return;
        baseListed = baseListed || c.name == baseName;
    }
    if (!baseListed)
        throw Error("display class '" + qualifiedName + "' names the unlisted base '" + baseName +
                    "'");
    pellucid::ClassUtils::RegisterBase(qualifiedName, baseName);
    classes.push_back({qualifiedName, std::move(test)});
}

// Walks from the newest class back, so a derived class is tried before its base. With a context,
// types it has not registered are passed over: a Text node becomes a DisplayObject where just that
// type is known. The result is empty when no registered class fits.
std::string LuaDisplayTypes::ClassOf(DisplayObject& node, const LuaContext* context) {
    const auto& classes = Classes();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
        if (context && !context->findTypeRecordByName(it->name))
            continue;
        if (it->test(node))
            return it->name;
    }
    return "";
}

void LuaDisplayTypes::Push(LuaState& lua, DisplayObject* node) {
    if (!node) {
        lua.pushNil();
        return;
    }
    const std::string type = ClassOf(*node, &lua.getContext());
    // DisplayObject accepts any node, so an empty name means that not even this type is registered
    // in the context.
    if (type.empty())
        throw Error(std::string("unregistered type '") + luadisplay::DisplayObjectType +
                    "' (require \"core.display\" first)");
    lua.pushObjectAs(LuaDisplayObject::Of(node), type);
}

void LuaDisplayTypes::PushEvent(LuaState& lua, UIEvent* event) {
    if (!event) {
        lua.pushNil();
        return;
    }
    // Events get a new handle at each push, unlike nodes, so two pushes of one event do not share
    // a handle.
    lua.pushObjectAs(std::make_shared<LuaUIEvent>(event), luadisplay::UIEventType);
}

void LuaDisplayTypes::PushParticleSystem(LuaState& lua, ParticleSystemInstance* system) {
    if (!system) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<LuaParticleSystem>(system),
                     luadisplay::ParticleSystemInstanceType);
}

void LuaDisplayTypes::PushTransform(LuaState& lua, DisplayObject* owner) {
    if (!owner) {
        lua.pushNil();
        return;
    }
    // The handle is built on the node that owns the transform, and the Transform2D methods read
    // through that node.
    lua.pushObjectAs(std::make_shared<LuaTransform>(owner), luadisplay::Transform2DType);
}

void LuaDisplayTypes::PushUIElement(LuaState& lua, std::shared_ptr<UIElement> element) {
    if (!element) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<LuaUIElement>(std::move(element)), luadisplay::UIElementType);
}

void LuaDisplayTypes::PushTextStyle(LuaState& lua, TextStylePtr style) {
    if (!style) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<LuaTextStyle>(std::move(style)), luadisplay::TextStyleType);
}

void LuaDisplayTypes::PushTextFormat(LuaState& lua, std::shared_ptr<platform::TextFormat> format) {
    if (!format) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<LuaTextFormat>(std::move(format)),
                     luadisplay::TextFormatType);
}

// Accepts a node handle and nothing else; other values give null without any Lua code being run.
DisplayObject* LuaDisplayTypes::ToHandleNode(LuaState& lua, int idx) {
    LuaDisplayObject* handle = HandleAt<LuaDisplayObject>(lua, idx);
    return handle ? handle->node() : nullptr;
}

// Takes a node handle or a value whose getDisplayObject method returns one, so Lua objects that
// wrap a node can be passed as nodes. The result is null when that method returns nil. The method
// may run script code and raise.
DisplayObjectRef LuaDisplayTypes::ToDisplayObject(LuaState& lua, int idx) {
    // The pushes below would shift a relative index: -1 would come to mean the method and no
    // longer the value.
    idx = lua.getAbsIndex(idx);
    if (DisplayObject* node = ToHandleNode(lua, idx))
        return DisplayObjectRef(node);
    const int top = lua.getTop();
    lua.getField(idx, "getDisplayObject");
    lua.pushValue(idx);
    lua.call(1, 1);
    DisplayObjectRef result;
    if (!lua.isNil(-1)) {
        // result takes its own reference before setTop drops the Lua value.
        result = ToHandleNode(lua, -1);
        if (!result)
            throw LuaError(LuaError::Runtime, std::string("expected value of type ") +
                                                  luadisplay::DisplayObjectType + " but got " +
                                                  lua.getExtendedTypeName(-1));
    }
    lua.setTop(top);
    return result;
}

// Raises in two cases: self is not an event handle, or the handle no longer has an event, as when
// a script keeps it for later.
UIEvent& LuaDisplayTypes::SelfEvent(LuaState& lua) {
    LuaUIEvent* handle = HandleAt<LuaUIEvent>(lua, 1);
    if (!handle)
        lua.errorInvalidSelf("UIEvent");
    UIEvent* event = handle->get();
    if (!event)
        lua.error(luadisplay::StaleEventMessage);
    return *event;
}

ParticleSystemInstance& LuaDisplayTypes::SelfParticleSystem(LuaState& lua) {
    LuaParticleSystem* handle = HandleAt<LuaParticleSystem>(lua, 1);
    if (!handle)
        lua.errorInvalidSelf("ParticleSystemInstance");
    // get() compares generations, so a handle kept past its system raises here instead of reaching
    // another one.
    ParticleSystemInstance* system = handle->get();
    if (!system)
        lua.error(luadisplay::StaleSystemMessage);
    return *system;
}

LuaTransform& LuaDisplayTypes::SelfTransform(LuaState& lua) {
    LuaTransform* handle = HandleAt<LuaTransform>(lua, 1);
    if (!handle)
        lua.errorInvalidSelf("Transform2D");
    // The handle itself may still be good while its node is disposed, so the node is asked on each
    // call.
    if (handle->owner()->disposed())
        lua.error(luadisplay::DisposedMessage);
    return *handle;
}

UIElement& LuaDisplayTypes::SelfUIElement(LuaState& lua) {
    LuaUIElement* handle = HandleAt<LuaUIElement>(lua, 1);
    if (!handle)
        lua.errorInvalidSelf("UIElement");
    // Needs no null test, as PushUIElement turns a null element into nil and makes no handle for
    // it.
    return *handle->get();
}

TextStylePtr LuaDisplayTypes::ToTextStyle(LuaState& lua, int idx) {
    std::shared_ptr<LuaTextStyle> handle =
        lua.toUserdataObjectAs<LuaTextStyle>(idx, luadisplay::TextStyleType);
    return handle ? handle->get() : nullptr;
}

// Gives null for a value that is not a style handle, which lets CreateTextStyle tell a base from a
// properties table at argument 1. AsTextFormat does the same for CreateTextFormat.
TextStylePtr LuaDisplayTypes::AsTextStyle(LuaState& lua, int idx) {
    LuaTextStyle* handle = HandleAt<LuaTextStyle>(lua, idx);
    return handle ? handle->get() : nullptr;
}

std::shared_ptr<platform::TextFormat> LuaDisplayTypes::AsTextFormat(LuaState& lua, int idx) {
    LuaTextFormat* handle = HandleAt<LuaTextFormat>(lua, idx);
    return handle ? handle->get() : nullptr;
}

}  // namespace kestrel
