/*
 * Parses a bundle by following refs instead of scanning the bytes in sequence. The header and
 * symbol table come first, and each ref met there or inside an item adds its offset to a queue the
 * first time it is seen. The queue is then worked through until no new offsets appear, each entry
 * producing one item. Two indexes stay in step throughout, the place of an offset in the queue and
 * the place of its item in the result. Structural checks run last, on the finished content.
 */
#include "bundle/resource/BundleReader.h"

#include <string>

#include "bundle/resource/BundleCursor.h"
#include "bundle/resource/BundleErrors.h"
#include "bundle/resource/BundleStructureCheck.h"
#include "display/particles/ParticleSystem.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// The fewest bytes of one entry of each counted list: a symbol (empty name and ref), a
// compound child (ref, six doubles, colour, name flag) and a ref.
constexpr size_t kSymbolBytes = 6;
// This comes to 57 bytes, so with 120 bytes left a compound may claim at most 2 children. The
// optional name is not counted, since a child without one ends at its flag.
constexpr size_t kChildBytes = 4 + 6 * 8 + 4 + 1;
constexpr size_t kRefBytes = 4;

// Holds the state of a single read. It is good for one run, which moves the content out at the
// end.
class Reading {
public:
    explicit Reading(ByteArray& data) : data_(data), in_(data) {}

    BundleContent run() {
        // The signature is compared on the raw bytes before the cursor is used, so data shorter
        // than 4 bytes is reported as a wrong format, not as truncated.
        if (data_.length() < 4 || data_.view().substr(0, 4) != "RES1")
            bundle_error::invalidSignature();
        in_.seek(4);
        const int32_t version = in_.readInt("header version");
        const int32_t features = in_.readInt("header features");
        // Both header words are read before either is judged, so a header cut off after the
        // version is reported as truncated whatever the version says.
        if (version != BundleReader::kVersion)
            bundle_error::versionMismatch();
        if (features != 0)
            bundle_error::featuresMismatch();
        const int32_t count = in_.readCount("symbol count", kSymbolBytes);
        content_.symbols.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            BundleSymbol symbol;
            symbol.name = in_.readString("symbol name");
            symbol.ref = ref("symbol ref");
            content_.symbols.push_back(std::move(symbol));
        }
        // The queue grows while it is read: items are read breadth first.
        for (size_t i = 0; i < queue_.size(); ++i)
            readItem(queue_[i]);
        // Refs may point to items read later, so their kinds, cycles and depth can be judged only
        // once the queue is empty.
        BundleStructureCheck::Check(content_);
        return std::move(content_);
    }

private:
    // Reads a ref and queues its target on first sight. The index stored is the queue size before
    // the push, which is also where the item will land in items. For refs 40, 90, 40 the map holds
    // 40 at 0 and 90 at 1; the third emplace fails, so nothing is queued twice, and a cycle of
    // refs cannot keep the loop running.
    int32_t ref(std::string_view element) {
        const int32_t offset = in_.readRef(element);
        if (content_.byOffset.emplace(offset, queue_.size()).second)
            queue_.push_back(offset);
        return offset;
    }

    // A counted list of refs: the count is checked against the bytes left before anything is
    // reserved.
    std::vector<int32_t> refs(std::string_view count, std::string_view element) {
        const int32_t n = in_.readCount(count, kRefBytes);
        std::vector<int32_t> out;
        out.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            out.push_back(ref(element));
        return out;
    }

    // The four names only label errors; the values are stored as left, top, right, bottom, and the
    // separate statements fix that order.
    BundleRect rect(std::string_view left, std::string_view top, std::string_view right,
                    std::string_view bottom) {
        BundleRect r;
        r.left = in_.readDouble(left);
        r.top = in_.readDouble(top);
        r.right = in_.readDouble(right);
        r.bottom = in_.readDouble(bottom);
        return r;
    }

    void readItem(int32_t offset) {
        in_.seek(static_cast<size_t>(offset));
        const std::string tag = in_.readTag("item tag");
        const std::optional<BundleItemKind> kind = BundleItemKindOfTag(tag);
        if (!kind)
            bundle_error::unknownItem(tag, offset);
        BundleItem item;
        item.offset = offset;
        item.kind = *kind;
        item.body = readBody(*kind, offset);
        // Adds the bytes from the tag to the end of the body. As each offset is read once, the
        // total can pass the bundle's length only if items share bytes: in a 100-byte bundle,
        // items of 60 and 50 bytes must overlap.
        read_ += in_.position() - static_cast<size_t>(offset);
        if (read_ > data_.length())
            bundle_error::overlappingItems(offset);
        // Exactly one item is appended per queue entry, in queue order, which keeps the indexes in
        // byOffset right. Skipping an item here would shift all later ones.
        content_.items.push_back(std::move(item));
    }

    // Reads the fields after the tag. The statements follow the byte layout, so they cannot be
    // reordered even where the struct fields look independent. Refs are queued here but not
    // followed, so nesting in the data causes no recursion.
    BundleItemBody readBody(BundleItemKind kind, int32_t offset) {
        switch (kind) {
            case BundleItemKind::Sprite: {
                BundleSpriteItem s;
                s.rect = rect("SPRT left", "SPRT top", "SPRT right", "SPRT bottom");
                s.bounds = rect("SPRT boundsLeft", "SPRT boundsTop", "SPRT boundsRight",
                                "SPRT boundsBottom");
                s.atlas = ref("SPRT atlas");
                s.pieceID = in_.readString("SPRT pieceID");
                return s;
            }
            case BundleItemKind::Slice9: {
                BundleSlice9Item s;
                s.rect = rect("S9SP left", "S9SP top", "S9SP right", "S9SP bottom");
                s.bounds = rect("S9SP boundsLeft", "S9SP boundsTop", "S9SP boundsRight",
                                "S9SP boundsBottom");
                s.slice =
                    rect("S9SP sliceLeft", "S9SP sliceTop", "S9SP sliceRight", "S9SP sliceBottom");
                s.atlas = ref("S9SP atlas");
                s.pieceID = in_.readString("S9SP pieceID");
                return s;
            }
            case BundleItemKind::Compound: {
                BundleCompoundItem c;
                const int32_t count = in_.readCount("CMPD child count", kChildBytes);
                c.children.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) {
                    BundleCompoundChild child;
                    child.templ = ref("CMPD child template");
                    child.a = in_.readDouble("CMPD child a");
                    child.b = in_.readDouble("CMPD child b");
                    child.tx = in_.readDouble("CMPD child tx");
                    child.c = in_.readDouble("CMPD child c");
                    child.d = in_.readDouble("CMPD child d");
                    child.ty = in_.readDouble("CMPD child ty");
                    child.color = in_.readUnsigned("CMPD child color");
                    // Without the flag no name bytes follow and the name stays unset, which
                    // differs from a name that is present but empty.
                    if (in_.readBool("CMPD child has-name"))
                        child.name = in_.readString("CMPD child name");
                    c.children.push_back(std::move(child));
                }
                return c;
            }
            case BundleItemKind::TextField: {
                BundleTextFieldItem t;
                t.format = ref("TEXT format");
                t.defaultText = in_.readString("TEXT defaultText");
                t.width = in_.readFloat("TEXT width");
                t.height = in_.readFloat("TEXT height");
                t.multiline = in_.readBool("TEXT multiline");
                t.wordWrap = in_.readBool("TEXT wordWrap");
                return t;
            }
            case BundleItemKind::ParticleEffect: {
                BundleParticleEffectItem e;
                e.systems = refs("PTEF system count", "PTEF system");
                return e;
            }
            case BundleItemKind::ParticleSystem: {
                BundleParticleSystemItem p;
                p.system = std::make_shared<ParticleSystem>();
                // The particle system reads from the byte array itself, which keeps a position
                // separate from the cursor's. The position is handed over before loading and taken
                // back afterwards, so the atlas ref is read from where the loader stopped.
                data_.setPosition(in_.position());
                try {
                    p.system->loadFromBinary(data_);
                } catch (const Error& e) {
                    // Rethrown as a bundle error so that the message carries the item's offset.
                    // Only Error and types derived from it are converted.
                    bundle_error::invalidParticleSystem(offset, e.what());
                }
                in_.seek(data_.position());
                p.atlas = ref("PSYS atlas");
                p.pieceID = in_.readString("PSYS pieceID");
                return p;
            }
            case BundleItemKind::TextFormat: {
                BundleTextFormatItem f;
                f.font = in_.readString("TFMT font");
                f.size = in_.readFloat("TFMT size");
                f.color = in_.readUnsigned("TFMT colour");
                return f;
            }
            case BundleItemKind::Atlas:
                return BundleReferenceItem{in_.readFileReference("ATLS reference")};
            case BundleItemKind::Texture: {
                BundleTextureItem t;
                t.reference = in_.readFileReference("GTEX reference");
                t.forcePOT = in_.readBool("GTEX forcePOT");
                // The format is checked and then dropped, as "rgba" is the one value accepted. It
                // is read after the reference, which lets the error name the texture.
                const std::string format = in_.readString("GTEX format");
                if (format != "rgba")
                    bundle_error::invalidTextureFormat(format, t.reference);
                return t;
            }
            case BundleItemKind::Image:
                return BundleReferenceItem{in_.readFileReference("IMAG reference")};
            case BundleItemKind::Group: {
                BundleGroupItem g;
                g.members = refs("GRUP member count", "GRUP member");
                return g;
            }
            case BundleItemKind::Sound: {
                BundleSoundItem s;
                const int32_t mode = in_.readInt("SND1 mode");
                // The range is checked before the cast, so that no value outside 0 to 2 becomes an
                // AudioSampleMode.
                if (mode < 0 || mode > 2)
                    bundle_error::invalidAudioMode(mode);
                s.mode = static_cast<AudioSampleMode>(mode);
                s.audioBundle = ref("SND1 audio bundle");
                s.reference = in_.readString("SND1 reference");
                return s;
            }
            case BundleItemKind::AudioBundle:
                return BundleReferenceItem{in_.readFileReference("AUDI reference")};
        }
        bundle_error::unknownItem(BundleItemTag(kind), offset);
    }

    // The same array the cursor reads, kept as a non-const reference because loading a particle
    // system moves its position.
    ByteArray& data_;
    BundleCursor in_;
    BundleContent content_;
    // Offsets in order of first sight. Entries are not removed after reading, since the queue's
    // size supplies the next item index.
    std::vector<int32_t> queue_;
    // Bytes read by items so far, tags included; the header and symbol table are not counted.
    size_t read_ = 0;
};

}  // namespace

BundleContent BundleReader::Read(ByteArray& data) {
    return Reading(data).run();
}

}  // namespace kestrel
