#pragma once
// The kinds of item a resource bundle declares, each known by the 4-byte tag that begins it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel {

enum class BundleItemKind : int32_t {
    Sprite,
    Slice9,
    Compound,
    TextField,
    ParticleEffect,
    ParticleSystem,
    TextFormat,
    Atlas,
    Texture,
    Image,
    Group,
    Sound,
    AudioBundle,
};

// "SPRT", "S9SP", ...
std::string_view BundleItemTag(BundleItemKind kind);
// A readable name for messages: "sprite", "nine-slice sprite", ...
std::string_view BundleItemKindName(BundleItemKind kind);
// The kind of a tag, or none for a tag no kind has.
std::optional<BundleItemKind> BundleItemKindOfTag(std::string_view tag);

// Sprites, nine-slices, compounds, text fields and particle effects: what a symbol instances.
bool IsDisplayTemplate(BundleItemKind kind);
// Atlases, textures, images, audio bundles and groups: what a group may hold.
bool IsLoadableResource(BundleItemKind kind);

}  // namespace kestrel
