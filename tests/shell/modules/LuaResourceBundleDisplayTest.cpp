// "core.bundle"'s display objects: symbols, sprite slices and panels, loader symbols and
// texture sprites as scripts get them, with the requests they hold.
#include <gtest/gtest.h>

#include "display/atlas/NullDisplayTemplate.h"
#include "display/sprite/LoaderObject.h"
#include "display/sprite/SpriteInstance.h"
#include "display/sprite/SpritePanel.h"
#include "display/sprite/SpriteSlice.h"
#include "display/sprite/TextureSprite.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/modules/ResourceModulesRig.h"

namespace kestrel {
namespace {

using resmod_testing::Eval;

// Compares what a script gets from the bundle module with the C++ nodes behind it. SetUp loads one
// bundle, so every test starts with its templates, tags and formats registered. The tests then
// store display handles in Lua globals, where node() finds the C++ object and className() the
// class that a script sees, and the two can differ. Request counts on tags and textures show what
// an object holds until it is disposed.
class LuaResourceBundleDisplayTest : public resmod_testing::ResourceModulesRig {
protected:
    // The base fixture comes first because the helpers below work on what it sets up. LoadSync
    // goes through run and not Eval, since it waits and raises an error when called on the main
    // state.
    void SetUp() override {
        ResourceModulesRig::SetUp();
        addUiBundle();
        run("bundle.LoadSync('/bundle/ui.res')");
    }
    // The node of the display object handle in the global.
    template <class T>
    T* node(const std::string& global) {
        // The pop leaves the Lua stack as it was. The node can be used afterwards because the
        // global still holds its handle.
        lua().getGlobal(global);
        DisplayObject* node = LuaDisplayTypes::ToHandleNode(lua(), -1);
        lua().pop();
        // A node of another type gives null, so a non-null result is a type check as well. Tests
        // assert it before they follow the pointer.
        return dynamic_cast<T*>(node);
    }
    std::string className(const std::string& global) {
        return Eval(lua(), "return class(" + global + ")").asString();
    }
};

TEST_F(LuaResourceBundleDisplayTest, CreateSymbolInstancesTheTemplateOrAnEmptyObject) {
    Eval(lua(), "button = bundle.CreateSymbol('GameUI.Task.Button')");
    ASSERT_NE(node<SpriteInstance>("button"), nullptr);
    // The node is a SpriteInstance, but its handle has the general class: a sprite has no script
    // type of its own, unlike the text field and the slice.
    EXPECT_EQ(className("button"), "kestrel::DisplayObject");
    EXPECT_EQ(Eval(lua(), "return button:getX()"), Value(0));
    // A text field crosses with the text type of "core.display".
    Eval(lua(), "label = bundle.CreateSymbol('GameUI.Task.Label')");
    EXPECT_EQ(className("label"), "kestrel::Text");

    EXPECT_EQ(Eval(lua(), "return bundle.ExistsSymbol('GameUI.Task.None')"), Value(false));
    Eval(lua(), "none = bundle.CreateSymbol('GameUI.Task.None')");
    // A missing symbol raises no error. The script gets a real object without children and can go
    // on using it.
    DisplayObject* empty = node<DisplayObject>("none");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->firstChild(), nullptr);
    // logged() counts by the message pattern with its placeholder, while the text of an entry has
    // the name filled in. The count of one also shows that asking ExistsSymbol and creating the
    // object gave a single warning together.
    EXPECT_EQ(logged("warning", "Missing symbol '$(name)'"), 1u);
    EXPECT_EQ(log.at("warning").back().text, "Missing symbol 'GameUI.Task.None'");
    // The empty template is stored under the name by now.
    EXPECT_EQ(Eval(lua(), "return bundle.ExistsSymbol('GameUI.Task.None')"), Value(true));
}

TEST_F(LuaResourceBundleDisplayTest, ASpriteSliceHasTheDisplayObjectMethodsAndItsFractions) {
    Eval(lua(), "slice = bundle.CreateSpriteSlice('GameUI.Task.Button')");
    SpriteSlice* slice = node<SpriteSlice>("slice");
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(className("slice"), "kestrel::SpriteSlice");
    // A new slice covers the whole sprite: left and top are 0, right and bottom are 1.
    EXPECT_EQ(Eval(lua(),
                   "return show(slice:getSliceLeft(), slice:getSliceTop(), "
                   "slice:getSliceRight(), slice:getSliceBottom())"),
              Value("0, 0, 1, 1"));
    // Top -1 and bottom 7 lie outside the range 0 to 1 on purpose. The checks below expect them
    // unchanged, so the setters neither clamp nor reject a value. setX comes from the display
    // object methods that the slice shares.
    Eval(lua(),
         "slice:setSliceLeft(0.25) slice:setSliceTop(-1) slice:setSliceRight(0.5) "
         "slice:setSliceBottom(7) slice:setX(12)");
    EXPECT_EQ(slice->sliceLeft, 0.25);
    EXPECT_EQ(slice->sliceTop, -1);
    EXPECT_EQ(slice->sliceRight, 0.5);
    EXPECT_EQ(slice->sliceBottom, 7);
    EXPECT_EQ(Eval(lua(), "return show(slice:getSliceRight(), slice:getX())"), Value("0.5, 12"));

    // A panel is made from the same template as the slice but has no script class of its own, so
    // it crosses as a plain display object.
    Eval(lua(), "panel = bundle.CreateSpritePanel('GameUI.Task.Button')");
    ASSERT_NE(node<SpritePanel>("panel"), nullptr);
    EXPECT_EQ(className("panel"), "kestrel::DisplayObject");
}

TEST_F(LuaResourceBundleDisplayTest, ALoaderSymbolHoldsItsLibrarysTagWhileItLives) {
    std::shared_ptr<ResourceTag> combo = context.tags()->findTag("GameUI.TaskComboPlus");
    ASSERT_NE(combo, nullptr);
    // The library is the part of the name before the last dot:
    // 'GameUI.TaskComboPlus.TaskComboPlus' gives the tag 'GameUI.TaskComboPlus' and the symbol
    // 'TaskComboPlus'.
    Eval(lua(), "loader = bundle.CreateLoaderSymbol('GameUI.TaskComboPlus.TaskComboPlus')");
    LoaderObject* loader = node<LoaderObject>("loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->tag(), combo);
    EXPECT_EQ(combo->requests(), 1);
    // The child is there as soon as the call returns, without a drain in between.
    EXPECT_NE(dynamic_cast<SpriteInstance*>(loader->firstChild()), nullptr);
    // The request goes to the library's own tag and not to 'GameUI', whose name is a prefix of it.
    // A cut at the first dot would show up here.
    EXPECT_EQ(context.tags()->findTag("GameUI")->requests(), 0);
    // Disposal gives the request back at once. A loader that is never disposed would keep the
    // count at 1.
    Eval(lua(), "loader:dispose()");
    EXPECT_EQ(combo->requests(), 0);

    // Without a dot the library is the empty name, which has no tag.
    Eval(lua(), "plain = bundle.CreateLoaderSymbol('Button')");
    ASSERT_NE(node<LoaderObject>("plain"), nullptr);
    EXPECT_EQ(node<LoaderObject>("plain")->tag(), nullptr);
    EXPECT_EQ(Eval(lua(), "plain:dispose() return true"), Value(true));
    // The count covers both disposals: the first loader releases its request once, and the loader
    // without a tag has nothing to release.
    EXPECT_EQ(logged("error", "Resource $(res) is freed more times than queried"), 0u);
}

TEST_F(LuaResourceBundleDisplayTest, TextureSpritesOverRegisteredTexturesAndPaths) {
    // The sprite in old is made between the two registrations. It has to keep the first texture,
    // while new gets the one registered last.
    Eval(lua(),
         "bundle.RegisterTexture('Backdrop', '/bundle/backdrop.png') "
         "old = bundle.CreateTextureSprite('Backdrop') "
         "bundle.RegisterTexture('Backdrop', '/bundle/other.png') "
         "new = bundle.CreateTextureSprite('Backdrop')");
    std::shared_ptr<TextureResource> current = context.textureManager()->getTexture("Backdrop");
    ASSERT_NE(node<TextureSprite>("old"), nullptr);
    EXPECT_NE(node<TextureSprite>("old")->texture(), current);
    EXPECT_EQ(node<TextureSprite>("new")->texture(), current);
    // The replaced texture can no longer be found by its name, but the sprite still holds it with
    // one request.
    EXPECT_EQ(node<TextureSprite>("old")->texture()->requests(), 1);

    // The first call registers a texture under the path itself and the second finds it there, so
    // both sprites share one resource and its count is 2.
    Eval(lua(),
         "a = bundle.CreateTextureByPathSprite('/bundle/b.png') "
         "b = bundle.CreateTextureByPathSprite('/bundle/b.png')");
    std::shared_ptr<TextureResource> shared = context.textureManager()->getTexture("/bundle/b.png");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->reference, "/bundle/b.png");
    EXPECT_EQ(node<TextureSprite>("a")->texture(), shared);
    EXPECT_EQ(node<TextureSprite>("b")->texture(), shared);
    EXPECT_EQ(shared->requests(), 2);
    // Each sprite gives back its own request, so the count goes from 2 to 1 to 0. The local
    // pointer keeps the resource readable at zero.
    Eval(lua(), "a:dispose()");
    EXPECT_EQ(shared->requests(), 1);
    Eval(lua(), "b:dispose()");
    EXPECT_EQ(shared->requests(), 0);
    // A registered name is found before a path is made of it.
    Eval(lua(), "c = bundle.CreateTextureByPathSprite('Backdrop')");
    EXPECT_EQ(node<TextureSprite>("c")->texture(), current);
}

TEST_F(LuaResourceBundleDisplayTest, GetTextFormatGivesTheFormatObjectOrTheDefault) {
    Eval(lua(), "title = bundle.GetTextFormat('GameUI.Title') body = bundle.GetTextFormat('Body')");
    lua().getGlobal("title");
    // The format is read while it is on top of the stack, before the pop.
    EXPECT_EQ(LuaDisplayTypes::AsTextFormat(lua(), -1),
              context.display()->findTextFormat("GameUI.Title"));
    lua().pop();
    lua().getGlobal("body");
    EXPECT_EQ(LuaDisplayTypes::AsTextFormat(lua(), -1), context.display()->getDefaultTextFormat());
    lua().pop();
    // An unknown format name is a warning and not an error, and the script still gets a format
    // that it can use.
    EXPECT_EQ(log.at("warning").back().text, "Missing text format 'Body'");
}

TEST_F(LuaResourceBundleDisplayTest, EachRunRegistersTheSpriteSliceTypeInItsOwnContext) {
    // This ends the run that SetUp prepared. The new run starts without the global bundle and
    // without the loaded templates, so the module is required and the bundle loaded again before a
    // slice can be made.
    context.reset();
    context.reload();
    Eval(lua(), "bundle = require('core.bundle')");
    run("bundle.LoadSync('/bundle/ui.res')");
    Eval(lua(), "slice = bundle.CreateSpriteSlice('GameUI.Task.Button')");
    EXPECT_EQ(className("slice"), "kestrel::SpriteSlice");
    // A value that goes through setter and getter shows that the methods work in the new context,
    // not just that the class name is known there.
    EXPECT_EQ(Eval(lua(), "slice:setSliceTop(0.5) return slice:getSliceTop()"), Value(0.5));
}

}  // namespace
}  // namespace kestrel
