#pragma once
// Writes resource bundles ("RES1": header, symbol table, items) field by field from the stored
// layout, apart from the reader under test, for tests and fuzz seeds. Items are laid out after
// the symbol table in the order they are added, each after `gap` filler bytes; refs name items
// by the handle their adder returned (resolved to offsets when the bundle is written, so they
// may point forwards) or, for broken bundles, as raw offsets. `content()` is the inflated
// bundle, `file()` the raw DEFLATE file that a load reads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Zlib.h"
#include "support/ParticleRecordWriter.h"
#include "utils/BitCast.h"
#include "utils/ByteArray.h"

namespace kestrel::testing {

// An item handle, or a raw offset.
struct BundleRef {
    int32_t item = -1;
    int32_t raw = 0;

    static BundleRef Raw(int32_t offset) { return BundleRef{-1, offset}; }
};

struct BundleWriterRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct BundleWriterChild {
    BundleRef templ;
    double a = 1;
    double b = 0;
    double tx = 0;
    double c = 0;
    double d = 1;
    double ty = 0;
    uint32_t color = 0xFFFFFFFF;
    std::optional<std::string> name;
};

// A child at the identity matrix, opaque white and without a name.
inline BundleWriterChild Child(BundleRef templ) {
    BundleWriterChild child;
    child.templ = templ;
    return child;
}

class ResourceBundleWriter {
public:
    std::string signature = "RES1";
    int32_t version = 65536;
    int32_t features = 0;
    // Set: written in place of the number of symbols.
    std::optional<int32_t> symbolCount;
    size_t gap = 0;

    void symbol(std::string name, BundleRef ref) { symbols_.push_back({std::move(name), ref}); }

    BundleRef sprite(BundleWriterRect rect, BundleWriterRect bounds, BundleRef atlas,
                     const std::string& pieceID) {
        Item item("SPRT");
        item.rect(rect).rect(bounds).ref(atlas).str(pieceID);
        return add(std::move(item));
    }
    BundleRef slice9(BundleWriterRect rect, BundleWriterRect bounds, BundleWriterRect slice,
                     BundleRef atlas, const std::string& pieceID) {
        Item item("S9SP");
        item.rect(rect).rect(bounds).rect(slice).ref(atlas).str(pieceID);
        return add(std::move(item));
    }
    BundleRef compound(const std::vector<BundleWriterChild>& children) {
        Item item("CMPD");
        item.i32(static_cast<int32_t>(children.size()));
        for (const BundleWriterChild& c : children) {
            item.ref(c.templ).f64(c.a).f64(c.b).f64(c.tx).f64(c.c).f64(c.d).f64(c.ty).u32(c.color);
            item.u8(c.name ? 1 : 0);
            if (c.name)
                item.str(*c.name);
        }
        return add(std::move(item));
    }
    BundleRef textField(BundleRef format, const std::string& defaultText, float width, float height,
                        bool multiline, bool wordWrap) {
        Item item("TEXT");
        item.ref(format).str(defaultText).f32(width).f32(height).u8(multiline).u8(wordWrap);
        return add(std::move(item));
    }
    BundleRef particleEffect(const std::vector<BundleRef>& systems) {
        Item item("PTEF");
        item.i32(static_cast<int32_t>(systems.size()));
        for (const BundleRef& s : systems)
            item.ref(s);
        return add(std::move(item));
    }
    BundleRef particleSystem(const RawParticleRecord& record, BundleRef atlas,
                             const std::string& pieceID) {
        Item item("PSYS");
        item.bytes(record.bytes()).ref(atlas).str(pieceID);
        return add(std::move(item));
    }
    // A record given as its bytes, such as a reader's system written back.
    BundleRef particleSystem(const ByteArray& record, BundleRef atlas, const std::string& pieceID) {
        Item item("PSYS");
        item.bytes(record).ref(atlas).str(pieceID);
        return add(std::move(item));
    }
    BundleRef textFormat(const std::string& font, float size, uint32_t color) {
        Item item("TFMT");
        item.str(font).f32(size).u32(color);
        return add(std::move(item));
    }
    BundleRef atlas(const std::string& reference) { return add(Item("ATLS").str(reference)); }
    BundleRef texture(const std::string& reference, bool forcePOT = false,
                      const std::string& format = "rgba") {
        return add(Item("GTEX").str(reference).u8(forcePOT).str(format));
    }
    BundleRef image(const std::string& reference) { return add(Item("IMAG").str(reference)); }
    BundleRef group(const std::vector<BundleRef>& members) {
        Item item("GRUP");
        item.i32(static_cast<int32_t>(members.size()));
        for (const BundleRef& m : members)
            item.ref(m);
        return add(std::move(item));
    }
    BundleRef sound(int32_t mode, BundleRef audioBundle, const std::string& reference) {
        return add(Item("SND1").i32(mode).ref(audioBundle).str(reference));
    }
    BundleRef audioBundle(const std::string& reference) { return add(Item("AUDI").str(reference)); }
    // Any tag followed by any bytes, for unknown and broken items.
    BundleRef raw(const std::string& tag, const ByteArray& body) {
        return add(Item(tag).bytes(body));
    }

    // The offset of an item's tag in the written bundle.
    int32_t offsetOf(BundleRef ref) const {
        if (ref.item < 0)
            return ref.raw;
        size_t at = tableEnd();
        for (int32_t i = 0; i < ref.item; ++i)
            at += gap + items_[static_cast<size_t>(i)].length();
        return static_cast<int32_t>(at + gap);
    }

    ByteArray content() const {
        ByteArray out;
        const Endian le = Endian::LittleEndian;
        out.writeUTFBytes(signature);
        out.writeInt(version, le);
        out.writeInt(features, le);
        out.writeInt(symbolCount ? *symbolCount : static_cast<int32_t>(symbols_.size()), le);
        for (const Symbol& s : symbols_) {
            out.writeUnsignedShort(static_cast<uint16_t>(s.name.size()), le);
            out.writeUTFBytes(s.name);
            out.writeInt(offsetOf(s.ref), le);
        }
        for (const Item& item : items_) {
            for (size_t i = 0; i < gap; ++i)
                out.writeByte(0xA5);
            const size_t start = out.length();
            out.writeBytes(item.data);
            for (const auto& [at, ref] : item.refs)
                out.putInt(start + at, offsetOf(ref), le);
        }
        out.setPosition(0);
        return out;
    }

    ByteArray file() const { return Zlib::deflateRaw(content()); }

private:
    struct Symbol {
        std::string name;
        BundleRef ref;
    };

    struct Item {
        explicit Item(const std::string& tag) { data.writeUTFBytes(tag); }

        ByteArray data;
        // Where in the item each ref is written.
        std::vector<std::pair<size_t, BundleRef>> refs;

        size_t length() const { return data.length(); }
        Item& i32(int32_t v) {
            data.writeInt(v, Endian::LittleEndian);
            return *this;
        }
        Item& u32(uint32_t v) {
            data.writeUnsignedInt(v, Endian::LittleEndian);
            return *this;
        }
        Item& u8(uint8_t v) {
            data.writeByte(v);
            return *this;
        }
        Item& f32(float v) { return u32(bitCast<uint32_t>(v)); }
        Item& f64(double v) {
            data.writeDouble(v, Endian::LittleEndian);
            return *this;
        }
        Item& rect(const BundleWriterRect& r) {
            return f64(r.left).f64(r.top).f64(r.right).f64(r.bottom);
        }
        Item& str(const std::string& s) {
            data.writeUnsignedShort(static_cast<uint16_t>(s.size()), Endian::LittleEndian);
            data.writeUTFBytes(s);
            return *this;
        }
        Item& bytes(const ByteArray& b) {
            data.writeBytes(b);
            return *this;
        }
        Item& ref(BundleRef r) {
            refs.push_back({data.length(), r});
            return i32(0);
        }
    };

    BundleRef add(Item item) {
        items_.push_back(std::move(item));
        return BundleRef{static_cast<int32_t>(items_.size() - 1), 0};
    }

    size_t tableEnd() const {
        size_t at = 16;
        for (const Symbol& s : symbols_)
            at += 6 + s.name.size();
        return at;
    }

    std::vector<Symbol> symbols_;
    std::vector<Item> items_;
};

}  // namespace kestrel::testing
