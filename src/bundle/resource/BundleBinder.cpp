#include "bundle/resource/BundleBinder.h"

#include "audio/AudioCollection.h"
#include "bundle/audio/AudioSample.h"
#include "bundle/resource/BundleErrors.h"
#include "display/resource/ResourceRegistry.h"
#include "display/resource/ResourceTagSet.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureManager.h"
#include "render/RenderDevice.h"
#include "vfs/Path.h"

namespace kestrel {
namespace {

bool IsBuilt(BundleItemKind kind) {
    switch (kind) {
        case BundleItemKind::Texture:
        case BundleItemKind::Image:
        case BundleItemKind::Group:
        case BundleItemKind::Sound:
        case BundleItemKind::AudioBundle:
            return true;
        default:
            return false;
    }
}

}  // namespace

void BundleBinder::bind() {
    for (const BundleItem& item : content_.items)
        if (!IsBuilt(item.kind))
            bundle_error::unsupportedItem(item.kind, item.offset);
    made_.reserve(content_.items.size());
    for (const BundleItem& item : content_.items) {
        made_.push_back(make(item));
        if (made_.back().resource)
            context_.resourceRegistry.registerResource(made_.back().resource);
    }
    for (const BundleSymbol& symbol : content_.symbols)
        registerName(symbol);
    for (const BundleItem& item : content_.items)
        link(item);
}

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
        case BundleItemKind::Group:
            // Named by the offset of the group's body, the byte after its tag.
            m.tag = std::make_shared<ResourceTag>("bundle@" + std::to_string(item.offset + 4));
            m.resource = m.tag;
            break;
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
        default:
            bundle_error::unsupportedItem(item.kind, item.offset);
    }
    return m;
}

void BundleBinder::registerName(const BundleSymbol& symbol) {
    const Made& m = of(symbol.ref);
    if (m.tag) {
        if (context_.tags.findTag(symbol.name))
            bundle_error::duplicateTag(symbol.name);
        m.tag->setUserName(symbol.name);
        context_.tags.addTag(symbol.name, m.tag);
    } else if (m.image) {
        context_.imageManager.registerImage(symbol.name, m.image);
    } else if (m.texture) {
        context_.textureManager.addTexture(symbol.name, m.texture);
    } else if (m.sample) {
        context_.audio.register_sample(symbol.name, m.sample);
    }
}

void BundleBinder::link(const BundleItem& item) {
    const Made& m = made_[content_.byOffset.at(item.offset)];
    if (item.kind == BundleItemKind::Group) {
        for (int32_t member : std::get<BundleGroupItem>(item.body).members)
            if (const LoadableResourcePtr& resource = of(member).resource)
                m.tag->addResource(resource);
    } else if (item.kind == BundleItemKind::Sound) {
        m.sample->bind(of(std::get<BundleSoundItem>(item.body).audioBundle).audioBundle->bundle());
    }
}

}  // namespace kestrel
