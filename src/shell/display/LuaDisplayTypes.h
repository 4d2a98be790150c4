#pragma once
// The Lua handles of the display layer and the entry points other Lua modules use to pass
// display objects to and from scripts.
//
// A display node's handle is an Object holding a counted reference to the node, so a script
// keeps what it holds alive; there is one live handle per node (pushed twice, it is the same
// object, so the two values compare equal). A node is pushed with the metatable of the most
// derived display class that is registered in the pushing context: the classes are listed
// process-wide with RegisterClass, base before derived, and each module registers the Lua
// type of its classes under the same qualified name. Methods called on a disposed node raise
// (its transform is gone), as do methods of a kept event or particle system whose pooled
// object has since gone back to its pool.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "display/events/UIEvent.h"
#include "display/text/TextStyle.h"
#include "display/tree/DisplayObject.h"
#include "lua/LuaState.h"
#include "platform/text/TextFormat.h"
#include "text/Locale.h"

namespace kestrel {

class ParticleSystemInstance;
class UIElement;

namespace luadisplay {

// The qualified names of the host classes, which are the registered type names.
inline constexpr const char* UIElementType = "kestrel::UIElement";
inline constexpr const char* UIEventType = "kestrel::UIEvent";
inline constexpr const char* Transform2DType = "kestrel::Transform2D";
inline constexpr const char* DisplayObjectType = "kestrel::DisplayObject";
inline constexpr const char* TextType = "kestrel::Text";
inline constexpr const char* BaseShapeType = "kestrel::BaseShape";
inline constexpr const char* ParticleSystemInstanceType = "kestrel::ParticleSystemInstance";
inline constexpr const char* ParticleEffectObjectType = "kestrel::ParticleEffectObject";
inline constexpr const char* TextStyleType = "kestrel::TextStyle";
inline constexpr const char* TextFormatType = "kestrel::platform::TextFormat";

inline constexpr const char* DisposedMessage = "attempt to use a disposed DisplayObject";
inline constexpr const char* StaleEventMessage =
    "attempt to use a released UIEvent (an event is valid only during its listener's call)";
inline constexpr const char* StaleSystemMessage =
    "attempt to use a released ParticleSystemInstance";

// The writing direction of the selected locale; left to right without one.
const TextDirection& CurrentDirection();
// The variables of a localised markup text with every text among them escaped (in nested
// records and lists too), so that a player's or a server's text shows as written.
Value EscapeVariables(const Value& variables);

}  // namespace luadisplay

// The handle of one display node.
class LuaDisplayObject final : public Object {
public:
    // The node's live handle, made when it has none.
    static std::shared_ptr<LuaDisplayObject> Of(DisplayObject* node);
    ~LuaDisplayObject() override;

    DisplayObject* node() const { return node_.get(); }
    // The most derived display class listed for the node.
    std::string className() const override;

    explicit LuaDisplayObject(DisplayObject* node) : node_(node) {}

private:
    DisplayObjectRef node_;
};

// A pooled event as a script holds it: the event while it has not gone back to its pool.
class LuaUIEvent final : public Object {
public:
    explicit LuaUIEvent(UIEvent* event) : event_(event) {}
    UIEvent* get() const { return event_.get(); }
    std::string className() const override { return luadisplay::UIEventType; }

private:
    UIEventHandle event_;
};

// A pooled particle system as a script holds it: the instance while it has not gone back to
// its pool (its effect disposed, or the system taken out) since the handle was made.
class LuaParticleSystem final : public Object {
public:
    explicit LuaParticleSystem(ParticleSystemInstance* system);
    ParticleSystemInstance* get() const;
    std::string className() const override { return luadisplay::ParticleSystemInstanceType; }

private:
    ParticleSystemInstance* system_;
    uint32_t generation_;
};

// The transform of a node, read through the node (which must not be disposed).
class LuaTransform final : public Object {
public:
    explicit LuaTransform(DisplayObject* owner) : owner_(owner) {}
    DisplayObject* owner() const { return owner_.get(); }
    std::string className() const override { return luadisplay::Transform2DType; }

private:
    DisplayObjectRef owner_;
};

class LuaUIElement final : public Object {
public:
    explicit LuaUIElement(std::shared_ptr<UIElement> element) : element_(std::move(element)) {}
    UIElement* get() const { return element_.get(); }
    std::string className() const override { return luadisplay::UIElementType; }

private:
    std::shared_ptr<UIElement> element_;
};

class LuaTextStyle final : public Object {
public:
    explicit LuaTextStyle(TextStylePtr style) : style_(std::move(style)) {}
    const TextStylePtr& get() const { return style_; }
    std::string className() const override { return luadisplay::TextStyleType; }

private:
    TextStylePtr style_;
};

class LuaTextFormat final : public Object {
public:
    explicit LuaTextFormat(std::shared_ptr<platform::TextFormat> format)
        : format_(std::move(format)) {}
    const std::shared_ptr<platform::TextFormat>& get() const { return format_; }
    std::string className() const override { return luadisplay::TextFormatType; }

private:
    std::shared_ptr<platform::TextFormat> format_;
};

class LuaDisplayTypes {
public:
    using ClassTest = std::function<bool(DisplayObject&)>;

    // Lists a display class (once; a second call with the name is ignored). The base must be
    // listed already; its type is what a context without this class's type pushes.
    static void RegisterClass(const std::string& qualifiedName, const std::string& baseName,
                              ClassTest test);
    template <class T>
    static void RegisterClass(const std::string& qualifiedName, const std::string& baseName) {
        RegisterClass(qualifiedName, baseName,
                      [](DisplayObject& node) { return dynamic_cast<T*>(&node) != nullptr; });
    }
    // The most derived listed class of the node; with a context, the most derived whose type
    // is registered there (empty when none is).
    static std::string ClassOf(DisplayObject& node, const LuaContext* context = nullptr);

    // Pushes the node's handle, nil for null. Raises when the context registered no display
    // type (the module "core.display" was not loaded).
    static void Push(LuaState& lua, DisplayObject* node);
    static void PushEvent(LuaState& lua, UIEvent* event);
    static void PushParticleSystem(LuaState& lua, ParticleSystemInstance* system);
    static void PushTransform(LuaState& lua, DisplayObject* owner);
    static void PushUIElement(LuaState& lua, std::shared_ptr<UIElement> element);
    static void PushTextStyle(LuaState& lua, TextStylePtr style);
    static void PushTextFormat(LuaState& lua, std::shared_ptr<platform::TextFormat> format);

    // The node of a display object handle at the index; null for any other value.
    static DisplayObject* ToHandleNode(LuaState& lua, int idx);
    // A script value as a display object: a handle gives its node; any other value is indexed
    // with "getDisplayObject", which is called with the value and must give a handle or nil
    // (else "expected value of type kestrel::DisplayObject but got ..."). Nil indexes and
    // fails as the interpreter says.
    static DisplayObjectRef ToDisplayObject(LuaState& lua, int idx);

    // Self of a method of the type shortName: raises the invalid-self error unless argument 1
    // is a handle of a T, and the disposed error when the node is disposed.
    template <class T>
    static T& Self(LuaState& lua, const char* shortName) {
        DisplayObject* node = ToHandleNode(lua, 1);
        T* self = node ? dynamic_cast<T*>(node) : nullptr;
        if (!self)
            lua.errorInvalidSelf(shortName);
        if (node->disposed())
            lua.error(luadisplay::DisposedMessage);
        return *self;
    }
    static UIEvent& SelfEvent(LuaState& lua);
    static ParticleSystemInstance& SelfParticleSystem(LuaState& lua);
    static LuaTransform& SelfTransform(LuaState& lua);
    static UIElement& SelfUIElement(LuaState& lua);

    // Argument idx as a text style: null for nil; any other value raises "expected value of
    // type kestrel::TextStyle but got ...".
    static TextStylePtr ToTextStyle(LuaState& lua, int idx);
    // The text style or text format at the index; null for any other value.
    static TextStylePtr AsTextStyle(LuaState& lua, int idx);
    static std::shared_ptr<platform::TextFormat> AsTextFormat(LuaState& lua, int idx);
};

}  // namespace kestrel
