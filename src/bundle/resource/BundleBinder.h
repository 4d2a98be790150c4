#pragma once
// Makes the objects of a read bundle and registers them with the application's collections, in
// the format's order: each object in reading order (loadable resources registered with the
// resource registry as soon as they exist), then every symbol's name in table order, then the
// links between items in reading order. Sprites, nine-slices and particle systems are built
// around their atlas, which may be read after them: they are made once every other object
// exists, and listen to their atlas from then on (none is a loadable resource, so the
// registry still hears of resources in reading order). Once registering has begun, an error (a
// tag or image name already taken) leaves what was registered before it in place.

#include <memory>
#include <vector>

#include "bundle/resource/AudioBundleResource.h"
#include "bundle/resource/BundleItems.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/atlas/Atlas.h"
#include "display/atlas/CompoundTemplate.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/ParticleEffectTemplate.h"
#include "display/atlas/ParticleSystemTemplate.h"
#include "display/atlas/TextFieldTemplate.h"
#include "display/resource/ResourceTag.h"
#include "display/texture/ImageResource.h"
#include "display/texture/TextureResource.h"

namespace kestrel {

class AudioSample;

class BundleBinder {
public:
    // The objects of one item; which are set depends on its kind.
    struct Made {
        LoadableResourcePtr resource;
        std::shared_ptr<TextureResource> texture;
        std::shared_ptr<ImageResource> image;
        std::shared_ptr<ResourceTag> tag;
        std::shared_ptr<AudioBundleResource> audioBundle;
        std::shared_ptr<AudioSample> sample;
        std::shared_ptr<Atlas> atlas;
        // Every display template; compounds and effects also as themselves, to be filled.
        DisplayTemplatePtr symbol;
        std::shared_ptr<CompoundTemplate> compound;
        std::shared_ptr<ParticleEffectTemplate> effect;
        ParticleSystemTemplatePtr particleSystem;
        std::shared_ptr<TextFieldTemplate> textField;
        TextFormatPtr textFormat;
    };

    BundleBinder(const ResourceBundleContext& context, const BundleContent& content)
        : context_(context), content_(content) {}

    // Makes, registers and links everything.
    void bind();

    // By item index, after bind.
    const std::vector<Made>& made() const { return made_; }

private:
    Made make(const BundleItem& item) const;
    // Sprites, nine-slices and particle systems, once their atlas exists.
    void makeOnAtlas(const BundleItem& item, Made& m) const;
    void registerName(const BundleSymbol& symbol);
    void link(const BundleItem& item);
    const Made& of(int32_t offset) const { return made_[content_.byOffset.at(offset)]; }

    const ResourceBundleContext& context_;
    const BundleContent& content_;
    std::vector<Made> made_;
};

}  // namespace kestrel
