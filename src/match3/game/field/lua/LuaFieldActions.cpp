/*
 * Gives Lua scripts methods on two kinds of handle, view transforms and pickup transforms, most of
 * which build an effect node. A method resolves argument 1 to its live owner or pickup, reads the
 * other arguments by stack index, makes the node and pushes it as its one result. Both push
 * functions call Register first, so the types exist before a handle does, and attach a liveness
 * functor whose C++ type the self checks use to tell the two kinds apart. Bad words and wrong
 * handles raise Lua errors, while an owner of an unsuitable class mostly yields the empty node.
 */
#include "match3/game/field/lua/LuaFieldActions.h"

#include <lua.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "error/Error.h"
#include "fx/combinators/FXChoice.h"
#include "fx/combinators/FXZero.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaInterfaces.h"
#include "lua/LuaReference.h"
#include "match3/game/field/action/FXBringToFront.h"
#include "match3/game/field/action/FXGlobalEffect.h"
#include "match3/game/field/action/FXNotifyTag.h"
#include "match3/game/field/action/FXParticle.h"
#include "match3/game/field/action/FXReplaceEffect.h"
#include "match3/game/field/action/FXSetDeadCounter.h"
#include "match3/game/field/action/FXSetElevated.h"
#include "match3/game/field/action/FXSetLayer.h"
#include "match3/game/field/action/FXSetMoving.h"
#include "match3/game/field/action/FXShow.h"
#include "match3/game/field/action/FXSound.h"
#include "match3/game/field/action/FXSoundFade.h"
#include "match3/game/field/action/FXStopImmediate.h"
#include "match3/game/field/action/FXTagReader.h"
#include "match3/game/field/action/FXTile.h"
#include "match3/game/field/action/FxPickupParticle.h"
#include "match3/game/field/action/FxPickupReplaceEffect.h"
#include "match3/game/field/action/NamedSortLayers.h"
#include "match3/game/field/action/ParticlePlacement.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/PropTransform2DObject.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/PickupTransform2D.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/level/Color.h"
#include "shell/fx/LuaFX.h"
#include "utils/FreeList.h"

namespace match3 {

using kestrel::FX;
using kestrel::LuaFXTypes;
using kestrel::LuaState;

namespace {

kestrel::LuaFunctionPtr Fn(kestrel::LuaFunction::Body body) {
    return kestrel::LuaFunction::Make(std::move(body));
}

// Whether a pushed view transform still belongs to its object: its pooled container
// transform is still at the generation it had. Its type also marks the handles of this type,
// which a check of the liveness function's type tells apart without a name comparison.
struct ViewAlive {
    // The address alone proves nothing, as a pooled slot can serve another object later; the pair
    // of address and generation names one particular use of it.
    kestrel::PropTransform2D* lifeOf;
    uint32_t generation;
    bool operator()() const {
        return kestrel::FreeList<kestrel::PropTransform2D>::generationOf(lifeOf) == generation;
    }
};

const kestrel::LuaPropTransform& Self(LuaState& lua) {
    // The cast gives null for a userdata of another class. target returns non-null only if the
    // stored functor is exactly a ViewAlive, so a pickup handle is refused although it has the
    // same C++ class. The functor is not run here: this tests the kind of handle, not whether its
    // object lives. The reference returned relies on the userdata staying at index 1 during the
    // call.
    auto self = std::dynamic_pointer_cast<kestrel::LuaPropTransform>(lua.toUserdataObject(1));
    if (!self || !self->alive().target<ViewAlive>())
        lua.errorInvalidSelf(LuaFieldActions::SelfName);
    return *self;
}

PropTransform2DObject& SelfTransform(LuaState& lua) {
    // Only view transforms are pushed with this type.
    return static_cast<PropTransform2DObject&>(Self(lua).get(lua));
}

// The owner of a live view transform; a transform is bound while its object lives.
FieldObject& Owner(LuaState& lua) {
    FieldObject* owner = SelfTransform(lua).owner();
    if (!owner)
        lua.error(std::string(LuaFieldActions::SelfName) + " has no owner");
    return *owner;
}

// Text arguments: nil (or anything that is neither text nor number) counts as the empty text.
// Read in place: the view lives while the argument is on the stack.
std::string_view TextView(LuaState& lua, int idx) {
    lua_State* L = lua.native();
    // Checked before the conversion, since lua_tolstring returns null for other types. For a
    // number it converts the stack slot itself, so later reads of that index find a string.
    const int type = lua_type(L, idx);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return {};
    size_t length = 0;
    // The length is taken along so that text with embedded zero bytes is kept whole.
    const char* text = lua_tolstring(L, idx, &length);
    return {text, length};
}

std::string Text(LuaState& lua, int idx) {
    return std::string(TextView(lua, idx));
}

// Returns 1, the number of results a Lua function reports, so a builder can end with this call.
int Push(LuaState& lua, FX* node) {
    LuaFXTypes::PushNode(lua, node);
    return 1;
}

// The empty node for a builder whose owner is not of the kind it acts on; logged once per
// builder and owner class, as effects run on every match.
int Unfit(LuaState& lua, const char* method, const char* kind, const FieldObject& owner) {
    // Lives as long as the process and is shared by the Lua states that use these builders. The
    // key joins both names, as in "setLayer/" plus the class, so one class can still be reported
    // for each builder it does not suit.
    static std::set<std::string> logged;
    const std::string cls = owner.className();
    if (logged.insert(std::string(method) + "/" + cls).second)
        kestrel::Log.warning(
            LuaFieldActions::LogSender,
            "$(method) acts on $(kind) owners; on $(class) it does nothing",
            kestrel::Record{
                {"method", std::string(method)}, {"kind", std::string(kind)}, {"class", cls}});
    // Still a node, so a script that combines the result with others goes on working.
    return Push(lua, &kestrel::FXZero::Instance);
}

// The layer a layer word names; "same" is the owner's primary view's layer now (the default
// particle layer without a primary view). An unknown word raises.
int32_t LayerOf(LuaState& lua, std::string_view word, const FieldObject& owner) {
    // An empty result means an unknown word; SameAsOwner is a marker and not a layer, so it has to
    // be resolved before the value is used.
    std::optional<int32_t> layer = NamedSortLayers::Find(word);
    if (!layer)
        lua.error("unknown particle layer");
    if (*layer != NamedSortLayers::SameAsOwner)
        return *layer;
    ObjectView* view = owner.primaryView();
    return view ? view->sortLayer() : NamedSortLayers::DefaultParticleLayer;
}

// Arguments: 2 name, 3 placement, 4 tag, 5 callback name, 6 callback function. The checks come
// before the node is made, so a bad placement, layer or order leaves nothing half built.
int Particle(LuaState& lua) {
    FieldObject& owner = Owner(lua);
    std::string name = Text(lua, 2);
    // Not copied: the view reads the Lua string directly, so argument 3 has to stay on the stack
    // until the parts have been used.
    const std::string_view placement = TextView(lua, 3);
    std::string tag = Text(lua, 4);
    ParticlePlacement::Parts parts;
    if (!ParticlePlacement::Scan(placement, parts))
        lua.error("invalid particle placement string");
    int32_t attach = ParticlePlacement::AttachMode(parts.attach);
    // An unknown attach word is logged and replaced by mode 0, so the particle still appears; an
    // unknown layer or order raises instead.
    if (attach == ParticlePlacement::Unknown) {
        kestrel::Log.error(LuaFieldActions::ParticleSender, "Invalid attach: $(attach)",
                           kestrel::Record{{"attach", std::string(parts.attach)}});
        attach = 0;
    }
    // A placement without a layer part takes the default layer; only a layer word that is present
    // goes through LayerOf and can raise.
    const int32_t layer =
        parts.hasLayer ? LayerOf(lua, parts.layer, owner) : NamedSortLayers::DefaultParticleLayer;
    const int32_t order = ParticlePlacement::Order(parts.order);
    if (order == ParticlePlacement::Unknown)
        lua.error("unknown particle rendering order");
    // A name (a number counts as its text) wins over a function.
    const bool named = lua.isString(5);
    std::string callbackName = named ? Text(lua, 5) : std::string();
    std::shared_ptr<kestrel::LuaReference> function;
    // Looked at only when argument 5 gave no name. The node outlives this call's stack, so it
    // receives a reference to the function and not an index.
    if (!named && lua.isFunction(6))
        function = lua.toReference(6);
    return Push(lua, FXParticle::Make(owner, std::move(name), attach, std::move(tag), named,
                                      std::move(callbackName), std::move(function), layer, order));
}

// Whether a pushed pickup transform's pickup is still the flight it was pushed for; its type
// marks the handles of the pickup type.
struct PickupAlive {
    // Same scheme as ViewAlive, but the generation is that of the pickup, so a handle goes dead
    // when its pickup is recycled even if the transform is still there.
    PickupInstance* pickup;
    uint32_t generation;
    bool operator()() const {
        return kestrel::FreeList<PickupInstance>::generationOf(pickup) == generation;
    }
};

PickupInstance& SelfPickup(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<kestrel::LuaPropTransform>(lua.toUserdataObject(1));
    // A handle pushed for a transform without a pickup carries a plain lambda, not a PickupAlive,
    // so it is refused here as an invalid self.
    if (!self || !self->alive().target<PickupAlive>())
        lua.errorInvalidSelf(LuaFieldActions::PickupSelfName);
    // The cast holds because PickupAlive is attached in PushPickupTransform alone, and there
    // always to a PickupTransform2D.
    auto& transform = static_cast<PickupTransform2D&>(self->get(lua));
    PickupInstance* pickup = transform.pickupInstance();
    if (!pickup)
        lua.error(std::string(LuaFieldActions::PickupSelfName) + " has no pickup");
    return *pickup;
}

// A word's refusal as the builder's Lua error.
template <class F>
int32_t PickupWord(LuaState& lua, F read) {
    // The message is copied out so that the Lua error is raised after the handler has ended and
    // the C++ exception is gone. Exceptions of other types pass through untranslated.
    std::string refusal;
    try {
        return read();
    } catch (const std::invalid_argument& e) {
        refusal = e.what();
    }
    lua.error(refusal);
}

// Null for an owner of another class; the builders answer that with Unfit instead of an error.
ChipObject* AsChip(FieldObject& owner) {
    return dynamic_cast<ChipObject*>(&owner);
}

EffectObject* AsEffect(FieldObject& owner) {
    return dynamic_cast<EffectObject*>(&owner);
}

}  // namespace

// The methods run when a script builds its effect. Apart from z and color, which hand back a
// property and a string, their results are nodes, and the change to the object is left to the
// node.
kestrel::Record LuaFieldActions::Methods() {
    return kestrel::Record{
        {"z", Fn([](LuaState& l) {
             // The handle itself is needed here, not just its transform: its liveness functor is
             // passed on, so the property a script keeps is tied to the same life as the
             // transform.
             const kestrel::LuaPropTransform& self = Self(l);
             auto& transform = static_cast<PropTransform2DObject&>(self.get(l));
             LuaFXTypes::PushProperty(l, &transform.z, self.alive());
             return 1;
         })},
        {"color", Fn([](LuaState& l) {
             // An owner without a colour reports the name of Colorless, so scripts can compare
             // strings without testing for nil.
             const Color* color = Owner(l).getColor();
             l.pushString(std::string(color ? color->getName() : Color::Colorless.getName()));
             return 1;
         })},
        {"bringToFront", Fn([](LuaState& l) { return Push(l, FXBringToFront::Make(Owner(l))); })},
        {"setElevated", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             ChipObject* chip = AsChip(owner);
             if (!chip)
                 return Unfit(l, "setElevated", "chip", owner);
             return Push(l, FXSetElevated::Make(*chip, l.toBoolean(2)));
         })},
        {"setMoving", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             ChipObject* chip = AsChip(owner);
             if (!chip)
                 return Unfit(l, "setMoving", "chip", owner);
             return Push(l, FXSetMoving::Make(*chip, l.toBoolean(2)));
         })},
        {"setLayer", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             // The word is checked whatever the owner.
             const int32_t layer = LayerOf(l, Text(l, 2), owner);
             // The class test follows the layer lookup, so a misspelt word raises on a chip too,
             // where a valid one would give the empty node.
             EffectObject* effect = AsEffect(owner);
             if (!effect)
                 return Unfit(l, "setLayer", "effect", owner);
             return Push(l, FXSetLayer::Make(*effect, layer));
         })},
        {"sound",
         Fn([](LuaState& l) { return Push(l, FXSound::Make(Owner(l), Text(l, 2), Text(l, 3))); })},
        {"sound_fade", Fn([](LuaState& l) {
             return Push(l, FXSoundFade::Make(Owner(l), Text(l, 2), l.toNumber(3)));
         })},
        {"particle", Fn(Particle)},
        {"message", Fn([](LuaState& l) {
             return Push(l, FXNotifyTag::Make(Owner(l), Text(l, 2), Text(l, 3)));
         })},
        {"tile", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             // A cast across to the tile interface, which FieldObject itself does not offer; owner
             // and tile are two views of the same object. An owner that is not a tile raises here,
             // unlike the chip and effect builders, which return the empty node.
             auto* tile = dynamic_cast<ITileObjectBase*>(&owner);
             if (!tile)
                 l.error("not a tile");
             return Push(l, FXTile::Make(owner, *tile, l.toBoolean(2)));
         })},
        {"show", Fn([](LuaState& l) { return Push(l, FXShow::Make(Owner(l), l.toBoolean(2))); })},
        {"is_tag", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             const std::string tag = Text(l, 2);
             // Both branches are finished nodes before the choice is made; the tag reader made
             // below is what selects between them.
             FX* then = LuaFXTypes::NodeArg(l, 3);
             FX* otherwise = LuaFXTypes::NodeArg(l, 4);
             return Push(l,
                         kestrel::FXChoice::Make(FXTagReader::Make(owner, tag), then, otherwise));
         })},
        {"global_effect",
         Fn([](LuaState& l) { return Push(l, FXGlobalEffect::Make(Owner(l), Text(l, 2))); })},
        {"replace_effect", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             // Only effects can be replaced this way; other owners get the logged empty node, as
             // in the two builders that follow.
             EffectObject* effect = AsEffect(owner);
             if (!effect)
                 return Unfit(l, "replace_effect", "effect", owner);
             return Push(l, FXReplaceEffect::Make(*effect, Text(l, 2)));
         })},
        {"start_dead_counter", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             EffectObject* effect = AsEffect(owner);
             if (!effect)
                 return Unfit(l, "start_dead_counter", "effect", owner);
             return Push(l, FXSetDeadCounter::Make(*effect, l.toNumber(2)));
         })},
        {"stop_immediate", Fn([](LuaState& l) {
             FieldObject& owner = Owner(l);
             EffectObject* effect = AsEffect(owner);
             if (!effect)
                 return Unfit(l, "stop_immediate", "effect", owner);
             return Push(l, FXStopImmediate::Make(*effect));
         })},
    };
}

// Pickups have their own table because their owner is a PickupInstance and not a FieldObject, so
// the helpers built on Owner do not apply.
kestrel::Record LuaFieldActions::PickupMethods() {
    return kestrel::Record{
        {"particle", Fn([](LuaState& l) {
             PickupInstance& pickup = SelfPickup(l);
             std::string name = Text(l, 2);
             // Attach and order come as two separate arguments here, not as one placement string,
             // and there is no layer, tag or callback.
             const std::string_view attachWord = TextView(l, 3);
             const std::string_view orderWord = TextView(l, 4);
             // The lambda captures by reference, which is fine because PickupWord calls it before
             // returning. An unknown word arrives as std::invalid_argument and leaves as a Lua
             // error.
             const int32_t attach =
                 PickupWord(l, [&] { return ParticlePlacement::PickupAttachMode(attachWord); });
             const int32_t order =
                 PickupWord(l, [&] { return ParticlePlacement::PickupOrder(orderWord); });
             return Push(l, FxPickupParticle::Make(pickup, std::move(name), attach, order));
         })},
        {"replace_effect", Fn([](LuaState& l) {
             PickupInstance& pickup = SelfPickup(l);
             return Push(l, FxPickupReplaceEffect::Make(pickup, Text(l, 2)));
         })},
    };
}

// Can be called any number of times: the view type's record stands for both types, so once it
// exists nothing is registered again.
void LuaFieldActions::Register(LuaState& lua) {
    kestrel::LuaContext& context = lua.getContext();
    if (context.findTypeRecordByName(PropTransform2DObjectType))
        return;
    // Both metatables name this type as their parent, so it has to exist first. If it is missing,
    // its module is loaded on demand and looked up again, and a module that still lacks it ends in
    // a C++ exception before either type is registered.
    if (!context.findTypeRecordByName(kestrel::luafx::PropTransform2DType)) {
        lua.require(kestrel::LuaFX::Name, 0);
        if (!context.findTypeRecordByName(kestrel::luafx::PropTransform2DType))
            throw kestrel::Error(std::string(PropTransform2DObjectType) + " needs the types of " +
                                 kestrel::LuaFX::Name + ", which it did not register");
    }
    context.registerTypeMetatable(PropTransform2DObjectType, Methods(),
                                  kestrel::luafx::PropTransform2DType);
    context.registerTypeMetatable(PickupTransform2DType, PickupMethods(),
                                  kestrel::luafx::PropTransform2DType);
}

// The caller supplies the pooled container transform and its generation, since the life tested is
// that object's and not the pushed transform's. The functor has to be passed as a bare ViewAlive:
// wrapped in another callable it would work as a test but fail the type check in Self.
void LuaFieldActions::PushViewTransform(LuaState& lua, PropTransform2DObject* transform,
                                        kestrel::PropTransform2D* lifeOf, uint32_t generation) {
    Register(lua);
    lua.pushObjectAs(std::make_shared<kestrel::LuaPropTransform>(
                         transform, ViewAlive{lifeOf, generation}, PropTransform2DObjectType),
                     PropTransform2DObjectType);
}

void LuaFieldActions::PushPickupTransform(LuaState& lua, PickupTransform2D* transform) {
    Register(lua);
    PickupInstance* pickup = transform->pickupInstance();
    // Read at the moment of pushing, which ties the handle to the present flight; a later use of
    // the same pooled pickup has another generation. The value 0 is a filler, as the branch
    // without a pickup does not use it.
    const uint32_t generation =
        pickup ? kestrel::FreeList<PickupInstance>::generationOf(pickup) : 0;
    // A pooled transform has no pickup: its handle is dead from the start.
    lua.pushObjectAs(std::make_shared<kestrel::LuaPropTransform>(
                         transform,
                         pickup ? kestrel::LuaFXAlive(PickupAlive{pickup, generation})
                                : kestrel::LuaFXAlive([] { return false; }),
                         PickupTransform2DType),
                     PickupTransform2DType);
}

}  // namespace match3
