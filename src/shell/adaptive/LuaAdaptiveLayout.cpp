/*
 * Gives scripts a block that follows the scene's size, and functions that build variable and proxy
 * blocks on top of others. The constructor creates the screen block, sizes it and starts
 * listening, and each resize then writes the new edges and scale into that same block. Loading
 * makes sure the reactive types exist, registers the block types with their common base first, and
 * returns the function table. Blocks cross between C++ and Lua through the static push and read
 * helpers at the end.
 */
#include "shell/adaptive/LuaAdaptiveLayout.h"

#include "adaptive/layout/ProxyBlock.h"
#include "adaptive/layout/VariableBlock.h"
#include "app/Platform.h"
#include "app/pellucid/Shims.h"
#include "display/scene/SceneContainer.h"
#include "lua/LuaContext.h"
#include "shell/ApplicationContext.h"
#include "shell/adaptive/LuaAdaptiveRX.h"
#include "shell/adaptive/LuaBlockMethods.h"

namespace kestrel {

namespace {

// Scene pixels per stage point.
double ContentScale(const platform::IStage& stage) {
    // A stage with no positive width in points or in pixels counts as scale 1, which also avoids
    // dividing by zero. For example, 2048 pixels over 1024 points give 2.
    const int32_t points = stage.width(), pixels = stage.drawableWidth();
    return points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1;
}

// The block classes that have no Lua type of their own reach scripts as ILayoutBlock, also
// when a reactive value holding one is rendered.
void ListBlockClasses() {
    for (const char* name :
         {"PadBlock", "OffsetBlock", "SliceBlock", "AspectBlock", "AlignBlock", "ScaleBlock",
          "FuseBlock", "DivisionBlock", "AnchorBlock", "FlexLayoutBlock", "ProxyBlock",
          "WidgetRootBlock", "CustomBlock", lualayout::FixedBlockType, lualayout::FlexLayoutType,
          lualayout::VariableBlockType})
        pellucid::ClassUtils::RegisterBase(name, lualayout::ILayoutBlockType);
}

// The reactive module's value type must exist before a block property can be pushed.
void RequireReactiveTypes(LuaState& lua) {
    LuaContext& context = lua.getContext();
    if (!context.findTypeRecordByName(luarx::IRXValueType)) {
        // No results are asked for, because only the registration matters here. The second lookup
        // catches a module that loads under this name without registering the type.
        lua.require(LuaAdaptiveRX::Name, 0);
        if (!context.findTypeRecordByName(luarx::IRXValueType))
            lua.error(std::string(LuaAdaptiveLayout::Name) + " needs the reactive types of " +
                      LuaAdaptiveRX::Name + ", which it did not register");
    }
}

}  // namespace

LuaAdaptiveLayout::LuaAdaptiveLayout(ApplicationContext& context) {
    SceneContainer* container = context.container();
    // Without a container the scene, stage and screen block all stay null and nothing is listened
    // to; the destructor and GetScreenBlock test for that case.
    if (!container)
        return;
    scene_ = SceneRef(&container->scene());
    stage_ = &container->nativeStage();
    screen_ = std::make_shared<FixedBlock>(scene_.get());
    // The handler is called by hand so that the block has its size before the first resize event.
    // It uses screen_ and stage_ unchecked, so both must be set by this point.
    onSceneResized(scene_->width(), scene_->height());
    scene_->addSceneListener(this);
}

LuaAdaptiveLayout::~LuaAdaptiveLayout() {
    // The scene was given a bare pointer to this object, so it must be taken back before the
    // object is gone.
    if (scene_)
        scene_->removeSceneListener(this);
}

void LuaAdaptiveLayout::onSceneResized(double width, double height) {
    screen_->setRight(width);
    screen_->setBottom(height);
    // The scale is worked out again on each resize because the ratio of pixels to points may have
    // changed along with the size.
    screen_->setScale(scaleFactor());
}

double LuaAdaptiveLayout::scaleFactor() const {
    return DPI::GetStageScaleFactor(ContentScale(*stage_));
}

int LuaAdaptiveLayout::load(LuaState& lua) {
    RequireReactiveTypes(lua);
    ListBlockClasses();
    LuaContext& c = lua.getContext();
    using namespace lualayout;
    c.registerTypeMetatable(ILayoutBlockType, luablock::BlockMethods(), "", nullptr,
                            Record{{"__index", luablock::PropertyReader()}});
    c.registerTypeMetatable(FixedBlockType, Record(), ILayoutBlockType);
    c.registerTypeMetatable(FlexLayoutType, luablock::FlexLayoutMethods(), ILayoutBlockType);
    c.registerTypeMetatable(VariableBlockType, luablock::VariableBlockMethods(), ILayoutBlockType);

    // The function captures its own share of the block and not this, so a script can still call it
    // after the module object is dropped; that block then no longer follows the scene.
    std::shared_ptr<FixedBlock> screen = screen_;
    Record table{
        {"GetScreenBlock", luablock::Fn([screen](LuaState& lua) {
             if (!screen)
                 lua.error(std::string(LuaAdaptiveLayout::Name) +
                           ": no screen block, the application context has no scene");
             PushBlock(lua, screen, FixedBlockType);
             return 1;
         })},
        {"CreateVariableBlock", luablock::Fn([](LuaState& lua) {
             // An argument that is no block raises no error here: ToBlock yields null and the
             // variable block starts with a null target.
             PushBlock(lua, std::make_shared<VariableBlock>(ToBlock(lua, 1)), VariableBlockType);
             return 1;
         })},
        {"CreateProxyBlock", luablock::Fn([](LuaState& lua) {
             // Only a value that is already reactive is accepted. A plain number is not wrapped in
             // a constant, as LuaHelperToRX would do, but raises the error.
             RXValuePtr value = LuaAdaptiveRX::ToRX(lua, 1);
             if (!value)
                 lua.error("expected rx value");
             PushBlock(lua, std::make_shared<ProxyBlock>(std::move(value)));
             return 1;
         })},
    };
    lua.pushTable(table);
    return 1;
}

void LuaAdaptiveLayout::PushBlock(LuaState& lua, LayoutBlockPtr block, const char* typeName) {
    if (!block) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::move(block), typeName);
}

LayoutBlockPtr LuaAdaptiveLayout::ToBlock(LuaState& lua, int idx) {
    return std::dynamic_pointer_cast<ILayoutBlock>(lua.toUserdataObject(idx));
}

// Unlike ToBlock, this checks the slot against the registered type, so a wrong argument is
// reported to the script and not turned into null.
LayoutBlockPtr LuaAdaptiveLayout::BlockArg(LuaState& lua, int idx) {
    return lua.toUserdataObjectAs<ILayoutBlock>(idx, lualayout::ILayoutBlockType);
}

}  // namespace kestrel
