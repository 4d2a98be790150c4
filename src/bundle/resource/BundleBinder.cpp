/*
 * Turns the items of a resource bundle into live objects and joins them up. bind works in passes:
 * make builds what needs no other item, makeOnAtlas adds what is built on an atlas, registerName
 * publishes the named objects in the context, and link connects objects that refer to each other.
 * made_ runs parallel to content_.items and carries the results from pass to pass, so an item may
 * refer to one that comes after it.
 */
#include "bundle/resource/BundleBinder.h"

#include "audio/AudioCollection.h"
#include "bundle/audio/AudioSample.h"
#include "bundle/resource/BundleErrors.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/SpriteSlice9Template.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/resource/ResourceRegistry.h"
#include "display/resource/ResourceTagSet.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureManager.h"
#include "render/RenderDevice.h"
#include "vfs/Path.h"

namespace kestrel {
void BundleBinder::bind() {
    made_.reserve(content_.items.size());
    for (const BundleItem& item : content_.items) {
        // An entry is pushed even for an item that make leaves empty, which keeps made_[i] the
        // counterpart of content_.items[i].
        made_.push_back(make(item));
        if (made_.back().resource)
            context_.resourceRegistry.registerResource(made_.back().resource);
    }
    // A separate pass, because a sprite at index 0 may stand on the atlas at index 5, which exists
    // only once the first loop has ended.
    for (size_t i = 0; i < content_.items.size(); ++i)
        makeOnAtlas(content_.items[i], made_[i]);
    for (const BundleSymbol& symbol : content_.symbols)
        registerName(symbol);
    for (const BundleItem& item : content_.items)
        link(item);
}

// Fills the typed pointer of the item's kind and, where it has one, points resource or symbol at
// the same object. Those two common views decide the later steps: resource is what gets registered
// and put into groups, symbol is what gets a template name or becomes a compound's child.
BundleBinder::Made BundleBinder::make(const BundleItem& item) const {
    Made m;
    switch (item.kind) {
        case BundleItemKind::Texture: {
            const auto& t = std::get<BundleTextureItem>(item.body);
            m.texture = std::make_shared<TextureResource>(
                context_.device, context_.vfs, context_.resourceRegistry, t.reference,
                Path::FromString("/bundle/" + t.reference), RenderDevice::TEXTURE_FORMAT_BGRA,
                t.forcePOT);
            m.resource = m.texture;
            break;
        }
        case BundleItemKind::Image:
            m.image = std::make_shared<ImageResource>(context_.vfs);
            m.image->reference = std::get<BundleReferenceItem>(item.body).reference;
            m.resource = m.image;
            break;
        // A group at offset 96 is named "bundle@100"; as offsets differ, so do the names of a
        // bundle's groups.
        case BundleItemKind::Group:
            // Named by the offset of the group's body, the byte after its tag.
            m.tag = std::make_shared<ResourceTag>("bundle@" + std::to_string(item.offset + 4));
            m.resource = m.tag;
            break;
        // A sample gets no resource of its own: its sound comes and goes with the audio bundle
        // that link binds it to.
        case BundleItemKind::Sound: {
            const auto& s = std::get<BundleSoundItem>(item.body);
            m.sample = std::make_shared<AudioSample>(s.reference, s.mode);
            break;
        }
        case BundleItemKind::AudioBundle:
            m.audioBundle = std::make_shared<AudioBundleResource>(
                context_.vfs, context_.resourceRegistry,
                std::get<BundleReferenceItem>(item.body).reference);
            m.resource = m.audioBundle;
            break;
        case BundleItemKind::Atlas:
            m.atlas =
                std::make_shared<Atlas>(context_.device, context_.vfs, context_.resourceRegistry,
                                        std::get<BundleReferenceItem>(item.body).reference);
            m.resource = m.atlas;
            break;
        // Created without children; link adds them once the symbols they refer to have been made.
        case BundleItemKind::Compound:
            m.compound = std::make_shared<CompoundTemplate>();
            m.symbol = m.compound;
            break;
        case BundleItemKind::ParticleEffect:
            m.effect = std::make_shared<ParticleEffectTemplate>();
            m.symbol = m.effect;
            break;
        case BundleItemKind::TextFormat: {
            const auto& f = std::get<BundleTextFormatItem>(item.body);
            m.textFormat = std::make_shared<platform::TextFormat>();
            m.textFormat->font = f.font;
            m.textFormat->size = f.size;
            m.textFormat->color = f.color;
            // The item supplies font, size and color only, so each format made here is centered.
            m.textFormat->align = "center";
            break;
        }
        case BundleItemKind::TextField: {
            const auto& t = std::get<BundleTextFieldItem>(item.body);
            // The style leaves here without the item's text format, which link puts in.
            auto style = std::make_shared<TextStyle>();
            style->multiline = t.multiline;
            style->wordWrap = t.wordWrap;
            m.textField = std::make_shared<TextFieldTemplate>(std::move(style), t.defaultText,
                                                              t.width, t.height);
            m.symbol = m.textField;
            break;
        }
        case BundleItemKind::Sprite:
        case BundleItemKind::Slice9:
        case BundleItemKind::ParticleSystem:
            // Made by makeOnAtlas, once their atlas exists.
            break;
    }
    return m;
}

// Completes the entries make left empty. Sprites and slices become symbols; a particle system sets
// neither symbol nor resource, so it is reached only through the effects that link connects it to.
void BundleBinder::makeOnAtlas(const BundleItem& item, Made& m) const {
    const auto symbolRect = [](const BundleRect& r) {
        return SymbolRect{r.left, r.top, r.right, r.bottom};
    };
    switch (item.kind) {
        case BundleItemKind::Sprite: {
            const auto& s = std::get<BundleSpriteItem>(item.body);
            m.symbol = std::make_shared<SpriteTemplate>(symbolRect(s.rect), symbolRect(s.bounds),
                                                        of(s.atlas).atlas, s.pieceID);
            break;
        }
        case BundleItemKind::Slice9: {
            const auto& s = std::get<BundleSlice9Item>(item.body);
            m.symbol = std::make_shared<SpriteSlice9Template>(
                symbolRect(s.rect), symbolRect(s.bounds), symbolRect(s.slice), of(s.atlas).atlas,
                s.pieceID);
            break;
        }
        case BundleItemKind::ParticleSystem: {
            const auto& p = std::get<BundleParticleSystemItem>(item.body);
            m.particleSystem =
                std::make_shared<ParticleSystemTemplate>(p.system, of(p.atlas).atlas, p.pieceID);
            break;
        }
        default:
            break;
    }
}

// The first pointer that is set picks the registry. Atlases, audio bundles and particle systems
// match no branch, so a name given to one of them registers nothing.
void BundleBinder::registerName(const BundleSymbol& symbol) {
    const Made& m = of(symbol.ref);
    if (m.tag) {
        // The lookup covers the tags the context already holds, not just this bundle's groups.
        if (context_.tags.findTag(symbol.name))
            bundle_error::duplicateTag(symbol.name);
        m.tag->setUserName(symbol.name);
        context_.tags.addTag(symbol.name, m.tag);
    } else if (m.symbol) {
        context_.display.addTemplate(symbol.name, m.symbol);
    } else if (m.textFormat) {
        context_.display.addTextFormat(symbol.name, m.textFormat);
    } else if (m.image) {
        context_.imageManager.registerImage(symbol.name, m.image);
    } else if (m.texture) {
        context_.textureManager.addTexture(symbol.name, m.texture);
    } else if (m.sample) {
        context_.audio.register_sample(symbol.name, m.sample);
    }
}

void BundleBinder::link(const BundleItem& item) {
    // byOffset turns an item's file offset into its index in content_.items, which is its index in
    // made_ too.
    const Made& m = made_[content_.byOffset.at(item.offset)];
    if (item.kind == BundleItemKind::Group) {
        // Members without a resource, such as sprites, samples or text formats, are passed over. A
        // nested group does count, since its tag is its resource.
        for (int32_t member : std::get<BundleGroupItem>(item.body).members)
            if (const LoadableResourcePtr& resource = of(member).resource)
                m.tag->addResource(resource);
    } else if (item.kind == BundleItemKind::Sound) {
        // The reference has to name an audio bundle item, as its pointer is dereferenced here.
        // Binding in item order also fixes the order in which the bundle tells its samples.
        m.sample->bind(of(std::get<BundleSoundItem>(item.body).audioBundle).audioBundle->bundle());
    } else if (item.kind == BundleItemKind::Compound) {
        for (const BundleCompoundChild& c : std::get<BundleCompoundItem>(item.body).children) {
            CompoundChildTemplate child;
            child.a = c.a;
            child.b = c.b;
            child.tx = c.tx;
            child.c = c.c;
            child.d = c.d;
            child.ty = c.ty;
            child.color = c.color;
            child.name = c.name;
            // The child shares the object made earlier, so a compound whose own children are not
            // linked yet can already be used here.
            child.symbol = of(c.templ).symbol;
            m.compound->addChild(std::move(child));
        }
    } else if (item.kind == BundleItemKind::TextField) {
        // The style holds the format item's object itself, the one registered by name.
        m.textField->format->format =
            of(std::get<BundleTextFieldItem>(item.body).format).textFormat;
    } else if (item.kind == BundleItemKind::ParticleEffect) {
        // Systems are added in the order the effect lists them, and effects naming the same item
        // share one system template.
        for (int32_t system : std::get<BundleParticleEffectItem>(item.body).systems)
            m.effect->addSystem(of(system).particleSystem);
    }
}

}  // namespace kestrel
