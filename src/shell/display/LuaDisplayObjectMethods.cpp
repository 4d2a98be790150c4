/*
 * Implements the methods that Lua calls on any display object: tree changes, listeners,
 * destructors, colour, transform and bounds. A method first resolves self at stack index 1,
 * converts the remaining arguments, calls the node and returns how many results it pushed.
 * Listeners take a longer path: AddListener stores a Lua reference in the node's record and hands
 * the node a native listener, a dispatch comes back through CallListener, and RemoveListener or
 * the node's disposal releases the reference. The observed map, captured by the two listener
 * closures, ties a node to its record.
 */
#include <numbers>

#include "display/scene/Scene.h"
#include "lua/LuaContext.h"
#include "lua/modules/LuaModuleSupport.h"
#include "math/AABB.h"
#include "math/Point2D.h"
#include "math/Transform2D.h"
#include "shell/display/LuaDisplayMethods.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::ToInt32;

namespace {

DisplayObject& Self(LuaState& lua) {
    return LuaDisplayTypes::Self<DisplayObject>(lua, "DisplayObject");
}

// Returns a child that is not null, or raises. nil is tested first because ToDisplayObject would
// try to read a method from it.
DisplayObjectRef ChildArg(LuaState& lua) {
    DisplayObjectRef child;
    if (!lua.isNil(2))
        child = LuaDisplayTypes::ToDisplayObject(lua, 2);
    if (!child)
        lua.error("expected parameter of type DisplayObject");
    return child;
}

LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// Pushes the four edges, not a position with a size, and returns the result count for the caller
// to pass on.
int PushBounds(LuaState& lua, const AABB& box) {
    lua.pushNumber(box.left());
    lua.pushNumber(box.top());
    lua.pushNumber(box.right());
    lua.pushNumber(box.bottom());
    return 4;
}

// Runs in the middle of a native dispatch. An entry released since the dispatch began is skipped,
// as is one whose Lua reference is no longer valid.
void CallListener(const std::shared_ptr<LuaListener>& entry, UIEvent& event) {
    if (entry->released || !entry->function->isValid())
        return;
    LuaState& lua = entry->function->getLua();
    // The dispatch may itself have been started from Lua, so the stack goes back to its earlier
    // height whatever the protected call leaves on it.
    const int top = lua.getTop();
    entry->function->push(lua);
    LuaDisplayTypes::PushEvent(lua, &event);
    lua.pcall(1, 0, "invoke lua reference");
    lua.setTop(top);
}

// Adds argument 3 as listener for the type in argument 2, with an optional capture flag. The
// node's record is made on first use and reused by later calls.
int AddListener(LuaState& lua, const std::shared_ptr<LuaDisplayModule::Listeners>& listeners) {
    DisplayObject& self = Self(lua);
    const std::string type = TextArg(lua, 2);
    // Stack index 3 is argument 2 in the message, because self takes index 1.
    if (!lua.isFunction(3))
        lua.error("expected a listener function at argument 2");
    const bool capture = lua.toBoolean(4);
    // Indexing creates an empty entry for a new node, whose lock() gives null just like that of an
    // expired record. Both cases get a new record below.
    std::shared_ptr<ListenerRecord> record = listeners->observed[&self].lock();
    if (!record) {
        record = std::make_shared<ListenerRecord>();
        record->node = &self;
        record->owner = listeners;
        listeners->observed[&self] = record;
        // The closure is the lasting owner of the record, as the map holds it weakly. It is added
        // once per record, not once per listener.
        self.addDestructor([record](DisplayObject&) { record->releaseAll(); });
    }
    // The function's address stands for its identity, so removal needs the same function value; a
    // second closure with the same body is another key. The capture flag is not part of the key.
    const ListenerRecord::Key key{type, lua.toPointer(3)};
    auto found = record->entries.find(key);
    if (found != record->entries.end()) {
        // The function already listens on this type, so its native listener is used again and no
        // second Lua reference is taken.
        self.addListener(type, found->second->listener, capture);
        return 0;
    }
    auto entry = std::make_shared<LuaListener>();
    entry->function = lua.toReference(3);
    // The entry owns the native listener, so a strong capture would close a cycle and neither
    // would be freed. The locked pointer also keeps the entry alive through the call when the
    // function removes itself.
    std::weak_ptr<LuaListener> weak = entry;
    entry->listener = EventListener::Make([weak](UIEvent& event) {
        if (std::shared_ptr<LuaListener> live = weak.lock())
            CallListener(live, event);
    });
    record->entries.emplace(key, entry);
    self.addListener(type, entry->listener, capture);
    return 0;
}

// Removing what was not added does nothing and raises nothing. The record stays after its last
// entry is removed, ready for later adds, so observedCount still counts the node.
int RemoveListener(LuaState& lua, const std::shared_ptr<LuaDisplayModule::Listeners>& listeners) {
    DisplayObject& self = Self(lua);
    const std::string type = TextArg(lua, 2);
    auto observed = listeners->observed.find(&self);
    if (observed == listeners->observed.end())
        return 0;
    std::shared_ptr<ListenerRecord> record = observed->second.lock();
    if (!record)
        return 0;
    auto found = record->entries.find({type, lua.toPointer(3)});
    if (found == record->entries.end())
        return 0;
    // Keeps the entry alive past the erase, since the native listener it owns is needed for the
    // removal from the node.
    std::shared_ptr<LuaListener> entry = found->second;
    record->entries.erase(found);
    self.removeListener(type, entry->listener.get());
    // Comes last: once off the node, the entry may still be reached by a dispatch under way, and
    // the released flag stops that call.
    entry->release();
    return 0;
}

int AddDestructor(LuaState& lua) {
    DisplayObject& self = Self(lua);
    if (!lua.isFunction(2))
        lua.error("expected a destructor function at argument 1");
    // The reference keeps the function from being collected until the node runs its destructors.
    std::shared_ptr<LuaReference> function = lua.toReference(2);
    self.addDestructor([function](DisplayObject& node) {
        if (function->isValid()) {
            LuaState& main = function->getLua();
            const int top = main.getTop();
            function->push(main);
            LuaDisplayTypes::Push(main, &node);
            // A protected call, so that an error in the script's function does not break into the
            // node's teardown.
            main.pcall(1, 0, "display object destructor");
            main.setTop(top);
        }
        // Also reached when the reference was no longer valid; the function is not needed after
        // this one run.
        function->dispose();
    });
    return 0;
}

// The count includes self: 2 is a colour code, 4 is r, g, b and 5 is r, g, b, a. A code with a
// separate alpha, which setFillColor accepts, raises here.
int SetColor(LuaState& lua) {
    DisplayObject& self = Self(lua);
    const int count = lua.getTop();
    switch (count) {
        case 2: {
            // A colour code leaves the node's alpha as it is: the present alpha fills the top byte
            // and the top byte of the argument is masked off. With alpha 1 and code 0x123456 the
            // colour becomes 0xFF123456.
            const auto alpha = static_cast<uint32_t>(ToInt32(self.alpha() * 255)) & 0xFFu;
            const auto rgb = static_cast<uint32_t>(ToInt32(lua.toNumber(2))) & 0xFFFFFFu;
            self.setColor((alpha << 24) | rgb);
            return 0;
        }
        case 4:
        case 5:
            self.setRed(lua.toNumber(2));
            self.setGreen(lua.toNumber(3));
            self.setBlue(lua.toNumber(4));
            if (count == 5)
                self.setAlpha(lua.toNumber(5));
            return 0;
        default:
            lua.error("invalid setColor call - " + std::to_string(count) + " arg provided");
    }
}

}  // namespace

Record luadisplay::DisplayObjectMethods(
    const std::shared_ptr<LuaDisplayModule::Listeners>& listeners) {
    return Record{
        {"addDestructor", Fn(AddDestructor)},
        {"appendChild", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             // The temporary reference from ChildArg lives to the end of the statement, which
             // covers the call. Self is resolved before it, so a bad self is reported first.
             self.appendChild(ChildArg(l).get());
             return 0;
         })},
        {"prependChild", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             self.prependChild(ChildArg(l).get());
             return 0;
         })},
        {"addListener", Fn([listeners](LuaState& l) { return AddListener(l, listeners); })},
        {"removeListener", Fn([listeners](LuaState& l) { return RemoveListener(l, listeners); })},
        {"getScene", Fn([](LuaState& l) {
             // A node whose root is not a Scene, such as one not yet attached, gives nil.
             LuaDisplayTypes::Push(l, dynamic_cast<Scene*>(Self(l).root()));
             return 1;
         })},
        {"findChild", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             LuaDisplayTypes::Push(l, self.findChildByName(TextArg(l, 2)));
             return 1;
         })},
        {"getFirstChild", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, Self(l).firstChild());
             return 1;
         })},
        {"setUpdateRate", Fn([](LuaState& l) {
             Self(l).setUpdateRate(l.toNumber(2));
             return 0;
         })},
        {"getBounds", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             // getBounds() and getBounds(nil) differ: without an argument the box is in the node's
             // own space, while an explicit nil passes no reference node. Otherwise the box is
             // relative to the given object.
             if (l.getTop() < 2)
                 return PushBounds(l, self.getLocalBounds(&self));
             if (l.isNil(2))
                 return PushBounds(l, self.getLocalBounds(nullptr));
             DisplayObjectRef other = LuaDisplayTypes::ToDisplayObject(l, 2);
             if (other && other->disposed())
                 l.error(luadisplay::DisposedMessage);
             return PushBounds(l, self.getLocalBounds(other.get()));
         })},
        {"setVisible", Fn([](LuaState& l) {
             Self(l).setVisible(l.toBoolean(2));
             return 0;
         })},
        {"getVisible", Fn([](LuaState& l) {
             l.pushBoolean(Self(l).visible());
             return 1;
         })},
        {"setName", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             self.setName(TextArg(l, 2));
             return 0;
         })},
        {"setScale", Fn([](LuaState& l) {
             Transform2D& t = Self(l).transform();
             // Two numbers set the axes apart, one number sets both. The count of 3 includes self.
             if (l.getTop() >= 3) {
                 t.setScaleX(l.toNumber(2));
                 t.setScaleY(l.toNumber(3));
             } else {
                 t.setUniformScale(l.toNumber(2));
             }
             return 0;
         })},
        {"getScale", Fn([](LuaState& l) {
             Transform2D& t = Self(l).transform();
             l.pushNumber(t.scaleX());
             l.pushNumber(t.scaleY());
             return 2;
         })},
        {"setAlpha", Fn([](LuaState& l) {
             Self(l).setAlpha(l.toNumber(2));
             return 0;
         })},
        {"setBlend", Fn([](LuaState& l) {
             Self(l).setBlend(l.toNumber(2));
             return 0;
         })},
        {"setColor", Fn(SetColor)},
        {"setRotation", Fn([](LuaState& l) {
             // Lua gives degrees and the transform takes radians: 90 becomes pi / 2.
             Self(l).transform().setRotation(l.toNumber(2) * std::numbers::pi / 180);
             return 0;
         })},
        {"setHitEnabled", Fn([](LuaState& l) {
             Self(l).setHitEnabled(l.toBoolean(2));
             return 0;
         })},
        // Only keyboard-listening nodes hear "keyboard" events.
        {"setKeyboardListener", Fn([](LuaState& l) {
             Self(l).setKeyboardListener(l.toBoolean(2));
             return 0;
         })},
        {"setHitChildren", Fn([](LuaState& l) {
             Self(l).setHitChildren(l.toBoolean(2));
             return 0;
         })},
        {"setX", Fn([](LuaState& l) {
             Self(l).transform().setX(l.toNumber(2));
             return 0;
         })},
        {"setY", Fn([](LuaState& l) {
             Self(l).transform().setY(l.toNumber(2));
             return 0;
         })},
        {"getX", Fn([](LuaState& l) {
             l.pushNumber(Self(l).transform().x());
             return 1;
         })},
        {"getY", Fn([](LuaState& l) {
             l.pushNumber(Self(l).transform().y());
             return 1;
         })},
        {"setPosition", Fn([](LuaState& l) {
             Self(l).transform().setPosition(l.toNumber(2), l.toNumber(3));
             return 0;
         })},
        {"getPosition", Fn([](LuaState& l) {
             Transform2D& t = Self(l).transform();
             l.pushNumber(t.x());
             l.pushNumber(t.y());
             return 2;
         })},
        {"getDisplayObject", Fn([](LuaState& l) {
             // Called just to check self. The handle then returns itself, so scripts can call
             // getDisplayObject on a node as they would on a Lua object that wraps one.
             Self(l);
             l.pushValue(1);
             return 1;
         })},
        {"getTransformRelativeTo", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             DisplayObjectRef other;
             if (!l.isNil(2))
                 other = LuaDisplayTypes::ToDisplayObject(l, 2);
             if (!other)
                 l.error("expected displayobject argument");
             if (other->disposed())
                 l.error(luadisplay::DisposedMessage);
             // Filled by the call below. The results are the offset and the two scales, without a
             // rotation.
             Transform2D out;
             self.getTransformRelativeTo(other.get(), out);
             l.pushNumber(out.tx);
             l.pushNumber(out.ty);
             l.pushNumber(out.scaleX());
             l.pushNumber(out.scaleY());
             return 4;
         })},
        {"removeFromParent", Fn([](LuaState& l) {
             Self(l).removeFromParent();
             // Returns self, so the call can be chained, for example into another parent's
             // appendChild.
             l.pushValue(1);
             return 1;
         })},
        {"getParent", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, Self(l).parent());
             return 1;
         })},
        {"dispose", Fn([](LuaState& l) {
             DisplayObject& self = Self(l);
             // The container keeps drawing its scene, whose transform goes with a dispose.
             if (dynamic_cast<Scene*>(&self))
                 l.error("the application's scene cannot be disposed");
             self.dispose();
             return 0;
         })},
    };
}

}  // namespace kestrel
