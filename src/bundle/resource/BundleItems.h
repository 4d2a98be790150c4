#pragma once
// A resource bundle as read from its inflated bytes: the symbol table and every item reached
// from it, in reading order, with refs kept as the offsets of the items they name. Making and
// registering the objects the items declare is the binder's job.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "bundle/audio/AudioSampleMode.h"
#include "bundle/resource/BundleItemKind.h"

namespace kestrel {

class ParticleSystem;

struct BundleRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct BundleSpriteItem {
    BundleRect rect;
    BundleRect bounds;
    int32_t atlas = 0;
    std::string pieceID;
};

struct BundleSlice9Item {
    BundleRect rect;
    BundleRect bounds;
    BundleRect slice;
    int32_t atlas = 0;
    std::string pieceID;
};

struct BundleCompoundChild {
    int32_t templ = 0;
    double a = 1;
    double b = 0;
    double tx = 0;
    double c = 0;
    double d = 1;
    double ty = 0;
    // Alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7.
    uint32_t color = 0xFFFFFFFF;
    std::optional<std::string> name;
};

struct BundleCompoundItem {
    std::vector<BundleCompoundChild> children;
};

struct BundleTextFieldItem {
    int32_t format = 0;
    std::string defaultText;
    double width = 0;
    double height = 0;
    bool multiline = false;
    bool wordWrap = false;
};

struct BundleParticleEffectItem {
    std::vector<int32_t> systems;
};

struct BundleParticleSystemItem {
    std::shared_ptr<ParticleSystem> system;
    int32_t atlas = 0;
    std::string pieceID;
};

struct BundleTextFormatItem {
    std::string font;
    double size = 0;
    // Red in bits 16 to 23, green 8 to 15, blue 0 to 7.
    uint32_t color = 0;
};

// Atlases, images and audio bundles: a reference naming their files.
struct BundleReferenceItem {
    std::string reference;
};

struct BundleTextureItem {
    std::string reference;
    bool forcePOT = false;
};

struct BundleGroupItem {
    std::vector<int32_t> members;
};

struct BundleSoundItem {
    AudioSampleMode mode = AudioSampleMode::Sync;
    int32_t audioBundle = 0;
    std::string reference;
};

using BundleItemBody =
    std::variant<BundleSpriteItem, BundleSlice9Item, BundleCompoundItem, BundleTextFieldItem,
                 BundleParticleEffectItem, BundleParticleSystemItem, BundleTextFormatItem,
                 BundleReferenceItem, BundleTextureItem, BundleGroupItem, BundleSoundItem>;

struct BundleItem {
    // The offset of the item's tag, which refs name.
    int32_t offset = 0;
    BundleItemKind kind = BundleItemKind::Atlas;
    BundleItemBody body;
};

struct BundleSymbol {
    std::string name;
    int32_t ref = 0;
};

struct BundleContent {
    std::vector<BundleSymbol> symbols;
    // In reading order: the symbols' items in table order, then what they refer to, breadth
    // first, each item once.
    std::vector<BundleItem> items;
    // Item index by offset.
    std::unordered_map<int32_t, size_t> byOffset;

    const BundleItem& at(int32_t offset) const { return items[byOffset.at(offset)]; }
};

}  // namespace kestrel
