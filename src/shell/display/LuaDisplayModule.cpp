/*
 * Registers the display layer's Lua types and builds the constructors with which scripts make
 * nodes, text styles and formats. load() has to run first: it installs one method record per type,
 * then leaves the constructor table on the Lua stack. Calls from Lua then arrive at the small
 * lambdas below, which resolve self and the arguments through LuaDisplayTypes, call the native
 * object and return the number of results they pushed. The listener records are filled by the
 * display object methods; they meet in one observed map, owned jointly by the module and the
 * method closures, from which a record takes out its own entry.
 */
#include "shell/display/LuaDisplayModule.h"

#include "display/events/KeyEvent.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/particles/ParticleSystemInstance.h"
#include "display/scene/SceneContainer.h"
#include "display/shape/BaseShape.h"
#include "display/shape/ImageSprite.h"
#include "display/shape/RoundRect.h"
#include "display/text/Text.h"
#include "display/tree/InvisibleRect.h"
#include "display/tree/ProxyDisplayObject.h"
#include "display/tree/UIElement.h"
#include "lua/LuaContext.h"
#include "lua/modules/LuaModuleSupport.h"
#include "math/Point2D.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayMethods.h"
#include "vfs/Path.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::ToInt32;

namespace {

LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// Reads a colour as 32 bits. The cast from signed to unsigned keeps the bit pattern, so an int32
// of -1 becomes 0xFFFFFFFF.
uint32_t ColorArg(LuaState& lua, int idx) {
    return static_cast<uint32_t>(ToInt32(lua.toNumber(idx)));
}

BaseShape& SelfShape(LuaState& lua) {
    return LuaDisplayTypes::Self<BaseShape>(lua, "BaseShape");
}

// Self of a method that reads the key: the keyboard event, else raises naming the event's type.
KeyEvent& SelfKey(LuaState& lua) {
    UIEvent& event = LuaDisplayTypes::SelfEvent(lua);
    auto* key = dynamic_cast<KeyEvent*>(&event);
    // error() has to leave by raising, since the return below dereferences key. The other Self
    // helpers rely on the same.
    if (!key)
        lua.error("expected a keyboard event but got '" + event.type() + "'");
    return *key;
}

ParticleEffectObject& SelfEffect(LuaState& lua) {
    return LuaDisplayTypes::Self<ParticleEffectObject>(lua, "ParticleEffectObject");
}

// The properties table at idx: nil is none, a table is walked key by key (key at -2, value
// at -1 for f), anything else raises.
template <class F>
void EachProperty(LuaState& lua, int idx, const char* what, F&& f) {
    // With a nil after the base, CreateTextFormat makes a plain copy of that base.
    if (lua.isNil(idx))
        return;
    if (!lua.isTable(idx))
        lua.error(std::string("expected a table of ") + what + " properties");
    // next() replaces the key on top with the following key and its value; a nil key starts the
    // walk.
    lua.pushNil();
    while (lua.next(idx)) {
        // The key is read from a copy, because converting a number key to a string in place would
        // confuse next(). The copy is popped before f runs, which puts the value back at -1.
        lua.pushValue(-2);
        const std::string key = lua.toString(-1).value_or("?");
        lua.pop();
        f(key);
        // Drops the value and leaves the key, from which next() goes on. f must therefore leave
        // the stack as high as it found it.
        lua.pop();
    }
}

// Takes (properties) or (base, properties). A base at argument 1 is copied into the new format and
// moves the properties to argument 2, so the properties override the copied values and the base
// itself stays unchanged.
int CreateTextFormat(LuaState& lua) {
    auto format = std::make_shared<platform::TextFormat>();
    int props = 1;
    if (std::shared_ptr<platform::TextFormat> base = LuaDisplayTypes::AsTextFormat(lua, 1)) {
        TextStyle::CopyFormatTo(*base, *format);
        props = 2;
    }
    // Lua walks a table in no fixed order, which does no harm here as no two keys set the same
    // field. An unknown key raises before the format is pushed.
    EachProperty(lua, props, "text format", [&](const std::string& key) {
        if (key == "font")
            format->font = TextArg(lua, -1);
        else if (key == "size")
            format->size = lua.toNumber(-1);
        else if (key == "bold")
            format->bold = lua.toBoolean(-1);
        else if (key == "italic")
            format->italic = lua.toBoolean(-1);
        else if (key == "color")
            format->color = ColorArg(lua, -1);
        else
            lua.error("invalid text format property '" + key + "'");
    });
    LuaDisplayTypes::PushTextFormat(lua, std::move(format));
    return 1;
}

// Takes (properties) or (base, properties) like CreateTextFormat, but the properties table is
// required here, also after a base.
int CreateTextStyle(LuaState& lua) {
    auto style = std::make_shared<TextStyle>();
    int props = 1;
    if (TextStylePtr base = LuaDisplayTypes::AsTextStyle(lua, 1)) {
        style->copyFrom(*base);
        props = 2;
    }
    if (!lua.isTable(props))
        lua.error("CreateTextStyle expects a table of text style properties");
    // The format goes in before the other keys, because halign writes into the same style->format
    // and the walk below has no fixed order. With { format = f, halign = h } the copy of f comes
    // first and h is set on top of it.
    lua.getField(props, "format");
    if (!lua.isNil(-1)) {
        auto format = lua.toUserdataObjectAs<LuaTextFormat>(-1, luadisplay::TextFormatType);
        // Copies into the format the style already has, so the style does not share the format
        // object that Lua passed.
        TextStyle::CopyFormatTo(*format->get(), *style->format);
    }
    lua.pop();
    EachProperty(lua, props, "text style", [&](const std::string& key) {
        // Applied above; without this case the key would end in the error for invalid properties.
        if (key == "format")
            return;
        if (key == "wordwrap") {
            style->wordWrap = lua.toBoolean(-1);
        } else if (key == "multiline") {
            style->multiline = lua.toBoolean(-1);
        } else if (key == "valign") {
            // The alignment is looked up by name, and an unknown name raises instead of leaving
            // the earlier alignment in place.
            const VerticalAlign* align = VerticalAlign::Find(TextArg(lua, -1));
            if (!align)
                lua.error("invalid vertical align");
            style->vAlign = align;
        } else if (key == "halign") {
            style->format->align = TextArg(lua, -1);
        } else {
            lua.error("invalid text style property '" + key + "'");
        }
    });
    LuaDisplayTypes::PushTextStyle(lua, std::move(style));
    return 1;
}

// made holds the new node until Push has given Lua a handle with a reference of its own. Passing a
// bare pointer could leave the node without an owner in between.
template <class T>
int PushMade(LuaState& lua, const DisplayRef<T>& made) {
    LuaDisplayTypes::Push(lua, made.get());
    return 1;
}

}  // namespace

// The flag goes up before the reference is disposed, so CallListener turns back at an entry that a
// running dispatch still reaches.
void LuaListener::release() {
    released = true;
    function->dispose();
}

void ListenerRecord::releaseAll() {
    // The entries move to a local map first, so the record is already empty while the references
    // go, and its destructor finds nothing to release a second time.
    std::map<Key, std::shared_ptr<LuaListener>> released;
    released.swap(entries);
    for (auto& [key, entry] : released)
        entry->release();
    // The map can be gone before the node, in which case there is nothing to erase. It is keyed by
    // address, so the entry is erased only while it still names this record.
    if (std::shared_ptr<LuaDisplayModule::Listeners> module = owner.lock()) {
        auto found = module->observed.find(node);
        if (found != module->observed.end() && found->second.lock().get() == this)
            module->observed.erase(found);
    }
}

// Covers a record that goes without releaseAll having run; after releaseAll the loop has nothing
// to do.
ListenerRecord::~ListenerRecord() {
    for (auto& [key, entry] : entries)
        entry->release();
    if (std::shared_ptr<LuaDisplayModule::Listeners> module = owner.lock()) {
        auto found = module->observed.find(node);
        // Weak pointers to this record have expired by the time its destructor runs, so the test
        // is for an expired entry, not for this pointer as in releaseAll. A live entry belongs to
        // a newer record at the same address and stays.
        if (found != module->observed.end() && found->second.expired())
            module->observed.erase(found);
    }
}

Record luadisplay::BaseShapeMethods() {
    return Record{
        {"setFillColor", Fn([](LuaState& l) {
             BaseShape& self = SelfShape(l);
             // The count includes self: 2 is a colour code, 3 a code with alpha, 4 is r, g, b and
             // 5 is r, g, b, a. shape:setFillColor(0xFF0000, 0.5) thus counts 3 and sets the fill
             // colour, then alpha 0.5.
             const int count = l.getTop();
             switch (count) {
                 case 2:
                 case 3:
                     self.setFillColor(ColorArg(l, 2));
                     if (count == 3)
                         self.setFillAlpha(l.toNumber(3));
                     return 0;
                 case 4:
                 case 5:
                     self.setFillRed(l.toNumber(2));
                     self.setFillGreen(l.toNumber(3));
                     self.setFillBlue(l.toNumber(4));
                     if (count == 5)
                         self.setFillAlpha(l.toNumber(5));
                     return 0;
                 default:
                     l.error(
                         "expected either color code, (color code, alpha), (r,g,b), or (r,g,b,a)");
             }
         })},
        {"setFillAlpha", Fn([](LuaState& l) {
             SelfShape(l).setFillAlpha(l.toNumber(2));
             return 0;
         })},
        {"setSize", Fn([](LuaState& l) {
             SelfShape(l).resize(l.toNumber(2), l.toNumber(3));
             return 0;
         })},
    };
}

Record luadisplay::ParticleSystemMethods() {
    return Record{
        {"setColor", Fn([](LuaState& l) {
             LuaDisplayTypes::SelfParticleSystem(l).setColor(ColorArg(l, 2));
             return 0;
         })},
    };
}

Record luadisplay::ParticleEffectMethods() {
    return Record{
        {"getSystem", Fn([](LuaState& l) {
             ParticleEffectObject& self = SelfEffect(l);
             const std::string name = TextArg(l, 2);
             // The first system with the name wins. Without a match the method returns no values,
             // which a Lua assignment reads as nil.
             for (ParticleSystemInstance* system : self.getSystems()) {
                 if (system->name() == name) {
                     LuaDisplayTypes::PushParticleSystem(l, system);
                     return 1;
                 }
             }
             return 0;
         })},
        {"killSpawner", Fn([](LuaState& l) {
             SelfEffect(l).killSpawner();
             return 0;
         })},
    };
}

Record luadisplay::UIEventMethods() {
    return Record{
        {"getTouchID", Fn([](LuaState& l) {
             l.pushNumber(LuaDisplayTypes::SelfEvent(l).touchId());
             return 1;
         })},
        {"getTarget", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, LuaDisplayTypes::SelfEvent(l).target());
             return 1;
         })},
        {"getCurrentTarget", Fn([](LuaState& l) {
             LuaDisplayTypes::Push(l, LuaDisplayTypes::SelfEvent(l).currentTarget());
             return 1;
         })},
        {"getPosition", Fn([](LuaState& l) {
             UIEvent& self = LuaDisplayTypes::SelfEvent(l);
             DisplayObjectRef object;
             // nil is kept from ToDisplayObject, which would look up a method on it. The null test
             // below still matters, as a value's getDisplayObject may itself return nil.
             if (!l.isNil(2))
                 object = LuaDisplayTypes::ToDisplayObject(l, 2);
             if (!object)
                 l.error("expected target");
             if (object->disposed())
                 l.error(luadisplay::DisposedMessage);
             // The event position is global, and globalToLocal rewrites p in the object's own
             // space. For an object merely shifted to (100, 50), an event at (130, 70) gives 30,
             // 20.
             Point2D p(self.globalX(), self.globalY());
             object->globalToLocal(p);
             l.pushNumber(p.x);
             l.pushNumber(p.y);
             return 2;
         })},
        {"getKeyCode", Fn([](LuaState& l) {
             l.pushNumber(SelfKey(l).keyCode());
             return 1;
         })},
        {"isKeyDown", Fn([](LuaState& l) {
             l.pushBoolean(SelfKey(l).keyDown());
             return 1;
         })},
        {"isCtrlDown", Fn([](LuaState& l) {
             l.pushBoolean(SelfKey(l).controlModified());
             return 1;
         })},
        {"isShiftDown", Fn([](LuaState& l) {
             l.pushBoolean(SelfKey(l).shiftModified());
             return 1;
         })},
    };
}

Record luadisplay::TransformMethods() {
    return Record{
        {"getTX", Fn([](LuaState& l) {
             // Goes through the owner on each call, so a handle kept by a script sees later moves.
             // SelfTransform has raised by then if the owner is disposed.
             l.pushNumber(LuaDisplayTypes::SelfTransform(l).owner()->transform().tx);
             return 1;
         })},
        {"getTY", Fn([](LuaState& l) {
             l.pushNumber(LuaDisplayTypes::SelfTransform(l).owner()->transform().ty);
             return 1;
         })},
    };
}

Record luadisplay::UIElementMethods() {
    return Record{
        {"is", Fn([](LuaState& l) {
             UIElement& self = LuaDisplayTypes::SelfUIElement(l);
             l.pushBoolean(self.hasState(TextArg(l, 2)));
             return 1;
         })},
        {"set", Fn([](LuaState& l) {
             UIElement& self = LuaDisplayTypes::SelfUIElement(l);
             self.enableState(TextArg(l, 2));
             return 0;
         })},
        {"unset", Fn([](LuaState& l) {
             UIElement& self = LuaDisplayTypes::SelfUIElement(l);
             self.disableState(TextArg(l, 2));
             return 0;
         })},
    };
}

Record luadisplay::Constructors(ApplicationContext& context) {
    // The closures keep this bare pointer, so the context must outlive the constructors registered
    // in Lua.
    ApplicationContext* app = &context;
    return Record{
        {"CreateSprite", Fn([](LuaState& l) { return PushMade(l, DisplayObject::Make()); })},
        {"CreateProxy", Fn([](LuaState& l) {
             // Holds the target while the proxy is being made from its bare pointer.
             DisplayObjectRef target = LuaDisplayTypes::ToDisplayObject(l, 1);
             return PushMade(l, DisplayObject::Make<ProxyDisplayObject>(target.get()));
         })},
        {"CreateRoundRect", Fn([](LuaState& l) {
             // The shape starts 10 by 10 and white. The arguments replace the colour and set the
             // radius; none of them sets the size.
             DisplayRef<RoundRect> shape = DisplayObject::Make<RoundRect>(10.0, 10.0, 0xFFFFFFu);
             shape->setFillColor(ColorArg(l, 1));
             shape->setRadius(l.toNumber(2));
             return PushMade(l, shape);
         })},
        {"CreateInvisibleRect", Fn([](LuaState& l) {
             return PushMade(l, DisplayObject::Make<InvisibleRect>(l.toNumber(1), l.toNumber(2)));
         })},
        {"CreateImageSprite", Fn([app](LuaState& l) {
             const std::string path = TextArg(l, 1);
             // Asked for at each call and not at load, as it may be null; the sprite needs a real
             // file system to be built from *vfs.
             const std::shared_ptr<IVirtualFileSystem>& vfs = app->virtualFileSystem();
             if (!vfs)
                 l.error("no file system to load images from");
             return PushMade(l, DisplayObject::Make<ImageSprite>(app->render_device(), *vfs,
                                                                 Path::FromString(path),
                                                                 l.toNumber(2), l.toNumber(3)));
         })},
        {"CreateTextFormat", Fn(CreateTextFormat)},
        {"CreateTextStyle", Fn(CreateTextStyle)},
        {"CreateText", Fn([](LuaState& l) {
             TextStylePtr style = LuaDisplayTypes::ToTextStyle(l, 1);
             if (!style)
                 l.error("CreateText expects a TextStyle at argument 1");
             // A nil fourth argument stays apart from an empty string: Text is then given no text
             // at all.
             std::optional<std::string> text;
             if (!l.isNil(4))
                 text = TextArg(l, 4);
             DisplayRef<Text> made =
                 DisplayObject::Make<Text>(style, l.toNumber(2), l.toNumber(3), text);
             // The direction is read once, when the text is made.
             made->setDirection(CurrentDirection());
             return PushMade(l, made);
         })},
        {"GetScene", Fn([app](LuaState& l) {
             // Without a container the result is nil.
             SceneContainer* container = app->container();
             LuaDisplayTypes::Push(l, container ? &container->scene() : nullptr);
             return 1;
         })},
    };
}

// The map is shared because the addListener and removeListener closures hold it as well and may
// outlive the module. Records point back to it weakly.
LuaDisplayModule::LuaDisplayModule(ApplicationContext& context)
    : context_(context), listeners_(std::make_shared<Listeners>()) {}

LuaDisplayModule::~LuaDisplayModule() = default;

size_t LuaDisplayModule::observedCount() const {
    // The size is enough, as records take out their own entries when they are released or
    // destroyed.
    return listeners_->observed.size();
}

int LuaDisplayModule::load(LuaState& lua) {
    LuaContext& c = lua.getContext();
    using namespace luadisplay;
    // DisplayObject is registered before Text, BaseShape and ParticleEffectObject, which name it
    // as their base. Push looks types up in this context, so nodes can be pushed once these calls
    // are done.
    c.registerTypeMetatable(UIElementType, UIElementMethods());
    c.registerTypeMetatable(UIEventType, UIEventMethods());
    c.registerTypeMetatable(Transform2DType, TransformMethods());
    c.registerTypeMetatable(DisplayObjectType, DisplayObjectMethods(listeners_));
    c.registerTypeMetatable(TextType, TextMethods(context_), DisplayObjectType);
    c.registerTypeMetatable(BaseShapeType, BaseShapeMethods(), DisplayObjectType);
    c.registerTypeMetatable(ParticleSystemInstanceType, ParticleSystemMethods());
    c.registerTypeMetatable(ParticleEffectObjectType, ParticleEffectMethods(), DisplayObjectType);
    // Styles and formats have no methods, but pushing them and reading them back goes by these
    // type names.
    c.registerTypeMetatable(TextStyleType, Record());
    c.registerTypeMetatable(TextFormatType, Record());
    // The constructor table is the single result of loading the module.
    lua.pushTable(Constructors(context_));
    return 1;
}

}  // namespace kestrel
