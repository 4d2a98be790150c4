#pragma once
// The Lua module "core.debug" over the application context it was made with: the framework's
// inspection and timing tools.
//
// Every build: traceback, format, dumps, profile, frametime, totaltime, gc, luagc,
// heapBreakdown and state. Developer builds add the developer powers: scale, speedUp,
// speedDown, singleStep, err, screen, saveTexts, roots and resetgpu.
//
// screen(w, h) resizes the window so that the stage gets that size (WindowResizer); screen("l")
// is 820 x 540, screen("p") 540 x 820, another single value raises "invalid screen size";
// screen() returns the stage's width and height. roots writes the report of the application
// objects reachable from Lua into "roots.txt" of the storage folder, replacing it. saveTexts
// puts the loaded texts as CSV on the desktop clipboard.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;

class LuaDebugModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.debug";
    static constexpr const char* RootsFile = "roots.txt";

    explicit LuaDebugModule(ApplicationContext& context) : context_(context) {}
    int load(LuaState& lua) override;

private:
    ApplicationContext& context_;
};

}  // namespace kestrel
