#pragma once
// The Lua type of a field object's view transform as the field hands it to its effect recipes:
// the animatable transform of "core.fx" (x, y, angle, scaleX, scaleY, alpha) plus the height
// "z", the owner's colour name "color" and the builders of the field's actions (bringToFront,
// setElevated, setMoving, setLayer, sound, sound_fade, particle, message, tile, show, is_tag,
// global_effect, replace_effect, start_dead_counter, stop_immediate). Every builder is a
// method call (colon) and returns a new animation node; build-time errors are Lua errors.
//
// Builders meant for a chip owner (setElevated, setMoving) or an effect-object owner
// (setLayer, replace_effect, start_dead_counter, stop_immediate) give the empty node on an
// owner of another kind, logged once per builder and owner class.
//
// A flying score pickup's transform has a type of its own over the same animatable transform,
// with the builders "particle" (name, attach word, order word) and "replace_effect" (name);
// the pickup layer hands it to the template callbacks and the pickup effect functions.

#include <cstdint>

#include "shell/fx/LuaFXTypes.h"

namespace match3 {

class PickupTransform2D;
class PropTransform2DObject;

class LuaFieldActions {
public:
    static constexpr const char* PropTransform2DObjectType = "match3::PropTransform2DObject";
    static constexpr const char* PickupTransform2DType = "match3::PickupTransform2D";
    // The names a wrong self is reported by.
    static constexpr const char* SelfName = "PropTransform2DObject";
    static constexpr const char* PickupSelfName = "PickupTransform2D";
    // The log sender of an unknown attach word.
    static constexpr const char* ParticleSender = "particlefx";
    static constexpr const char* LogSender = "field-actions";

    // Registers the types in the state's context once (later calls do nothing), loading
    // "core.fx" first when its types are not registered yet. The match module registers the
    // type through this call too.
    static void Register(kestrel::LuaState& lua);
    // Pushes the view transform with the type (registered first when needed); it stays good
    // while the pooled container transform `lifeOf` of its object has the generation.
    static void PushViewTransform(kestrel::LuaState& lua, PropTransform2DObject* transform,
                                  kestrel::PropTransform2D* lifeOf, uint32_t generation);
    // Pushes a pickup's transform with its type (registered first when needed); it stays good
    // while its pickup is at the pool generation it has now.
    static void PushPickupTransform(kestrel::LuaState& lua, PickupTransform2D* transform);
    // The builders, by method name.
    static kestrel::Record Methods();
    static kestrel::Record PickupMethods();
};

}  // namespace match3
