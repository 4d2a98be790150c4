#pragma once
// The native side of "core.adaptive.layout": the screen block (the whole scene as a fixed
// block whose content scale is the stage scale factor) and the Lua types through which scripts
// derive every other block from it: ILayoutBlock with the block methods and the property
// reader (left, top, right, bottom, width, height, contentWidth, contentHeight and scale, each
// a reactive value), and FixedBlock, FlexLayout and VariableBlock based on it.
//
// The module object listens to the scene while it lives and keeps the screen block's right,
// bottom and scale current; the application context makes a new one (and so a new screen
// block) at every reload, and the old one stops listening when it is dropped.

#include <memory>

#include "adaptive/layout/FixedBlock.h"
#include "display/scene/ISceneListener.h"
#include "display/scene/Scene.h"
#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;

namespace platform {
class IStage;
}

namespace lualayout {

// The registered type names, which are also the class names of the blocks.
inline constexpr const char* ILayoutBlockType = "ILayoutBlock";
inline constexpr const char* FixedBlockType = "FixedBlock";
inline constexpr const char* FlexLayoutType = "FlexLayout";
inline constexpr const char* VariableBlockType = "VariableBlock";

}  // namespace lualayout

class LuaAdaptiveLayout : public ILuaCModule, private ISceneListener {
public:
    static constexpr const char* Name = "core.adaptive.layout";

    // Reads the scene's size and the stage scale factor once and listens to the scene; a
    // context without a scene container has no screen block.
    explicit LuaAdaptiveLayout(ApplicationContext& context);
    ~LuaAdaptiveLayout() override;
    LuaAdaptiveLayout(const LuaAdaptiveLayout&) = delete;
    LuaAdaptiveLayout& operator=(const LuaAdaptiveLayout&) = delete;

    // Requires "core.adaptive.rx", registers the block types and pushes the module table.
    int load(LuaState& lua) override;

    // Null without a scene.
    const std::shared_ptr<FixedBlock>& screenBlock() const { return screen_; }

    // Pushes the block with the type (ILayoutBlock unless given); nil for null.
    static void PushBlock(LuaState& lua, LayoutBlockPtr block,
                          const char* typeName = lualayout::ILayoutBlockType);
    // The block at the slot; null for any other value.
    static LayoutBlockPtr ToBlock(LuaState& lua, int idx);
    // A tested block argument: null for nil, the block of a block handle, else the binding's
    // wrong-type error ("expected value of type ILayoutBlock but got ...").
    static LayoutBlockPtr BlockArg(LuaState& lua, int idx);

private:
    void onSceneResized(double width, double height) override;
    void onSceneEnterFrame() override {}
    double scaleFactor() const;

    SceneRef scene_;
    platform::IStage* stage_ = nullptr;
    std::shared_ptr<FixedBlock> screen_;
};

}  // namespace kestrel
