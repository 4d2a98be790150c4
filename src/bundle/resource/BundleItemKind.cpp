/*
 * Maps item kinds to their 4-byte tags and readable names through one constant table, and sorts
 * kinds into display templates and loadable resources. Going from kind to row is a direct index,
 * going from tag to kind is a linear search.
 */
#include "bundle/resource/BundleItemKind.h"

#include <array>

namespace kestrel {
namespace {

struct KindRow {
    BundleItemKind kind;
    std::string_view tag;
    std::string_view name;
};

// Rows must stand in the order of the enumerators, because rowOf uses the enum value as index:
// ParticleSystem is 5 and so must be the sixth row. A new kind needs its row at the same place and
// a larger array size.
constexpr std::array<KindRow, 13> Kinds{{
    {BundleItemKind::Sprite, "SPRT", "sprite"},
    {BundleItemKind::Slice9, "S9SP", "nine-slice sprite"},
    {BundleItemKind::Compound, "CMPD", "compound"},
    {BundleItemKind::TextField, "TEXT", "text field"},
    {BundleItemKind::ParticleEffect, "PTEF", "particle effect"},
    {BundleItemKind::ParticleSystem, "PSYS", "particle system"},
    {BundleItemKind::TextFormat, "TFMT", "text format"},
    {BundleItemKind::Atlas, "ATLS", "atlas"},
    {BundleItemKind::Texture, "GTEX", "texture"},
    {BundleItemKind::Image, "IMAG", "image"},
    {BundleItemKind::Group, "GRUP", "group"},
    {BundleItemKind::Sound, "SND1", "audio sample"},
    {BundleItemKind::AudioBundle, "AUDI", "audio bundle"},
}};

const KindRow& rowOf(BundleItemKind kind) {
    return Kinds[static_cast<size_t>(kind)];
}

}  // namespace

std::string_view BundleItemTag(BundleItemKind kind) {
    return rowOf(kind).tag;
}

std::string_view BundleItemKindName(BundleItemKind kind) {
    return rowOf(kind).name;
}

// The match is exact, including case: "SPRT" is found, "sprt" yields none.
std::optional<BundleItemKind> BundleItemKindOfTag(std::string_view tag) {
    for (const KindRow& row : Kinds)
        if (row.tag == tag)
            return row.kind;
    return std::nullopt;
}

// No kind is both this and a loadable resource; particle systems, text formats and sounds are
// neither. A new kind counts as neither until it is listed.
bool IsDisplayTemplate(BundleItemKind kind) {
    switch (kind) {
        case BundleItemKind::Sprite:
        case BundleItemKind::Slice9:
        case BundleItemKind::Compound:
        case BundleItemKind::TextField:
        case BundleItemKind::ParticleEffect:
            return true;
        default:
            return false;
    }
}

bool IsLoadableResource(BundleItemKind kind) {
    switch (kind) {
        case BundleItemKind::Atlas:
        case BundleItemKind::Texture:
        case BundleItemKind::Image:
        case BundleItemKind::AudioBundle:
        case BundleItemKind::Group:
            return true;
        default:
            return false;
    }
}

}  // namespace kestrel
