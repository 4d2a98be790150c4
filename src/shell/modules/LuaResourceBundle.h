#pragma once
// The bundle module "core.bundle": reads resource bundles (LoadSync), loads and releases tags
// by name (LoadTagSync, UnloadTagSync), registers textures by name (RegisterTexture), asks
// the display collection for symbols and formats (ExistsSymbol, ExistsFormat, GetTextFormat)
// and makes display objects: symbol instances (CreateSymbol), sprite slices and panels of
// sprite symbols, loader symbols that hold their library's tag (the name up to its last dot)
// while they live, and texture sprites over a registered texture or a path. LoadSync and
// LoadTagSync wait in the calling coroutine and always resume it with true: a failed bundle
// is logged by the reader, and a tag that never becomes ready keeps its coroutine waiting.
// A missing tag is a warning (sender "bundle") and no wait.
//
// Loading the module requires "core.display" and registers the SpriteSlice type over its
// display object type. CreateTextureSprite of a name with no texture is a Lua error naming
// it. The textures and tags RegisterTexture and CreateTextureByPathSprite make live in the
// texture manager and the tag set only, never in the resource registry, and go with the
// context's reset.

#include <string>

#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;
class DisplayCollection;
class TextureManager;

class LuaResourceBundle : public ILuaCModule {
public:
    static constexpr const char* Name = "core.bundle";
    // Takes the context's display collection and texture manager as they are now.
    explicit LuaResourceBundle(ApplicationContext& context);
    int load(LuaState& lua) override;

private:
    ApplicationContext& context_;
    DisplayCollection& display_;
    TextureManager& textures_;
};

}  // namespace kestrel
