#pragma once
// The errors of a damaged or unusable resource bundle, each a KestrelError whose code starts
// with "bundle." and whose message names the element and its offset in the inflated bundle.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bundle/resource/BundleItemKind.h"

namespace kestrel::bundle_error {

// The header's own three, as the format defines them.
[[noreturn]] void invalidSignature();
[[noreturn]] void versionMismatch();
[[noreturn]] void featuresMismatch();
// A ref that leads to a tag no item kind has; the tag's bytes are shown printable.
[[noreturn]] void unknownItem(std::string_view tag, int32_t offset);
[[noreturn]] void invalidTextureFormat(const std::string& format, const std::string& reference);
[[noreturn]] void invalidAudioMode(int32_t mode);
// A file reference that is absolute or has an empty, "." or ".." part.
[[noreturn]] void referenceOutsideFolder(std::string_view element, size_t offset,
                                         const std::string& reference);
[[noreturn]] void duplicateTag(const std::string& name);

// The data ends before `element`, which starts at `offset`.
[[noreturn]] void truncated(std::string_view element, size_t offset);
// A count below 0 or beyond what the bytes left can hold.
[[noreturn]] void invalidCount(std::string_view element, size_t offset, int32_t count, size_t left);
// A ref outside the bundle.
[[noreturn]] void invalidRef(std::string_view element, size_t offset, int32_t ref, size_t length);
// A ref to an item of another kind than its field requires.
[[noreturn]] void wrongKind(std::string_view element, int32_t offset, BundleItemKind found,
                            int32_t ref, std::string_view expected);
// A compound or group that reaches itself.
[[noreturn]] void cycle(BundleItemKind kind, int32_t offset);
// A chain of compounds or groups longer than `max` below the item.
[[noreturn]] void tooDeep(BundleItemKind kind, int32_t offset, int32_t max);
// Items that together read more bytes than the bundle holds, so some read the same bytes.
[[noreturn]] void overlappingItems(int32_t offset);
[[noreturn]] void invalidParticleSystem(int32_t offset, const std::string& why);

}  // namespace kestrel::bundle_error
