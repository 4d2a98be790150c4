/*
 * Loads three files into one art object and builds clip trees from it on request. Read hands the
 * object out before the bytes are there; its promise handlers later end in take or fail, and both
 * end in settle, which runs the waiters. FromFiles goes through take directly and lets its errors
 * out. After settling, clip finds a symbol and make copies its item tree, so callers can change
 * their clip without touching the shared content.
 */
#include "shell/loading/LoadingArt.h"

#include <cmath>

#include "bundle/resource/BundleReader.h"
#include "data/Zlib.h"
#include "display/atlas/AtlasTable.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "platform/ImageDecoder.h"
#include "promise/Promise.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

namespace {

// Parts deeper than this are left out (the bundle check refuses cycles already).
constexpr int MaxArtDepth = 32;

std::string ArtReasonText(const Value& reason) {
    return reason.isString() ? reason.asString() : DebugFormat::Format(reason);
}

}  // namespace

// A null store gives art that has already failed, so callers get an object to ask in that case
// too, and clip explains the missing picture.
std::shared_ptr<LoadingArt> LoadingArt::Read(std::shared_ptr<IVirtualFileSystem> vfs) {
    std::shared_ptr<LoadingArt> art(new LoadingArt());
    if (!vfs) {
        art->fail("there is no content store");
        return art;
    }
    // The three files at once: the picture is wanted from the first frames.
    ValueArray reads;
    // The order matters: the handler below takes the results by index as bundle, table and image.
    for (const char* path : {BundlePath, AtlasPath, ImagePath}) {
        try {
            reads.push_back(Value(VFSReadFilePromise::Read(*vfs, Path::FromString(path))));
        } catch (const std::exception& e) {
            // A read that throws while starting becomes a rejected promise, so it reaches the same
            // handler as one that fails later.
            reads.push_back(Value(Promise::Reject(std::string(path) + ": " + e.what())));
        }
    }
    // The handlers hold the art weakly: pending reads do not keep it alive, and once its last
    // owner is gone their results are dropped.
    std::weak_ptr<LoadingArt> weak = art;
    Promise::All(std::move(reads))
        ->then(
            [weak, vfs](const Value& files) -> Value {
                (void)vfs;  // kept until the reads have ended
                if (std::shared_ptr<LoadingArt> self = weak.lock()) {
                    try {
                        const ValueArray& bytes = *files.asArray();
                        self->take(*bytes.at(0).asBytes(), *bytes.at(1).asBytes(),
                                   *bytes.at(2).asBytes());
                    } catch (...) {
                        // Whatever take raises, such as a wrong atlas name or image size, ends as
                        // failed art with that text as the reason.
                        self->fail(CurrentErrorText());
                    }
                }
                return Value();
            },
            [weak](const Value& reason) -> Value {
                if (std::shared_ptr<LoadingArt> self = weak.lock())
                    self->fail(ArtReasonText(reason));
                return Value();
            });
    return art;
}

std::shared_ptr<LoadingArt> LoadingArt::FromFiles(const ByteArray& bundle, const ByteArray& table,
                                                  const ByteArray& image) {
    std::shared_ptr<LoadingArt> art(new LoadingArt());
    art->take(bundle, table, image);
    return art;
}

void LoadingArt::take(const ByteArray& bundle, const ByteArray& table, const ByteArray& image) {
    ByteArray inflated = Zlib::inflateRaw(bundle);
    content_ = BundleReader::Read(inflated);
    // Sprites name only a piece, and pieces_ comes from a single table, so a bundle that refers to
    // another atlas is refused.
    for (const BundleItem& item : content_.items)
        if (item.kind == BundleItemKind::Atlas) {
            const std::string& reference = std::get<BundleReferenceItem>(item.body).reference;
            if (reference != AtlasName)
                throw Error(std::string(BundlePath) + " names the atlas '" + reference +
                            "'; the loading pictures have theirs in '" + AtlasName + "'");
        }
    const AtlasTable pieces = AtlasTable::Read(table);
    platform::DecodedImage decoded =
        platform::ImageDecoder::Decode(image.data(), image.length(), platform::ImageLimits{});
    // The boxes below are computed from the table's size; with an image of another size they would
    // cut out the wrong pixels.
    if (decoded.width != pieces.width || decoded.height != pieces.height)
        throw Error(std::string(ImagePath) + " is " + std::to_string(decoded.width) + " x " +
                    std::to_string(decoded.height) + ", its table says " +
                    std::to_string(pieces.width) + " x " + std::to_string(pieces.height));
    // The table holds fractions of the atlas size: u0 = 0.25 in a table 512 wide gives x0 = 128.
    // Rounding keeps a product just below a whole number from losing a pixel.
    for (const auto& [name, piece] : pieces.pieces)
        pieces_[name] = {static_cast<int32_t>(std::lround(piece.u0 * pieces.width)),
                         static_cast<int32_t>(std::lround(piece.v0 * pieces.height)),
                         static_cast<int32_t>(std::lround(piece.u1 * pieces.width)),
                         static_cast<int32_t>(std::lround(piece.v1 * pieces.height))};
    atlas_ = {decoded.width, decoded.height, std::move(decoded.pixels)};
    // Comes last because waiters may ask for clips and the atlas straight away.
    settle();
}

void LoadingArt::fail(const std::string& reason) {
    // clip recognises failure by a non-empty failure_, so an empty reason must be replaced.
    failure_ = reason.empty() ? "unknown error" : reason;
    content_ = {};
    settle();
}

void LoadingArt::settle() {
    // Set before the waiters run, so that one calling clip gets its picture and one calling
    // whenSettled is served at once. The list is emptied first, so nothing is added to it during
    // the loop.
    settled_ = true;
    for (auto& [alive, fn] : std::exchange(waiters_, {}))
        if (!alive.expired())
            fn();
}

void LoadingArt::whenSettled(std::weak_ptr<void> alive, std::function<void()> fn) const {
    if (settled_) {
        fn();
        return;
    }
    waiters_.emplace_back(std::move(alive), std::move(fn));
}

std::optional<ArtClip> LoadingArt::clip(const std::string& symbol) const {
    if (!settled_)
        return std::nullopt;
    const auto warn = [&](const std::string& why) {
        // emplace succeeds only for a symbol's first warning, which keeps repeated requests quiet.
        if (warned_.emplace(symbol, true).second)
            Log.warning("loading", "The loading picture '$(symbol)' is not shown: $(why)",
                        Record{{"symbol", symbol}, {"why", why}});
    };
    if (!failure_.empty()) {
        warn(std::string(BundlePath) + " cannot be read (" + failure_ + ")");
        return std::nullopt;
    }
    for (const BundleSymbol& s : content_.symbols)
        if (s.name == symbol) {
            // The root keeps its default matrix, which the caller sets to place the picture.
            ArtClip clip = make(content_.at(s.ref), 0);
            clip.name = symbol;
            return clip;
        }
    warn(std::string(BundlePath) + " has no such symbol");
    return std::nullopt;
}

// Builds the tree recursively with the root at depth 0. An item at depth 33 comes back as an empty
// clip: its parent still places and names it, but it has no sprite and no children.
ArtClip LoadingArt::make(const BundleItem& item, int depth) const {
    ArtClip clip;
    if (depth > MaxArtDepth)
        return clip;
    if (item.kind == BundleItemKind::Sprite) {
        const auto& sprite = std::get<BundleSpriteItem>(item.body);
        const auto piece = pieces_.find(sprite.pieceID);
        // A sprite whose piece is not in the table stays in the tree without a rectangle, and no
        // warning is given.
        if (piece != pieces_.end())
            clip.sprite = ArtClip::Sprite{sprite.rect.left,   sprite.rect.top,  sprite.rect.right,
                                          sprite.rect.bottom, piece->second[0], piece->second[1],
                                          piece->second[2],   piece->second[3]};
    } else if (item.kind == BundleItemKind::Compound) {
        for (const BundleCompoundChild& c : std::get<BundleCompoundItem>(item.body).children) {
            ArtClip child = make(content_.at(c.templ), depth + 1);
            // Matrix, tint and name belong to the placement, not the item, so one item used twice
            // gives two separate parts. Matrix2D takes tx third and ty last.
            child.matrix = Matrix2D(c.a, c.b, c.tx, c.c, c.d, c.ty);
            child.color = c.color;
            child.name = c.name.value_or("");
            clip.children.push_back(std::move(child));
        }
    }
    return clip;
}

}  // namespace kestrel
