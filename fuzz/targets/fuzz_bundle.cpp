// The resource bundle reader and binder. The input is a bundle file (raw DEFLATE, inflated
// under a cap of 1 MiB) or, when it starts with "RES1", the inflated bundle itself. A bundle
// that reads is written back with the tests' bundle writer (the items in reading order, refs
// as handles), and that must read and write the same bytes again (a fixed point); it is then
// bound into fresh collections, where refusals (text kinds not built, taken names) are clean.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "audio/AudioCollection.h"
#include "bundle/resource/BundleReader.h"
#include "bundle/resource/ResourceBundle.h"
#include "data/Zlib.h"
#include "display/atlas/DisplayCollection.h"
#include "display/particles/ParticleSystem.h"
#include "display/resource/ResourceRegistry.h"
#include "display/resource/ResourceTagSet.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureManager.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFileSystem.h"
#include "support/ResourceBundleWriter.h"

using namespace kestrel;
using testing::BundleRef;

namespace {

// 1u << 20 is 1,048,576 bytes. The cap is handed to the inflater and the result's length is then
// checked against it, so a bundle of exactly that size passes and one byte more is a fault.
constexpr size_t kInflateCap = 1u << 20;

class NoAudioLoader : public IAudioLoader {
public:
    // Nothing in this class settles the promise or keeps hold of it, so a sound bound by this
    // target stays without audio data.
    PromisePtr load(const std::string&) override { return Promise::Create(); }
};

testing::BundleWriterRect rectOf(const BundleRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Makes one writer call for each item, in the order of content.items, because the handles made by
// ref are only right while the written items keep that order. Symbols go first, so their handles
// name items that have not been written yet; items may likewise refer forward.
ByteArray writeBack(const BundleContent& content) {
    testing::ResourceBundleWriter w;
    // Turns an offset of the bundle that was read into the handle the writer takes: if byOffset
    // maps offset 40 to 2, the result is BundleRef{2, 0}. An offset that is not in the map makes
    // at() throw, and since both calls of writeBack run under mustSucceed, the reader must only
    // accept refs that lead to an item.
    auto ref = [&](int32_t offset) {
        return BundleRef{static_cast<int32_t>(content.byOffset.at(offset)), 0};
    };
    for (const BundleSymbol& s : content.symbols)
        w.symbol(s.name, ref(s.ref));
    for (const BundleItem& item : content.items) {
        // There is no default case, so a new item kind needs its own case here; without one the
        // item would be left out of the output while the handles still counted it.
        switch (item.kind) {
            case BundleItemKind::Sprite: {
                const auto& s = std::get<BundleSpriteItem>(item.body);
                w.sprite(rectOf(s.rect), rectOf(s.bounds), ref(s.atlas), s.pieceID);
                break;
            }
            case BundleItemKind::Slice9: {
                const auto& s = std::get<BundleSlice9Item>(item.body);
                w.slice9(rectOf(s.rect), rectOf(s.bounds), rectOf(s.slice), ref(s.atlas),
                         s.pieceID);
                break;
            }
            case BundleItemKind::Compound: {
                std::vector<testing::BundleWriterChild> children;
                // The writer's child is filled by position, with the matrix taken row by row: a,
                // b, tx and then c, d, ty. Swapping two of these numbers would still compile.
                for (const BundleCompoundChild& c :
                     std::get<BundleCompoundItem>(item.body).children)
                    children.push_back(
                        {ref(c.templ), c.a, c.b, c.tx, c.c, c.d, c.ty, c.color, c.name});
                w.compound(children);
                break;
            }
            case BundleItemKind::TextField: {
                const auto& t = std::get<BundleTextFieldItem>(item.body);
                w.textField(ref(t.format), t.defaultText, static_cast<float>(t.width),
                            static_cast<float>(t.height), t.multiline, t.wordWrap);
                break;
            }
            case BundleItemKind::ParticleEffect: {
                std::vector<BundleRef> systems;
                for (int32_t s : std::get<BundleParticleEffectItem>(item.body).systems)
                    systems.push_back(ref(s));
                w.particleEffect(systems);
                break;
            }
            case BundleItemKind::ParticleSystem: {
                const auto& p = std::get<BundleParticleSystemItem>(item.body);
                // The system is saved through its own binary form instead of field by field, so
                // the byte comparison in the entry point covers that form too.
                ByteArray record;
                p.system->saveToBinary(record);
                w.particleSystem(record, ref(p.atlas), p.pieceID);
                break;
            }
            case BundleItemKind::TextFormat: {
                const auto& f = std::get<BundleTextFormatItem>(item.body);
                w.textFormat(f.font, static_cast<float>(f.size), f.color);
                break;
            }
            // Atlas, Image and AudioBundle items share the BundleReferenceItem body, so the kind
            // alone decides which writer call is made.
            case BundleItemKind::Atlas:
                w.atlas(std::get<BundleReferenceItem>(item.body).reference);
                break;
            case BundleItemKind::Texture: {
                const auto& t = std::get<BundleTextureItem>(item.body);
                w.texture(t.reference, t.forcePOT);
                break;
            }
            case BundleItemKind::Image:
                w.image(std::get<BundleReferenceItem>(item.body).reference);
                break;
            case BundleItemKind::Group: {
                std::vector<BundleRef> members;
                for (int32_t m : std::get<BundleGroupItem>(item.body).members)
                    members.push_back(ref(m));
                w.group(members);
                break;
            }
            case BundleItemKind::Sound: {
                const auto& s = std::get<BundleSoundItem>(item.body);
                w.sound(static_cast<int32_t>(s.mode), ref(s.audioBundle), s.reference);
                break;
            }
            case BundleItemKind::AudioBundle:
                w.audioBundle(std::get<BundleReferenceItem>(item.body).reference);
                break;
        }
    }
    return w.content();
}

}  // namespace

// Runs in two stages: first the round trip through reader and writer, then the binding of the
// input bundle itself. Refusing the input ends the run quietly, but once a bundle has been read, a
// failure to write it or to read it again is a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteArray input = fuzz::bytesOf(data, size);
    ByteArray bundle;
    // An input shorter than four bytes gives a shorter prefix, which cannot match, so it is taken
    // as DEFLATE data. A plain bundle skips the inflater and the cap with it.
    if (fuzz::textOf(data, size).substr(0, 4) == "RES1")
        bundle = input;
    else if (!fuzz::readsCleanly([&] { bundle = Zlib::inflateRaw(input, kInflateCap); }))
        return 0;
    else if (bundle.length() > kInflateCap)
        fuzz::fault("a bundle inflated past its cap");

    BundleContent content;
    // The reader works on this variable, as bundle is needed again for the binding below.
    ByteArray reading = bundle;
    if (!fuzz::readsCleanly([&] { content = BundleReader::Read(reading); }))
        return 0;
    ByteArray first;
    fuzz::mustSucceed("writing a bundle that read", [&] { first = writeBack(content); });
    BundleContent again;
    ByteArray rereading = first;
    fuzz::mustSucceed("reading a written bundle", [&] { again = BundleReader::Read(rereading); });
    ByteArray second;
    fuzz::mustSucceed("writing a bundle read back", [&] { second = writeBack(again); });
    // Compares the two written forms and not the input, since an accepted input may lay out the
    // same content in other bytes than the writer does.
    fuzz::expectSame("bundle is not a fixed point", first, second);

    // Built anew for each input, so a name already taken at binding comes from this bundle and not
    // from an earlier run.
    RenderDevice device;
    testsupport::MemoryFileSystem fs;
    ResourceRegistry registry(false, [](const std::string&) { return std::optional<Value>(); });
    ResourceTagSet tags;
    DisplayCollection display;
    TextureManager textures;
    ImageManager images;
    AudioCollection audio(std::make_shared<NoAudioLoader>());
    const ResourceBundleContext context{device, fs, registry, tags, display, textures, images, audio};
    // The result is ignored because a clean refusal is as good an outcome here as a bound bundle.
    fuzz::readsCleanly([&] { ResourceBundle::parse(context, bundle); });
    // Promise work left by the binding or the reset is run while the collections above still
    // exist, and does not carry over into the next input.
    registry.reset();
    Promise::ProcessAll();
    return 0;
}
