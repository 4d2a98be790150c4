/*
 * Builds the table through which scripts load bundles and tags, register textures and create
 * display objects. The loading functions hand their work to WaitFor as a start function, so it
 * begins only when the coroutine suspends; the others answer at once. The display collection and
 * texture manager are bound when the module is constructed, while tags, resource registry and file
 * system are read from the context at each call. Nodes made here reach Lua through PushNode, and
 * textures made here come from MakeTexture.
 */
#include "shell/modules/LuaResourceBundle.h"

#include "bundle/resource/ResourceBundle.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/sprite/LoaderObject.h"
#include "display/sprite/SpritePanel.h"
#include "display/sprite/SpriteSlice.h"
#include "display/sprite/TextureSprite.h"
#include "log/Logger.h"
#include "lua/modules/LuaModuleSupport.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/modules/LuaSpriteSlice.h"
#include "shell/modules/LuaWait.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::WaitFor;

namespace {

// The tag of the name; a missing one is logged.
std::shared_ptr<ResourceTag> FindTag(ResourceTagSet& tags, const std::string& name) {
    // Returns null after the warning, so callers must test the result before using it.
    std::shared_ptr<ResourceTag> tag = tags.findTag(name);
    if (!tag)
        Log.warning("bundle", "no such tag $(name)", Record{{"name", name}});
    return tag;
}

// The sprite template of the name; any other template is refused.
const SpriteTemplate& SpriteOf(LuaState& lua, DisplayCollection& display, const std::string& name) {
    DisplayTemplatePtr found = display.getTemplate(name);
    // The cast gives null both for a template of another kind and for a null pointer, so one
    // message covers the two. The error call must not return, because the next line dereferences
    // the result.
    const auto* sprite = dynamic_cast<const SpriteTemplate*>(found.get());
    if (!sprite)
        lua.error("'" + name + "' is not a sprite template");
    return *sprite;
}

// A texture of the content at the path, as the bundles make them (format 1, no forced
// power-of-two size), under the id.
std::shared_ptr<TextureResource> MakeTexture(LuaState& lua, ApplicationContext& context,
                                             const std::string& id, const std::string& path) {
    // Asked for at each call because a reload may replace the context's file system. The callers
    // register the texture only after this returns, so an error here leaves nothing half
    // registered.
    std::shared_ptr<IVirtualFileSystem> vfs = context.virtualFileSystem();
    if (!vfs)
        lua.error("no file system to read textures from");
    return std::make_shared<TextureResource>(
        context.render_device(), *vfs, *context.resourceRegistry(), id, Path::FromString(path),
        RenderDevice::TEXTURE_FORMAT_BGRA, false);
}

// Takes the node by reference and passes on its raw pointer, so the caller's reference has to stay
// alive until the push is done; a temporary argument does, as it lasts to the end of the full
// expression.
void PushNode(LuaState& lua, const DisplayObjectRef& node) {
    LuaDisplayTypes::Push(lua, node.get());
}

}  // namespace

// Dereferences both pointers at once, so the context must already have its display collection and
// texture manager when the module is made.
LuaResourceBundle::LuaResourceBundle(ApplicationContext& context)
    : context_(context), display_(*context.display()), textures_(*context.textureManager()) {}

int LuaResourceBundle::load(LuaState& lua) {
    // Must come before the registration below: the SpriteSlice type names the display object type
    // as its base, and that type comes with the display module.
    lua.require(LuaDisplayModule::Name);
    LuaSpriteSlice::Register(lua.getContext());
    ApplicationContext* context = &context_;
    DisplayCollection* display = &display_;
    TextureManager* textures = &textures_;
    Record table{
        {"LoadTagSync", LuaFunction::Make([context](LuaState& l) {
             // A missing tag ends the call with no results and no suspension, so the script sees
             // nil where a finished wait would give true.
             std::shared_ptr<ResourceTag> tag = FindTag(*context->tags(), TextArg(l, 1));
             if (!tag)
                 return 0;
             // The load request is added inside the start function, so a call that WaitFor refuses
             // leaves no request behind. Each wait that starts adds one request, and each
             // UnloadTagSync call that finds the tag removes one.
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
             // Checked before the wait, so a missing file system is raised in the calling script,
             // unlike later failures, which are logged.
             std::shared_ptr<IVirtualFileSystem> vfs = context->virtualFileSystem();
             if (!vfs)
                 l.error("LoadSync: no file system to read from");
             // A weak token watches the Lua context without keeping it alive; once that context is
             // gone the token expires and the bundle counts as no longer wanted.
             std::weak_ptr<bool> run = l.getContext().aliveToken();
             return WaitFor(l, "LoadSync", [context, vfs, path, run] {
                 PromisePtr done;
                 try {
                     // A reload before the read ends leaves the bundle unread: the new run
                     // would get the old run's symbols, reading through its file system.
                     ResourceBundleContext bundle{
                         context->render_device(),     *vfs,
                         *context->resourceRegistry(), *context->tags(),
                         *context->display(),          *context->textureManager(),
                         *context->imageManager(),     *context->audio()};
                     bundle.wanted = [run] { return !run.expired(); };
                     done = ResourceBundle::Load(bundle, Path::FromString(path));
                 } catch (...) {
                     // An exception while starting the load is turned into a resolved promise, so
                     // the coroutine still resumes with true and the log holds the only trace of
                     // the failure.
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
             // The name serves as texture id, texture manager key and tag name. After
             // RegisterTexture("hero", "img/hero.png"), CreateTextureSprite("hero") finds the
             // texture, and LoadTagSync("hero") finds a tag holding just that one resource.
             std::string name = TextArg(l, 1);
             std::shared_ptr<TextureResource> texture =
                 MakeTexture(l, *context, name, TextArg(l, 2));
             // The tag gets its texture before it joins the tag set, so a lookup cannot meet it
             // while it is still empty.
             auto tag = std::make_shared<ResourceTag>(name);
             tag->addResource(texture);
             textures->addTexture(name, texture);
             context->tags()->addTag(name, tag);
             return 0;
         })},
        {"ExistsSymbol", LuaFunction::Make([display](LuaState& l) {
             // Uses the find function, whose null result means absence, so asking for an unknown
             // symbol is an ordinary false.
             l.pushBoolean(display->findTemplate(TextArg(l, 1)) != nullptr);
             return 1;
         })},
        {"ExistsFormat", LuaFunction::Make([display](LuaState& l) {
             l.pushBoolean(display->findTextFormat(TextArg(l, 1)) != nullptr);
             return 1;
         })},
        {"GetTextFormat", LuaFunction::Make([display](LuaState& l) {
             LuaDisplayTypes::PushTextFormat(l, display->getTextFormat(TextArg(l, 1)));
             return 1;
         })},
        {"CreateSymbol", LuaFunction::Make([display](LuaState& l) {
             PushNode(l, display->getTemplate(TextArg(l, 1))->createInstance());
             return 1;
         })},
        {"CreateSpriteSlice", LuaFunction::Make([display](LuaState& l) {
             PushNode(l, SpriteOf(l, *display, TextArg(l, 1)).createSlice());
             return 1;
         })},
        {"CreateSpritePanel", LuaFunction::Make([display](LuaState& l) {
             PushNode(l, SpriteOf(l, *display, TextArg(l, 1)).createPanel());
             return 1;
         })},
        {"CreateLoaderSymbol", LuaFunction::Make([context, display](LuaState& l) {
             std::string name = TextArg(l, 1);
             // Splits at the last dot: "ui.icons.star" has it at index 8, which gives the library
             // "ui.icons". A name without a dot gives an empty library name.
             size_t dot = name.rfind('.');
             std::string library = dot == std::string::npos ? "" : name.substr(0, dot);
             // Uses the tag set directly and not FindTag, so an unknown library logs no warning
             // and the loader is simply made with a null tag.
             DisplayRef<LoaderObject> loader =
                 DisplayObject::Make<LoaderObject>(context->tags()->findTag(library));
             // The template is looked up under the full name, library part included.
             loader->appendChild(display->getTemplate(name)->createInstance().get());
             PushNode(l, loader);
             return 1;
         })},
        {"CreateTextureSprite", LuaFunction::Make([textures](LuaState& l) {
             std::string name = TextArg(l, 1);
             std::shared_ptr<TextureResource> texture = textures->getTexture(name);
             if (!texture)
                 l.error("CreateTextureSprite: no texture is registered under the name '" + name +
                         "'");
             PushNode(l, DisplayObject::Make<TextureSprite>(texture));
             return 1;
         })},
        {"CreateTextureByPathSprite", LuaFunction::Make([context, textures](LuaState& l) {
             std::string path = TextArg(l, 1);
             // The path doubles as the key in the texture manager, so a second call with the same
             // path shares the first texture. Names given to RegisterTexture live under the same
             // keys: a texture registered as "a.png" is returned here for the path "a.png",
             // whatever file it was made from. Unlike RegisterTexture, this makes no tag.
             std::shared_ptr<TextureResource> texture = textures->getTexture(path);
             if (!texture) {
                 texture = MakeTexture(l, *context, path, path);
                 textures->addTexture(path, texture);
             }
             PushNode(l, DisplayObject::Make<TextureSprite>(texture));
             return 1;
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
