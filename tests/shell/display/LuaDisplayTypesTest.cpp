/*
 * Checks how display objects pass between C++ and Lua: under which type name an object is pushed,
 * how long a handle keeps its node alive, and how a Lua value is turned back into a node. The
 * fixture tests run script text in one context, and objects left in Lua globals are read back on
 * the C++ side with node(). Expected failures are compared by message. The last test uses a bare
 * context instead, because it needs one where the display types were not registered.
 */
#include "shell/display/LuaDisplayTypes.h"

#include <gtest/gtest.h>

#include "display/tree/InvisibleRect.h"
#include "lua/LuaContext.h"
#include "shell/display/DisplayLuaTestSupport.h"

namespace kestrel {
namespace {

using displaytest::DisplayLuaTest;

TEST_F(DisplayLuaTest, EveryTypeIsRegisteredUnderItsQualifiedClassNameInOrder) {
    std::vector<std::string> names;
    // Names are gathered first and searched below, so further types in the context do not fail the
    // test.
    for (const LuaType* type : lua().getTypes())
        names.push_back(type->name);
    for (const char* name : {"kestrel::UIElement", "kestrel::UIEvent", "kestrel::Transform2D",
                             "kestrel::DisplayObject", "kestrel::Text", "kestrel::BaseShape",
                             "kestrel::ParticleSystemInstance", "kestrel::ParticleEffectObject",
                             "kestrel::TextStyle", "kestrel::platform::TextFormat"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The metatable refs grow with registration, so they show the order.
    int previous = 0;
    for (const char* name : {"kestrel::UIElement", "kestrel::UIEvent", "kestrel::Transform2D",
                             "kestrel::DisplayObject", "kestrel::Text", "kestrel::BaseShape",
                             "kestrel::ParticleSystemInstance", "kestrel::ParticleEffectObject",
                             "kestrel::TextStyle", "kestrel::platform::TextFormat"}) {
        const int ref = lua().getTypeRecord(name).metatableRef;
        // Strictly greater, so two names sharing one ref fail as well as two in the wrong order.
        // Starting from 0 also requires the first ref to be positive.
        EXPECT_GT(ref, previous) << name;
        previous = ref;
    }
}

// Sprites, invisible rects, proxies, image sprites and the scene all report DisplayObject here,
// while a round rect stops at the nearer BaseShape. Adding a type for one of these classes to the
// context changes the name expected in this table.
TEST_F(DisplayLuaTest, ObjectsArePushedAsTheirNearestRegisteredClass) {
    const struct {
        const char* make;
        const char* type;
    } cases[] = {
        {"display.CreateSprite()", "kestrel::DisplayObject"},
        {"display.CreateInvisibleRect(4, 5)", "kestrel::DisplayObject"},
        {"display.CreateRoundRect(0x336699, 4)", "kestrel::BaseShape"},
        {"display.CreateText(display.CreateTextStyle({}), 10, 10, 'a')", "kestrel::Text"},
        {"display.CreateProxy(display.CreateSprite())", "kestrel::DisplayObject"},
        {"display.CreateImageSprite('/none.png', 4, 4)", "kestrel::DisplayObject"},
        {"display.GetScene()", "kestrel::DisplayObject"},
        {"display.CreateTextStyle({})", "kestrel::TextStyle"},
        {"display.CreateTextFormat({})", "kestrel::platform::TextFormat"},
    };
    // The first case, for example, runs "return class(display.CreateSprite())".
    for (const auto& c : cases)
        EXPECT_EQ(eval(std::string("return class(") + c.make + ")"), Value(c.type)) << c.make;
    // A shape has the shape methods and the display object methods; a text the text ones.
    EXPECT_EQ(eval("local r = display.CreateRoundRect(0, 1) return type(r.setFillColor) .. "
                   "type(r.setX) .. type(r.setText)"),
              Value("functionfunctionnil"));
}

TEST_F(DisplayLuaTest, AHandleHoldsItsNodeAndOneNodeHasOneHandle) {
    run("a = display.CreateSprite() b = display.CreateSprite() a:appendChild(b)");
    DisplayObject* a = node("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->refs(), 1);          // the handle's
    EXPECT_EQ(node("b")->refs(), 2);  // the handle's and the parent's
    EXPECT_EQ(eval("return a:getFirstChild() == b and b:getParent() == a"), Value(true));
    // The two values are distinct in Lua, and == holds only because it compares what they stand
    // for. Scripts must therefore not use a handle as a table key to find a node, since table
    // lookup is raw too.
    EXPECT_EQ(eval("return rawequal(a:getFirstChild(), b)"), Value(false));

    // Lua lets go of the child: the parent keeps it.
    run("b = nil collectgarbage() collectgarbage()");
    // Setting b to nil merely makes its handle unreachable. The reference is given back when the
    // collector finalizes it, so the count falls from 2 to 1 after the collection, not at the
    // assignment.
    ASSERT_NE(a->firstChild(), nullptr);
    EXPECT_EQ(a->firstChild()->refs(), 1);
    EXPECT_EQ(eval("return class(a:getFirstChild())"), Value("kestrel::DisplayObject"));
}

TEST_F(DisplayLuaTest, PushingFromTheHostGivesTheScriptTheSameObject) {
    DisplayRef<InvisibleRect> rect = DisplayObject::Make<InvisibleRect>(3.0, 4.0);
    LuaDisplayTypes::Push(lua(), rect.get());
    lua().setGlobal("pushed");
    // One reference is rect's and one is held for the script, so the object stays alive until both
    // let go.
    EXPECT_EQ(rect->refs(), 2);
    LuaDisplayTypes::Push(lua(), rect.get());
    lua().setGlobal("again");
    EXPECT_EQ(eval("return pushed == again"), Value(true));
    EXPECT_EQ(node("again"), rect.get());
    // A null pointer becomes a plain nil, not a handle to nothing. It stays on the stack for the
    // check and is popped afterwards to leave the stack balanced.
    LuaDisplayTypes::Push(lua(), nullptr);
    EXPECT_TRUE(lua().isNil(-1));
    lua().pop();
}

TEST_F(DisplayLuaTest, ToDisplayObjectTakesHandlesAndWrappersWithGetDisplayObject) {
    run("parent = display.CreateSprite() child = display.CreateSprite() "
        "wrapper = {getDisplayObject = function(self) return child end} "
        "parent:appendChild(wrapper)");
    // The parent received the node the wrapper returned, not the wrapper table itself.
    EXPECT_EQ(node("parent")->firstChild(), node("child"));
    // A display object converts alike through its own getDisplayObject.
    EXPECT_EQ(eval("local s = display.CreateSprite() return s:getDisplayObject() == s"),
              Value(true));

    // A nil argument and a method that returns nil give the same message. A result of the wrong
    // type is named in the error, by its Lua type or its registered class.
    const struct {
        const char* value;
        const char* error;
    } cases[] = {
        {"{getDisplayObject = function() return nil end}",
         "expected parameter of type DisplayObject"},
        {"{getDisplayObject = function() return 7 end}",
         "expected value of type kestrel::DisplayObject but got number"},
        {"{getDisplayObject = function() return display.CreateTextStyle({}) end}",
         "expected value of type kestrel::DisplayObject but got kestrel::TextStyle"},
        {"nil", "expected parameter of type DisplayObject"},
    };
    // The global parent set above is still there, so each value is tried as an argument to the
    // same node.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(std::string("parent:appendChild(") + c.value + ")"), c.error) << c.value;
    // A value without the method fails as the interpreter says.
    EXPECT_NE(errorOf("parent:appendChild({})").find("attempt to call a nil value"),
              std::string::npos);
}

TEST_F(DisplayLuaTest, ADerivedClassListedByAnotherModuleGetsItsOwnType) {
    // This call takes no context, so it only ties the C++ class to a name and a base. The
    // metatable has to be registered in the context separately.
    LuaDisplayTypes::RegisterClass<InvisibleRect>("kestrel::InvisibleRect",
                                                  "kestrel::DisplayObject");
    // Listed but not registered in this context: pushed as its base.
    EXPECT_EQ(eval("return class(display.CreateInvisibleRect(1, 1))"),
              Value("kestrel::DisplayObject"));
    lua().registerTypeMetatable("kestrel::InvisibleRect",
                                Record{{"area", LuaFunction::Make([](LuaState& l) {
                                            // Self checks the class of the first argument before
                                            // the cast, so the lambda can use width and height
                                            // directly.
                                            auto& r = LuaDisplayTypes::Self<InvisibleRect>(
                                                l, "InvisibleRect");
                                            l.pushNumber(r.width() * r.height());
                                            return 1;
                                        })}},
                                "kestrel::DisplayObject");
    // The area is 3 * 4 = 12. setX and getX are not in the new type's record and are found through
    // its base, DisplayObject.
    EXPECT_EQ(eval("local r = display.CreateInvisibleRect(3, 4) r:setX(2) "
                   "return class(r) .. ' ' .. r:area() .. ' ' .. r:getX()"),
              Value("kestrel::InvisibleRect 12 2"));
    // The sprite is a valid display object but not an InvisibleRect, so the message about '.' and
    // ':' also appears when self is simply of the wrong class.
    EXPECT_EQ(errorOf("gettypetable('kestrel::InvisibleRect').area(display.CreateSprite())"),
              "expected self to be InvisibleRect (method call with '.' instead of ':'?)");
}

TEST(LuaDisplayTypes, PushingBeforeTheModuleIsLoadedIsRefusedByName) {
    LuaContext lua("plain");
    DisplayObjectRef sprite = DisplayObject::Make();
    try {
        LuaDisplayTypes::Push(lua, sprite.get());
        // Reached only if Push returns normally, which makes a missing exception a failure.
        FAIL() << "pushed";
    } catch (const std::exception& e) {
        // The whole text is compared, because it tells a script author which module to require.
        EXPECT_STREQ(e.what(),
                     "unregistered type 'kestrel::DisplayObject' (require \"core.display\" first)");
    }
}

}  // namespace
}  // namespace kestrel
