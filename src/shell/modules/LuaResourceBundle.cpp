#include "shell/modules/LuaResourceBundle.h"

#include "bundle/resource/ResourceBundle.h"
#include "log/Logger.h"
#include "lua/modules/LuaModuleSupport.h"
#include "shell/ApplicationContext.h"
#include "shell/modules/LuaWait.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::WaitFor;

namespace {

// The tag of the name; a missing one is logged.
std::shared_ptr<ResourceTag> FindTag(ResourceTagSet& tags, const std::string& name) {
    std::shared_ptr<ResourceTag> tag = tags.findTag(name);
    if (!tag)
        Log.warning("bundle", "no such tag $(name)", Record{{"name", name}});
    return tag;
}

// The functions that make display objects, refused by name until they are built.
constexpr const char* NotBuilt[] = {
    "GetTextFormat",      "CreateSymbol",        "CreateSpriteSlice",        "CreateSpritePanel",
    "CreateLoaderSymbol", "CreateTextureSprite", "CreateTextureByPathSprite"};

}  // namespace

LuaResourceBundle::LuaResourceBundle(ApplicationContext& context)
    : context_(context), display_(*context.display()), textures_(*context.textureManager()) {}

int LuaResourceBundle::load(LuaState& lua) {
    ApplicationContext* context = &context_;
    DisplayCollection* display = &display_;
    TextureManager* textures = &textures_;
    Record table{
        {"LoadTagSync", LuaFunction::Make([context](LuaState& l) {
             std::shared_ptr<ResourceTag> tag = FindTag(*context->tags(), TextArg(l, 1));
             if (!tag)
                 return 0;
             return WaitFor(l, "LoadTagSync", [tag] {
                 tag->addLoadRequest();
                 return tag->getLoadPromise();
             });
         })},
        {"UnloadTagSync", LuaFunction::Make([context](LuaState& l) {
             if (std::shared_ptr<ResourceTag> tag = FindTag(*context->tags(), TextArg(l, 1)))
                 tag->removeLoadRequest();
             return 0;
         })},
        {"LoadSync", LuaFunction::Make([context](LuaState& l) {
             std::string path = TextArg(l, 1);
             std::shared_ptr<IVirtualFileSystem> vfs = context->virtualFileSystem();
             if (!vfs)
                 l.error("LoadSync: no file system to read from");
             return WaitFor(l, "LoadSync", [context, vfs, path] {
                 PromisePtr done;
                 try {
                     done = ResourceBundle::Load(
                         ResourceBundleContext{context->render_device(), *vfs,
                                               *context->resourceRegistry(), *context->tags(),
                                               *context->display(), *context->textureManager(),
                                               *context->imageManager(), *context->audio()},
                         Path::FromString(path));
                 } catch (...) {
                     Log.error("bundle", "Bundle loading failed: $(err)",
                               Record{{"err", Value(std::current_exception())}});
                     return Promise::Resolve(Value());
                 }
                 // The reader reads through the file system it was given; a reload may
                 // replace the context's before the read ends.
                 return done->then([vfs](const Value&) { return Value(); });
             });
         })},
        {"CleanupIfNeeded", LuaFunction::Make([](LuaState&) { return 0; })},
        {"RegisterTexture", LuaFunction::Make([context, textures](LuaState& l) {
             std::string name = TextArg(l, 1);
             std::string path = TextArg(l, 2);
             std::shared_ptr<IVirtualFileSystem> vfs = context->virtualFileSystem();
             if (!vfs)
                 l.error("RegisterTexture: no file system to read from");
             auto texture = std::make_shared<TextureResource>(
                 context->render_device(), *vfs, *context->resourceRegistry(), name,
                 Path::FromString(path), RenderDevice::TEXTURE_FORMAT_BGRA, false);
             auto tag = std::make_shared<ResourceTag>(name);
             tag->addResource(texture);
             textures->addTexture(name, texture);
             context->tags()->addTag(name, tag);
             return 0;
         })},
        {"ExistsSymbol", LuaFunction::Make([display](LuaState& l) {
             l.pushBoolean(display->findTemplate(TextArg(l, 1)) != nullptr);
             return 1;
         })},
        {"ExistsFormat", LuaFunction::Make([display](LuaState& l) {
             l.pushBoolean(display->findTextFormat(TextArg(l, 1)) != nullptr);
             return 1;
         })},
    };
    for (const char* name : NotBuilt) {
        std::string function = name;
        table.set(function, Value(LuaFunction::Make([function](LuaState& l) -> int {
                      l.error(function + " is not built yet");
                  })));
    }
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
