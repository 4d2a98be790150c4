/*
 * Runs short Lua scripts against the display and input modules and checks what they did, either on
 * the C++ objects behind the Lua handles or by reading values back through Lua. State passes
 * between the two sides through Lua globals: a script stores an object under a name, and the test
 * fetches it with node() or pushes its own object and names it. Events go the other way: HeldEvent
 * builds and dispatches them in C++, so that listeners added in Lua run. Many tests turn on
 * lifetime, and check what a handle, listener or event does once its object has been disposed,
 * released or collected.
 */
#include "shell/display/LuaDisplayModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "app/Device.h"
#include "display/events/EventDispatcher.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/particles/ParticleSystem.h"
#include "display/particles/emitter/PointEmitter.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/shape/RoundRect.h"
#include "display/tree/ProxyDisplayObject.h"
#include "display/tree/UIElement.h"
#include "shell/display/DisplayLuaTestSupport.h"
#include "shell/display/LuaInputModule.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using displaytest::DisplayLuaTest;

// An event held for the test's duration, dispatched from a root.
struct HeldEvent {
    // The reference is taken before anything else, so the event stays out of the pool for as long
    // as this holder keeps it. The touch id is fixed at 3, which is the number the listener tests
    // expect from getTouchID. The coordinates are those of the space the dispatch root lives in.
    HeldEvent(std::string_view type, DisplayObject* target, double x = 0, double y = 0)
        : event(UIEvent::Make(type, true)) {
        event->addRef();
        event->prepareDispatch(target, x, y, 3);
    }
    ~HeldEvent() { release(); }
    // Can be called repeatedly on one holder, which the listener tests use to count calls. It
    // dereferences event, so it must not follow release().
    void dispatch(DisplayObject* root) {
        EventDispatcherPtr dispatcher(EventDispatcher::Take());
        dispatcher->dispatch(*event, root);
    }
    // Swapping in null first makes this idempotent: a test may release early and the destructor
    // then finds nothing left to drop, so the reference is given back exactly once.
    void release() {
        if (UIEvent* e = std::exchange(event, nullptr))
            e->removeRef();
    }
    UIEvent* event;
};

// A minimal definition: one particle at most and a point emitter at the origin. The tests tell
// systems apart by name, so only the name varies.
std::shared_ptr<ParticleSystem> Definition(const std::string& name) {
    auto d = std::make_shared<ParticleSystem>();
    d->name = name;
    d->maxParticles = 1;
    d->lifeTime = 1;
    d->emitter = std::make_unique<PointEmitter>(0, 0, 0, false);
    return d;
}

class LuaDisplayModuleTest : public DisplayLuaTest {
protected:
    // The global "effect": a particle effect with the systems "smoke" and "sparks".
    DisplayRef<ParticleEffectObject> pushEffect() {
        // The returned reference keeps the effect alive independently of the Lua global, so a test
        // can inspect it from C++ after scripts have run. The order of adding matters: "smoke" is
        // at index 0 and "sparks" at index 1 of getSystems().
        auto effect = DisplayObject::Make<ParticleEffectObject>();
        effect->addParticleSystem(Definition("smoke")->createInstance());
        effect->addParticleSystem(Definition("sparks")->createInstance());
        LuaDisplayTypes::Push(lua(), effect.get());
        lua().setGlobal("effect");
        return effect;
    }
};

TEST_F(LuaDisplayModuleTest, EveryErrorTextIsExact) {
    // The event must stay held while the cases run. Were it released, the event rows would raise
    // the released-event error instead of the texts listed here.
    HeldEvent held("touch_begin", &scene());
    LuaDisplayTypes::PushEvent(lua(), held.event);
    lua().setGlobal("event");
    // Restyling is irrelevant to the error texts, so the callback does nothing.
    auto element = std::make_shared<UIElement>(&scene(), [](UIElement&, DisplayObject&) {});
    LuaDisplayTypes::PushUIElement(lua(), element);
    lua().setGlobal("element");
    DisplayRef<ParticleEffectObject> effect = pushEffect();
    run("sprite = display.CreateSprite() "
        "text = display.CreateText(display.CreateTextStyle({}), 50, 20, 'a') "
        "shape = display.CreateRoundRect(0, 2) system = effect:getSystem('smoke')");
    // Builds the text raised when the first argument is not of the expected type, as happens when
    // a method is called with a dot and the object is left out.
    auto self = [](const char* type) {
        return std::string("expected self to be ") + type +
               " (method call with '.' instead of ':'?)";
    };
    // Each row runs against the same globals, so no row may dispose or replace them. The argument
    // counts in the setColor texts include self: sprite:setColor(1, 2) passes the sprite and two
    // numbers, hence "3 arg provided", and sprite:setColor() still passes one. The rows that take
    // a method from one object and hand it another, such as text.setText(sprite, 'a'), show that a
    // display object of the wrong kind is refused as well as nil.
    const struct {
        const char* statements;
        std::string error;
    } cases[] = {
        {"sprite.setX(nil, 1)", self("DisplayObject")},
        {"sprite.getX(display.CreateTextStyle({}))", self("DisplayObject")},
        {"text.setText(sprite, 'a')", self("Text")},
        {"shape.setFillColor(sprite, 1)", self("BaseShape")},
        {"element.is(nil, 'hover')", self("UIElement")},
        {"event.getTouchID(sprite)", self("UIEvent")},
        {"gettypetable('kestrel::Transform2D').getTX(sprite)", self("Transform2D")},
        {"system.setColor(nil, 1)", self("ParticleSystemInstance")},
        {"effect.killSpawner(sprite)", self("ParticleEffectObject")},
        {"sprite:appendChild(nil)", "expected parameter of type DisplayObject"},
        {"sprite:prependChild(nil)", "expected parameter of type DisplayObject"},
        {"sprite:getTransformRelativeTo()", "expected displayobject argument"},
        {"event:getPosition()", "expected target"},
        {"event:getKeyCode()", "expected a keyboard event but got 'touch_begin'"},
        {"event:isKeyDown()", "expected a keyboard event but got 'touch_begin'"},
        {"event:isCtrlDown()", "expected a keyboard event but got 'touch_begin'"},
        {"event:isShiftDown()", "expected a keyboard event but got 'touch_begin'"},
        {"text:setVerticalAlign('middle')", "invalid vertical align"},
        {"display.CreateTextStyle({valign = 'middle'})", "invalid vertical align"},
        {"sprite:setColor(1, 2)", "invalid setColor call - 3 arg provided"},
        {"sprite:setColor()", "invalid setColor call - 1 arg provided"},
        {"sprite:setColor(1, 2, 3, 4, 5)", "invalid setColor call - 6 arg provided"},
        {"shape:setFillColor()",
         "expected either color code, (color code, alpha), (r,g,b), or (r,g,b,a)"},
        {"shape:setFillColor(1, 2, 3, 4, 5)",
         "expected either color code, (color code, alpha), (r,g,b), or (r,g,b,a)"},
        {"display.CreateTextStyle({shadow = 1})", "invalid text style property 'shadow'"},
        {"display.CreateTextFormat({underline = true})",
         "invalid text format property 'underline'"},
        {"display.CreateText(sprite, 1, 1)",
         "expected value of type kestrel::TextStyle but got kestrel::DisplayObject"},
        {"display.CreateText(nil, 1, 1)", "CreateText expects a TextStyle at argument 1"},
        {"display.CreateTextStyle()", "CreateTextStyle expects a table of text style properties"},
        {"display.CreateTextStyle({format = sprite})",
         "expected value of type kestrel::platform::TextFormat but got kestrel::DisplayObject"},
        {"sprite:addListener('touch_begin', 5)", "expected a listener function at argument 2"},
        {"sprite:addDestructor('x')", "expected a destructor function at argument 1"},
        {"text:edit()", "expected an edit function at argument 1"},
        {"display.GetScene():dispose()", "the application's scene cannot be disposed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.statements), c.error) << c.statements;
}

// A colour code given to a display object carries no alpha of its own here; the object's current
// alpha is kept. Three separate components leave alpha alone too, and a fourth one sets it.
TEST_F(LuaDisplayModuleTest, SetColorCombinesTheCodeWithTheCurrentAlpha) {
    run("a = display.CreateSprite() a:setColor(0x336699) "
        "b = display.CreateSprite() b:setAlpha(0.5) b:setColor(0x336699) "
        "c = display.CreateSprite() c:setColor(0.25, 0.5, 0.75) "
        "d = display.CreateSprite() d:setColor(0.25, 0.5, 0.75, 0.125)");
    DisplayObject* a = node("a");
    EXPECT_EQ(a->alpha(), 1);
    EXPECT_EQ(a->red(), 0x33 / 255.0);
    EXPECT_EQ(a->green(), 0x66 / 255.0);
    EXPECT_EQ(a->blue(), 0x99 / 255.0);
    // The kept alpha passes through a byte when it is joined to the code: 0.5 * 255 is 127.5, cut
    // to 127, so it comes back as 127/255 and not as 0.5. The component form used for d has no
    // such rounding.
    EXPECT_EQ(node("b")->alpha(), 127 / 255.0);
    EXPECT_EQ(node("b")->red(), 0x33 / 255.0);
    DisplayObject* c = node("c");
    EXPECT_EQ(c->red(), 0.25);
    EXPECT_EQ(c->green(), 0.5);
    EXPECT_EQ(c->blue(), 0.75);
    EXPECT_EQ(c->alpha(), 1);
    EXPECT_EQ(node("d")->alpha(), 0.125);
}

// The forms are a code, a code with alpha, three components, and four components. The steps build
// on one another, so each expectation depends on the fill left by the step before.
TEST_F(LuaDisplayModuleTest, ShapesTakeTheirFillInFourForms) {
    run("r = display.CreateRoundRect(0x336699, 7.6)");
    auto* shape = dynamic_cast<RoundRect*>(node("r"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->fillColor(), 0x336699u);
    EXPECT_EQ(shape->radius(), 7.6);
    // A new round rect measures 10 by 10 until setSize is called; the constructor arguments are
    // only the fill and the radius, and the radius keeps its fraction.
    EXPECT_EQ(shape->width(), 10);
    EXPECT_EQ(shape->height(), 10);
    run("r:setFillColor(0xFF0000, 0.5)");
    EXPECT_EQ(shape->fillRed(), 1);
    EXPECT_EQ(shape->fillGreen(), 0);
    EXPECT_EQ(shape->fillBlue(), 0);
    EXPECT_EQ(shape->fillAlpha(), 0.5);
    // Three components replace the colour but not the alpha, so the 0.5 from the previous call
    // must still be there.
    run("r:setFillColor(0.25, 0.5, 0.75)");
    EXPECT_EQ(shape->fillBlue(), 0.75);
    EXPECT_EQ(shape->fillAlpha(), 0.5);
    run("r:setFillColor(0.25, 0.5, 0.75, 0.2) r:setSize(30, 40)");
    EXPECT_EQ(shape->fillAlpha(), 0.2);
    EXPECT_EQ(shape->width(), 30);
    EXPECT_EQ(shape->height(), 40);
    // fillColor() gives the colour without the alpha, so it still equals the code after
    // setFillAlpha has made the fill translucent.
    run("r:setFillColor(0x102030) r:setFillAlpha(0.9)");
    EXPECT_EQ(shape->fillColor(), 0x102030u);
    EXPECT_EQ(shape->fillAlpha(), 0.9);
}

TEST_F(LuaDisplayModuleTest, TransformsAndFlagsReachTheNode) {
    // Several values change on their way to the node: setRotation takes degrees and the transform
    // holds radians, so 90 becomes pi / 2; setScale with one number applies it to both axes; and
    // setAlpha clamps, so 7 ends as 1.
    run("s = display.CreateSprite() s:setRotation(90) s:setPosition(3, 4) s:setScale(2) "
        "s:setName('thing') s:setVisible(false) s:setHitEnabled(false) s:setHitChildren(false) "
        "s:setBlend(0) s:setUpdateRate(0.5) s:setAlpha(7)");
    DisplayObject* s = node("s");
    EXPECT_EQ(s->transform().rotation(), std::numbers::pi / 2);
    EXPECT_EQ(s->name(), "thing");
    EXPECT_FALSE(s->visible());
    EXPECT_FALSE(s->hitEnabled());
    EXPECT_FALSE(s->hitChildren());
    EXPECT_EQ(s->blend(), 0);
    EXPECT_EQ(s->updateRate(), 0.5);
    EXPECT_EQ(s->alpha(), 1);
    EXPECT_EQ(
        eval("local x, y = s:getPosition() local a, b = s:getScale() "
             "return x .. ',' .. y .. ',' .. a .. ',' .. b .. ',' .. tostring(s:getVisible())"),
        Value("3,4,2,2,false"));
    // Two numbers scale the axes separately, setX and setY each leave the other coordinate alone,
    // and a nil name clears the name to an empty string.
    run("s:setScale(2, 5) s:setX(-1) s:setY(-2) s:setName(nil)");
    EXPECT_EQ(eval("local a, b = s:getScale() return a .. ',' .. b .. ',' .. s:getX() .. ',' .. "
                   "s:getY()"),
              Value("2,5,-1,-2"));
    EXPECT_EQ(s->name(), "");
}

TEST_F(LuaDisplayModuleTest, TheTreeFunctions) {
    // Prepending b after a was appended gives the order b, a, which is why b is the first child
    // below.
    run("p = display.CreateSprite() a = display.CreateSprite() a:setName('a') "
        "b = display.CreateSprite() b:setName('b') p:appendChild(a) p:prependChild(b) "
        "display.GetScene():appendChild(p)");
    // A missing child, a missing scene and a missing parent all come back as nil. The comparisons
    // with == also require that the same object fetched twice compares equal in Lua, since
    // getParent or findChild hands the object over anew.
    EXPECT_EQ(eval("return p:getFirstChild() == b and p:findChild('a') == a and "
                   "p:findChild('c') == nil and a:getParent() == p and "
                   "a:getScene() == display.GetScene() and display.CreateSprite():getScene() == "
                   "nil and display.GetScene():getParent() == nil"),
              Value(true));
    EXPECT_EQ(node("p")->parent(), &scene());
    // removeFromParent gives the object back, so calls chain.
    run("b:removeFromParent():setX(3)");
    EXPECT_EQ(eval("return b:getParent() == nil and b:getX() == 3 and p:getFirstChild() == a"),
              Value(true));
}

TEST_F(LuaDisplayModuleTest, BoundsInThreeSpacesAndTheRelativeTransform) {
    // The numbers are chosen so that each space gives a different answer: r is 4 by 4 and sits at
    // x = 5 inside p, while p sits at x = 10 and doubles its contents.
    run("p = display.CreateSprite() p:setX(10) p:setScale(2) "
        "r = display.CreateInvisibleRect(4, 4) r:setX(5) p:appendChild(r)");
    // Passing nothing and passing nil mean different things. Without an argument the bounds are in
    // r's own space; with p they shift by r's position to 5..9; with nil they are taken through
    // all the parents, so the left edge is 10 + 5 * 2 = 20 and the right edge 10 + 9 * 2 = 28.
    EXPECT_EQ(eval("return table.concat({r:getBounds()}, ',')"), Value("0,0,4,4"));
    EXPECT_EQ(eval("return table.concat({r:getBounds(p)}, ',')"), Value("5,0,9,4"));
    EXPECT_EQ(eval("return table.concat({r:getBounds(nil)}, ',')"), Value("20,0,28,8"));
    EXPECT_EQ(eval("return table.concat({r:getTransformRelativeTo(p)}, ',')"), Value("5,0,1,1"));
    // The result is x, y and the two scales. o is in no common tree with r, and the answer still
    // follows from both outer transforms: 20 - 1 = 19, at scale 2.
    EXPECT_EQ(eval("local o = display.CreateSprite() o:setX(1) "
                   "return table.concat({r:getTransformRelativeTo(o)}, ',')"),
              Value("19,0,2,2"));
}

TEST_F(LuaDisplayModuleTest, DestructorsRunOnceWithTheObjectAndErrorsAreLogged) {
    // The capture has to exist before the script runs, because the error is logged during
    // s:dispose().
    testing_support::LogCapture log;
    // One destructor records whether it was given the object itself, the other raises. One
    // recorded call and one logged error together show that both ran, that neither ran twice, and
    // that the error did not escape from dispose().
    run("calls = {} s = display.CreateSprite() "
        "s:addDestructor(function(o) calls[#calls + 1] = (o == s) end) "
        "s:addDestructor(function() error('boom') end) s:dispose()");
    EXPECT_EQ(eval("return #calls .. tostring(calls[1])"), Value("1true"));
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(log.at("error")[0].text.find("Lua error in display object destructor:"),
              std::string::npos);
    EXPECT_NE(log.at("error")[0].text.find("boom"), std::string::npos);
}

TEST_F(LuaDisplayModuleTest, ListenersReceiveTheEventAndItsPositions) {
    // The listener on p passes true as its third argument and so runs in the capture phase, on the
    // way down to r. That is why its entry comes first although it was added last.
    run("p = display.CreateSprite() p:setPosition(10, 20) r = display.CreateInvisibleRect(9, 9) "
        "r:setX(5) p:appendChild(r) display.GetScene():appendChild(p) seen = {} "
        "r:addListener('touch_begin', function(e) "
        "  local x, y = e:getPosition(r) "
        "  seen[#seen + 1] = table.concat({e:getTouchID(), tostring(e:getTarget() == r), "
        "    tostring(e:getCurrentTarget() == r), x, y}, ',') end) "
        "p:addListener('touch_begin', function(e) seen[#seen + 1] = 'capture ' .. "
        "  tostring(e:getCurrentTarget() == p) end, true)");
    // The event is made after the script because its target must already exist. Its position (16,
    // 22) is in scene coordinates: taking off p's (10, 20) and r's x of 5 leaves the (1, 2) that
    // getPosition(r) returns.
    HeldEvent held("touch_begin", node("r"), 16, 22);
    held.dispatch(&scene());
    EXPECT_EQ(eval("return table.concat(seen, ';')"), Value("capture true;3,true,true,1,2"));
}

TEST_F(LuaDisplayModuleTest, AListenerErrorIsLoggedAndTheDispatchGoesOn) {
    testing_support::LogCapture log;
    // The failing listener is added first, so the counter reaching 1 shows that its error did not
    // cut off the listener behind it.
    run("s = display.CreateSprite() n = 0 "
        "s:addListener('touch_end', function() error('first') end) "
        "s:addListener('touch_end', function() n = n + 1 end)");
    HeldEvent held("touch_end", node("s"));
    held.dispatch(node("s"));
    EXPECT_EQ(eval("return n"), Value(1));
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(log.at("error")[0].text.find("Lua error in invoke lua reference:"),
              std::string::npos);
}

TEST_F(LuaDisplayModuleTest, OneFunctionOnTwoEventTypesIsRemovedFromOneOnly) {
    // Listeners are kept per event type: the same function is added for two types, and removing it
    // for one must leave the other in place.
    run("s = display.CreateSprite() calls = {} "
        "function f(e) calls[#calls + 1] = 'f' end "
        "s:addListener('touch_begin', f) s:addListener('touch_end', f) "
        "s:removeListener('touch_begin', f)");
    HeldEvent begin("touch_begin", node("s"));
    // Nothing may be recorded by this dispatch. The two entries expected below come from the two
    // dispatches of the end event.
    begin.dispatch(node("s"));
    HeldEvent end("touch_end", node("s"));
    end.dispatch(node("s"));
    end.dispatch(node("s"));
    EXPECT_EQ(eval("return table.concat(calls, ',')"), Value("f,f"));
    // Adding it again for one type keeps one entry; removing what was never added does nothing.
    run("s:addListener('touch_end', f) s:removeListener('touch_move', f) "
        "s:removeListener('touch_end', function() end) display.CreateSprite():removeListener('x', "
        "f)");
    // Had the repeated addListener made a second entry, this dispatch would bring the count to 4
    // instead of 3. The ignored removals cover a type f was never added for, a different function,
    // and an object without listeners.
    end.dispatch(node("s"));
    EXPECT_EQ(eval("return #calls"), Value(3));
    // A single removal is enough, which again shows there was just one entry; the count stays at
    // 3.
    run("s:removeListener('touch_end', f)");
    end.dispatch(node("s"));
    EXPECT_EQ(eval("return #calls"), Value(3));
}

TEST_F(LuaDisplayModuleTest, DisposingAnObjectReleasesItsListeners) {
    // The weak table shows whether the function is still referenced without keeping it alive
    // itself. Once the script ends, the listener entries are all that holds f.
    run("s = display.CreateSprite() weak = setmetatable({}, {__mode = 'v'}) n = 0 "
        "local f = function() n = n + 1 end weak[1] = f s:addListener('touch_begin', f) "
        "s:addListener('touch_end', f)");
    // Keeps the C++ object addressable after s:dispose(), so that an event can still be dispatched
    // to it at the end.
    DisplayObjectRef keep(node("s"));
    // Objects are counted, not listeners: two listeners on one sprite give 1.
    EXPECT_EQ(module().observedCount(), 1u);
    run("collectgarbage() collectgarbage()");
    EXPECT_EQ(eval("return weak[1] ~= nil"), Value(true));
    // The global s still refers to the disposed object here, so it is the disposal, and not the
    // collection of the handle, that lets the function go.
    run("s:dispose() collectgarbage() collectgarbage()");
    EXPECT_EQ(module().observedCount(), 0u);
    EXPECT_EQ(eval("return weak[1] == nil"), Value(true));
    HeldEvent held("touch_begin", keep.get());
    // Dispatching to the disposed object is harmless and reaches no listener, so n stays 0.
    held.dispatch(keep.get());
    EXPECT_EQ(eval("return n"), Value(0));
}

TEST_F(LuaDisplayModuleTest, AnObjectFreedWithoutDisposeReleasesItsListenersToo) {
    // Both locals go out of reach at the end of the block, leaving the sprite with no owner but
    // the collector. dispose() is never called.
    run("weak = setmetatable({}, {__mode = 'v'}) "
        "do local s = display.CreateSprite() local f = function() end weak[1] = f "
        "s:addListener('touch_begin', f) end");
    EXPECT_EQ(module().observedCount(), 1u);
    run("collectgarbage() collectgarbage()");
    EXPECT_EQ(module().observedCount(), 0u);
    // The function can only be collected once the sprite's finalizer has dropped its listener
    // reference, so another collection follows before the weak entry is checked.
    run("collectgarbage() collectgarbage()");
    EXPECT_EQ(eval("return weak[1] == nil"), Value(true));
}

TEST_F(LuaDisplayModuleTest, AnEventKeptPastItsReleaseRaises) {
    // The listener saves the handle in a global, so the test can use it after the listener has
    // returned.
    run("s = display.CreateSprite() s:addListener('touch_begin', function(e) kept = e "
        "during = e:getTouchID() end)");
    HeldEvent held("touch_begin", node("s"));
    held.dispatch(node("s"));
    EXPECT_EQ(eval("return during"), Value(3));
    EXPECT_EQ(eval("return kept:getTouchID()"), Value(3));  // still held by its sender
    held.release();
    // The pool hands the same event out again: the kept handle still refuses.
    UIEvent* reused = UIEvent::Make("touch_end", true);
    // The recycled event is live at this point, so a handle that checked only the address would
    // work again and report another event's data. Each accessor has to notice that its own use of
    // the event is over.
    reused->addRef();
    for (const char* call : {"kept:getTouchID()", "kept:getTarget()", "kept:getCurrentTarget()",
                             "kept:getPosition(s)"})
        EXPECT_EQ(errorOf(call),
                  "attempt to use a released UIEvent (an event is valid only "
                  "during its listener's call)")
            << call;
    reused->removeRef();
}

TEST_F(LuaDisplayModuleTest, ParticleSystemsByNameAndAKeptSystemAfterItsEffectIsGone) {
    DisplayRef<ParticleEffectObject> effect = pushEffect();
    // An unknown name yields no value at all rather than nil: select('#') counts 0 results.
    EXPECT_EQ(eval("return select('#', effect:getSystem('fire'))"), Value(0));
    run("sparks = effect:getSystem('sparks') sparks:setColor(0xFF8800)");
    ParticleSystemInstance* sparks = effect->getSystems()[1];
    // Unlike setColor on a display object, a system takes its alpha from the top byte of the code.
    // 0xFF8800 has zero there, so alpha becomes 0; a fully opaque white would be 0xFFFFFFFF.
    EXPECT_EQ(sparks->alpha, 0);
    EXPECT_EQ(sparks->red, 1);
    EXPECT_EQ(sparks->green, 0x88 / 255.0);
    EXPECT_EQ(sparks->blue, 0);
    run("effect:killSpawner()");
    EXPECT_TRUE(sparks->dead());
    // The C++ reference still holds the effect, so it is the disposal that releases its systems.
    // The raw pointer sparks must not be read from here on.
    run("effect:dispose()");
    EXPECT_EQ(errorOf("sparks:setColor(0xFFFFFFFF)"),
              "attempt to use a released ParticleSystemInstance");
    // Another effect takes the pooled instance again: still refused.
    auto other = DisplayObject::Make<ParticleEffectObject>();
    other->addParticleSystem(Definition("other")->createInstance());
    EXPECT_EQ(errorOf("sparks:setColor(0xFFFFFFFF)"),
              "attempt to use a released ParticleSystemInstance");
}

TEST_F(LuaDisplayModuleTest, EveryMethodOfADisposedObjectRaises) {
    // One object of each kind is disposed, and other stays alive so that a disposed object can
    // also be passed as an argument.
    run("s = display.CreateSprite() other = display.CreateSprite() s:dispose() "
        "t = display.CreateText(display.CreateTextStyle({}), 5, 5, 'x') t:dispose() "
        "r = display.CreateRoundRect(0, 1) r:dispose()");
    // The rows cover the disposed object as self and as argument, getters as well as setters, and
    // a second dispose(), which raises instead of being ignored.
    const char* calls[] = {"s:getX()",
                           "s:setX(1)",
                           "s:getScale()",
                           "s:appendChild(other)",
                           "other:appendChild(s)",
                           "s:getBounds()",
                           "other:getBounds(s)",
                           "s:addListener('touch_begin', print)",
                           "s:dispose()",
                           "s:getDisplayObject()",
                           "other:getTransformRelativeTo(s)",
                           "t:setText('y')",
                           "t:getTextBounds()",
                           "r:setFillColor(1)"};
    // Two texts are accepted because attaching a disposed object may be refused by the tree
    // itself, with its own wording.
    for (const char* call : calls) {
        const std::string error = errorOf(call);
        EXPECT_TRUE(error == "attempt to use a disposed DisplayObject" ||
                    error == "Error: attach of a disposed DisplayObject")
            << call << ": " << error;
    }
}

TEST_F(LuaDisplayModuleTest, UIElementsAndTransforms) {
    int restyled = 0;
    auto element =
        std::make_shared<UIElement>(&scene(), [&](UIElement&, DisplayObject&) { ++restyled; });
    LuaDisplayTypes::PushUIElement(lua(), element);
    lua().setGlobal("element");
    // Three state changes, while the restyle count expected below is 4: one more than the script
    // itself causes. The calls to is() only read.
    run("element:set('hover') element:set('selected') element:unset('selected')");
    EXPECT_TRUE(element->hasState("hover"));
    EXPECT_FALSE(element->hasState("selected"));
    EXPECT_EQ(eval("return tostring(element:is('hover')) .. tostring(element:is('active'))"),
              Value("truefalse"));
    EXPECT_EQ(restyled, 4);

    run("s = display.CreateSprite() s:setPosition(7, 8)");
    // The pushed transform stays tied to its node: it reads the node's current position, and once
    // the node is disposed it raises the DisplayObject error instead of returning old numbers.
    LuaDisplayTypes::PushTransform(lua(), node("s"));
    lua().setGlobal("transform");
    EXPECT_EQ(eval("return transform:getTX() .. ',' .. transform:getTY()"), Value("7,8"));
    run("s:dispose()");
    EXPECT_EQ(errorOf("transform:getTX()"), "attempt to use a disposed DisplayObject");
}

TEST_F(LuaDisplayModuleTest, ProxiesAndImageSpritesAreMade) {
    // The image sprite's bounds come from the width and height passed to it, 30 by 20.
    run("target = display.CreateSprite() proxy = display.CreateProxy(target) "
        "image = display.CreateImageSprite('/images/none.png', 30, 20)");
    auto* proxy = dynamic_cast<ProxyDisplayObject*>(node("proxy"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->target(), node("target"));
    EXPECT_EQ(eval("return table.concat({image:getBounds()}, ',')"), Value("0,0,30,20"));
}

TEST_F(LuaDisplayModuleTest, AReloadDisposesTheSceneTreeAndTheNewContextRegistersAgain) {
    run("weak = setmetatable({}, {__mode = 'v'}) s = display.CreateSprite() "
        "display.GetScene():appendChild(s) local f = function() end weak[1] = f "
        "s:addListener('touch_begin', f) gone = false s:addDestructor(function() gone = true end)");
    // Without this reference the sprite could be freed with the Lua context, and disposed() could
    // not be asked afterwards.
    DisplayObjectRef kept(node("s"));
    // Closing the context disposes what the script put in the scene and empties it, while the
    // scene itself stays in use.
    context.reset();
    EXPECT_TRUE(kept->disposed());
    EXPECT_EQ(scene().firstChild(), nullptr);
    context.reload();
    // The reloaded context has none of the old globals, so display must be required again before
    // use. The final count of 0 shows that no listener entry survived from the old context.
    EXPECT_EQ(eval("display = require('core.display') local s = display.CreateSprite() "
                   "display.GetScene():appendChild(s) return class(s) .. tostring(s:getScene() == "
                   "display.GetScene())"),
              Value("kestrel::DisplayObjecttrue"));
    EXPECT_EQ(module().observedCount(), 0u);
}

// A key routed as the scene routes the stage's keys reaches the listeners of keyboard-listening
// objects only, with its code, its direction and the modifiers (Ctrl, Control and Command all
// count as Ctrl).
TEST_F(LuaDisplayModuleTest, KeysReachKeyboardListeningObjectsWithCodeDirectionAndModifiers) {
    // Both sprites get the same listener, which puts its sprite's name first. "deaf" never turns
    // keyboard listening on, so any line with that name would break the comparison.
    run("heard = {} local scene = display.GetScene() "
        "local function listen(name) local s = display.CreateSprite() scene:appendChild(s) "
        "s:addListener('keyboard', function(e) heard[#heard + 1] = name .. ' ' .. "
        "e:getKeyCode() .. ' ' .. tostring(e:isKeyDown()) .. ' ' .. tostring(e:isCtrlDown()) .. "
        "' ' .. tostring(e:isShiftDown()) end) return s end "
        "on = listen('on') on:setKeyboardListener(true) listen('deaf')");
    ControllerSceneInput keys(&scene());
    // After the key code and the down flag come five modifier flags. Each of the first three makes
    // isCtrlDown true, the fourth is Shift, and the fifth shows up as neither, as the last row
    // proves. Letters use their character code, so 'S' reads as 83.
    const struct {
        platform::KeyEvent key;
        const char* heard;
    } cases[] = {
        {{'S', true, true, false, false, false, false}, "on 83 true true false"},
        {{'S', false, true, false, false, false, false}, "on 83 false true false"},
        {{'O', true, false, true, false, false, false}, "on 79 true true false"},
        {{'O', true, false, false, true, true, false}, "on 79 true true true"},
        {{platform::keys::Enter, true, false, false, false, true, true}, "on 13 true false true"},
        {{'A', true, false, false, false, false, true}, "on 65 true false false"},
    };
    for (const auto& c : cases) {
        // Cleared for each key, so the joined text also reveals a listener that ran twice.
        run("heard = {}");
        keys.dispatchKey(scene(), c.key);
        EXPECT_EQ(eval("return table.concat(heard, ', ')"), Value(c.heard)) << c.heard;
    }
    // The listener is still attached; switching the flag off is enough to stop the keys.
    run("heard = {} on:setKeyboardListener(false)");
    keys.dispatchKey(scene(), {'S', true, true, false, false, false, false});
    EXPECT_EQ(eval("return table.concat(heard, ', ')"), Value(""));
}

TEST_F(LuaDisplayModuleTest, ShiftDownIsReadFromTheGlobalKeyState) {
    // The key state is one instance for the whole process, so the test first asserts that Shift is
    // up. The keyUp below also puts the state back for later tests.
    ASSERT_EQ(eval("input = require('core.input') return input.IsShiftDown()"), Value(false));
    GlobalKeyState::Instance().keyDown(16);
    EXPECT_EQ(eval("return input.IsShiftDown()"), Value(true));
    GlobalKeyState::Instance().keyUp(16);
    EXPECT_EQ(eval("return input.IsShiftDown()"), Value(false));
}

// The scripts play by themselves where no person's input can reach the stage.
TEST_F(LuaDisplayModuleTest, ARunIsHeadlessOnTheHeadlessHostsStageOnly) {
    EXPECT_EQ(eval("return require('core.input').IsHeadless()"), Value(true));
    // A context initialized without a stage answers false, so scripts do not start playing by
    // themselves there.
    displaytest::MemoryContext bare;
    bare.initialize(nullptr);
    EXPECT_EQ(luatest::Eval(*bare.mainLua(), "return require('core.input').IsHeadless()"),
              Value(false));
    bare.reset();
}

// A self-playing run ends itself: the request reaches the host's stage, whose loop stops; a
// context without a stage refuses it by name.
TEST_F(LuaDisplayModuleTest, ARequestToCloseReachesTheStageAndIsRefusedWithoutOne) {
    EXPECT_FALSE(host.stage().closeRequested());
    // Only the request is checked: the flag goes up on the stage, and the script call itself
    // returns normally.
    run("require('core.input').RequestClose()");
    EXPECT_TRUE(host.stage().closeRequested());
    displaytest::MemoryContext bare;
    bare.initialize(nullptr);
    // pcall turns the raised error into a returned value. If nothing were raised, e would be nil,
    // the guard below would yield an empty string, and the comparison would fail without reading a
    // non-string.
    const Value error = luatest::Eval(
        *bare.mainLua(), "local ok, e = pcall(require('core.input').RequestClose) return e");
    EXPECT_EQ(error.isString() ? error.asString() : "",
              "Error: core.input.RequestClose: there is no stage to close");
    bare.reset();
}

}  // namespace
}  // namespace kestrel
