/*
 * Turns each kind of bundle failure into a thrown KestrelError made of a fixed code, a message
 * with $(name) placeholders and a record of the values for them. Each function only assembles
 * those three and hands them to raise, the single place that throws, so none of them returns to
 * its caller. Readers rely on this: after a failed check they go on without a return or an else
 * branch.
 */
#include "bundle/resource/BundleErrors.h"

#include "error/KestrelError.h"

namespace kestrel::bundle_error {
namespace {

// The keys in params must match the $(name) placeholders of the message, so renaming one means
// renaming the other. The record is moved into shared ownership, so it lives as long as the
// exception needs it.
[[noreturn]] void raise(const char* code, const char* message, Record params = {}) {
    throw KestrelError(code, message, std::make_shared<Record>(std::move(params)));
}

// Offsets, counts and refs all travel as doubles. A 32-bit integer fits a double exactly, and a
// size_t does up to 2 to the power 53.
Value number(double v) {
    return Value(v);
}

// Keeps damaged bytes from putting control characters into a message. Printable ASCII, 0x20 to
// 0x7E, is copied as it is, a backslash included, and other bytes become an escape of two hex
// digits: a newline, 0x0A, is written as \x0A.
std::string printable(std::string_view bytes) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        // Plain char may be signed, and a byte such as 0xFF would then be negative and index
        // outside Hex.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

}  // namespace

void invalidSignature() {
    raise("bundle.invalid", "Resource bundle has invalid format");
}

void versionMismatch() {
    raise("bundle.version_mismatch", "Resource bundle version is invalid");
}

void featuresMismatch() {
    raise("bundle.features_mismatch", "Resource bundle has unknown features");
}

void unknownItem(std::string_view tag, int32_t offset) {
    raise("bundle.unknown_item", "Bundle contains unknown signature $(sig) at offset $(offset)",
          {{"sig", printable(tag)}, {"offset", number(offset)}});
}

void invalidTextureFormat(const std::string& format, const std::string& reference) {
    raise("bundle.invalid_texture_format", "Invalid texture format $(format) for texture $(ref)",
          {{"format", format}, {"ref", reference}});
}

void invalidAudioMode(int32_t mode) {
    raise("bundle.invalid_audio_mode", "Audio sample mode is set to invalid value $(mode)",
          {{"mode", number(mode)}});
}

void duplicateTag(const std::string& name) {
    raise("bundle.duplicate_tag", "Duplicate tag name '$(name)'", {{"name", name}});
}

void truncated(std::string_view element, size_t offset) {
    raise("bundle.truncated", "Resource bundle ends inside $(element) at offset $(offset)",
          {{"element", std::string(element)}, {"offset", number(static_cast<double>(offset))}});
}

void invalidCount(std::string_view element, size_t offset, int32_t count, size_t left) {
    raise("bundle.invalid_count",
          "Bundle $(element) at offset $(offset) is $(count), which the $(left) bytes left "
          "cannot hold",
          {{"element", std::string(element)},
           {"offset", number(static_cast<double>(offset))},
           {"count", number(count)},
           {"left", number(static_cast<double>(left))}});
}

// The offset is where the reference's length prefix starts, not where the offending part of the
// path lies.
void referenceOutsideFolder(std::string_view element, size_t offset, const std::string& reference) {
    raise("bundle.invalid_reference",
          "Bundle $(element) at offset $(offset) names the file $(ref), which is not a plain path "
          "inside the bundle folder",
          {{"element", std::string(element)},
           {"offset", number(static_cast<double>(offset))},
           {"ref", printable(reference)}});
}

// Two offsets are involved: offset is where the ref itself is stored, ref is the place it points
// to.
void invalidRef(std::string_view element, size_t offset, int32_t ref, size_t length) {
    raise("bundle.invalid_ref",
          "Bundle $(element) at offset $(offset) refers to offset $(ref), outside the $(length) "
          "bytes of the bundle",
          {{"element", std::string(element)},
           {"offset", number(static_cast<double>(offset))},
           {"ref", number(ref)},
           {"length", number(static_cast<double>(length))}});
}

// Here offset is the item that holds the ref and ref is the item it leads to; found describes the
// latter, expected is free text for what the field accepts.
void wrongKind(std::string_view element, int32_t offset, BundleItemKind found, int32_t ref,
               std::string_view expected) {
    raise("bundle.wrong_kind",
          "Bundle $(element) of the item at offset $(offset) refers to the $(found) at offset "
          "$(ref), where it needs $(expected)",
          {{"element", std::string(element)},
           {"offset", number(offset)},
           {"found", std::string(BundleItemKindName(found))},
           {"ref", number(ref)},
           {"expected", std::string(expected)}});
}

void cycle(BundleItemKind kind, int32_t offset) {
    raise("bundle.cycle", "Bundle $(kind) at offset $(offset) contains itself",
          {{"kind", std::string(BundleItemKindName(kind))}, {"offset", number(offset)}});
}

void tooDeep(BundleItemKind kind, int32_t offset, int32_t max) {
    raise("bundle.too_deep",
          "Bundle $(kind) at offset $(offset) nests more than $(max) levels deep",
          {{"kind", std::string(BundleItemKindName(kind))},
           {"offset", number(offset)},
           {"max", number(max)}});
}

void overlappingItems(int32_t offset) {
    raise("bundle.overlapping_items",
          "Bundle item at offset $(offset) reads bytes that other items were read from",
          {{"offset", number(offset)}});
}

// The reason is the text of the error caught while the particle system was loading, passed on so
// that the cause is not lost.
void invalidParticleSystem(int32_t offset, const std::string& why) {
    raise("bundle.invalid_particle_system",
          "Bundle particle system at offset $(offset) is invalid: $(why)",
          {{"offset", number(offset)}, {"why", why}});
}

}  // namespace kestrel::bundle_error
