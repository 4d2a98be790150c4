// The animatable numbers, transforms, animation containers and text counters of "core.fx".
#include "display/text/Text.h"
#include "fx/easing/EasingSample.h"
#include "fx/props/AnimationContainer.h"
#include "fx/props/InterpProp.h"
#include "fx/props/ObjectAnimator.h"
#include "fx/props/TextFieldCounterController.h"
#include "lua/modules/LuaModuleSupport.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/fx/LuaFXMethods.h"
#include "utils/FreeList.h"

namespace kestrel::luafx {

using luamodule::ToInt32;

namespace {

using Member = NumberProperty PropTransform2D::*;

// The six properties of a transform, by method name.
const std::pair<const char*, Member> TransformProperties[] = {
    {"x", &PropTransform2D::x},           {"y", &PropTransform2D::y},
    {"scaleX", &PropTransform2D::scaleX}, {"scaleY", &PropTransform2D::scaleY},
    {"angle", &PropTransform2D::angle},   {"alpha", &PropTransform2D::alpha},
};

// A container's animator and properties are good while the container is not disposed.
LuaFXAlive AliveWhile(AnimationContainer& container) {
    // The closure carries its own DisplayRef and asks the container at each use, so a property
    // handed out earlier is refused as soon as the container is disposed.
    DisplayRef<AnimationContainer> ref(&container);
    return [ref] { return !ref->disposed(); };
}

AnimationContainer& SelfContainer(LuaState& lua) {
    return LuaDisplayTypes::Self<AnimationContainer>(lua, "AnimationContainer");
}

// Accepts plain transforms and container animators alike, since both are pushed as
// LuaPropTransform. The reference stays good after the local pointer is gone because the userdata
// at index 1 still holds the object, so callers must leave it on the stack. Whether the owner
// lives is not checked here but in get().
const LuaPropTransform& SelfTransform(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<LuaPropTransform>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf(PropTransform2DType);
    return *self;
}

// Nil means "no property" and gives null, while any other value that is not a property raises the
// wrong-type error.
NumberProperty* PropertyArg(LuaState& lua, int idx) {
    if (lua.isNil(idx))
        return nullptr;
    NumberProperty* property = LuaFXTypes::ToProperty(lua, idx);
    if (!property)
        LuaFXTypes::WrongType(lua, idx, NumberPropertyType);
    return property;
}

int InterpPropOf(LuaState& lua) {
    NumberProperty* property = PropertyArg(lua, 1);
    const int32_t op = ToInt32(lua.toNumber(2));
    // Numbers are not easings here: a number value counts as missing.
    EasingPtr value = lua.isNil(3) || lua.isNumber(3) ? nullptr : LuaFXTypes::EasingArg(lua, 3);
    // Unlike the value before it, a number is not taken as missing here: interp_prop(p, 0, 5)
    // builds with a null value, but interp_prop(p, 0, nil, 5) raises the wrong-type error.
    EasingPtr alpha = lua.isNil(4) ? nullptr : LuaFXTypes::EasingArg(lua, 4);
    // Built after the four arguments are read, so a refused argument leaves no interpolator
    // without a handle.
    InterpProp* interp = InterpProp::Make(property, op, std::move(value), std::move(alpha));
    LuaFXTypes::PushCounted(lua, interp, InterpType);
    return 1;
}

// Takes any number of display objects and appends them in argument order; with no arguments the
// container is empty.
int CreateAnimationContainer(LuaState& lua) {
    const int count = lua.getTop();
    std::vector<DisplayObjectRef> children;
    // Every child is checked first, so a refused one leaves the others where they were.
    for (int idx = 1; idx <= count; ++idx) {
        children.push_back(LuaDisplayModule::ToDisplayObject(lua, idx));
        if (children.back()->disposed())
            lua.error("CreateAnimationContainer: argument " + std::to_string(idx) +
                      " is a disposed DisplayObject");
    }
    // The local reference holds the container until the push at the end has given it to Lua.
    DisplayRef<AnimationContainer> container = DisplayObject::Make<AnimationContainer>();
    for (const DisplayObjectRef& child : children)
        container->appendChild(child.get());
    LuaDisplayTypes::Push(lua, container.get());
    return 1;
}

// Gives the script the counter's number, not the counter itself. Nil gets its own message; a
// display object that is not a Text gets the wrong-type error.
int CreateTextFieldCounter(LuaState& lua) {
    if (lua.isNil(1))
        lua.error("expected text");
    auto* text = dynamic_cast<Text*>(LuaDisplayTypes::ToHandleNode(lua, 1));
    if (!text)
        LuaFXTypes::WrongType(lua, 1, luadisplay::TextType);
    TextFieldCounterController* counter = TextFieldCounterController::Make(text);
    // The counter goes back to its pool when its text is disposed.
    const uint32_t generation = FreeList<TextFieldCounterController>::generationOf(counter);
    // The number lives inside the pooled counter, so a plain pointer could end up naming the
    // number of another text's counter. Comparing generations prevents that: a property pushed at
    // generation 3 is refused once the counter is at 4. The check reads the generation after the
    // counter may have been released, so it relies on the pool keeping that memory.
    LuaFXTypes::PushProperty(lua, &counter->number, [counter, generation] {
        return FreeList<TextFieldCounterController>::generationOf(counter) == generation;
    });
    return 1;
}

}  // namespace

Record PropertyFunctions() {
    return Record{
        {"interp_prop", Fn(InterpPropOf)},
        {"easing_sample", Fn([](LuaState& l) {
             NumberProperty* property = LuaFXTypes::ToProperty(l, 1);
             if (!property)
                 l.error("expected property");
             LuaFXTypes::PushEasing(l, EasingSample::Make(property));
             return 1;
         })},
        {"CreateAnimationContainer", Fn(CreateAnimationContainer)},
        {"CreateTextFieldCounter", Fn(CreateTextFieldCounter)},
    };
}

Record NumberPropertyMethods() {
    return Record{
        {"reset", Fn([](LuaState& l) {
             NumberProperty* self = LuaFXTypes::ToProperty(l, 1);
             if (!self)
                 l.error("expected property");
             self->reset(l.toNumber(2));
             return 0;
         })},
    };
}

Record PropTransformMethods() {
    Record methods;
    for (const auto& [name, member] : TransformProperties) {
        // A structured binding cannot be captured by its bare name in C++17, hence the member =
        // member copy.
        methods.set(name, Fn([member = member](LuaState& l) {
                        const LuaPropTransform& self = SelfTransform(l);
                        // get() raises when the owner is gone, before the address of the number is
                        // taken. The pushed property receives the transform's own alive check, so
                        // both go stale together.
                        LuaFXTypes::PushProperty(l, &(self.get(l).*member), self.alive());
                        return 1;
                    }));
    }
    return methods;
}

Record ContainerMethods() {
    Record methods{
        {"getAnimator", Fn([](LuaState& l) {
             AnimationContainer& self = SelfContainer(l);
             // Wrapped as a LuaPropTransform, which is what SelfTransform looks for when a method
             // of the animator is called.
             l.pushObjectAs(std::make_shared<LuaPropTransform>(self.getAnimator(), AliveWhile(self),
                                                               ObjectAnimatorType),
                            ObjectAnimatorType);
             return 1;
         })},
    };
    for (const auto& [name, member] : TransformProperties) {
        // A shortcut past getAnimator: x() on the container and x() on its animator reach the same
        // number. Each call makes a new handle object, so two results share the number but are
        // separate userdata.
        methods.set(name, Fn([member = member](LuaState& l) {
                        AnimationContainer& self = SelfContainer(l);
                        LuaFXTypes::PushProperty(l, &(self.getAnimator()->*member),
                                                 AliveWhile(self));
                        return 1;
                    }));
    }
    return methods;
}

}  // namespace kestrel::luafx
