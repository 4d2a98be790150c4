#include "platform/ImageDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <zlib.h>

namespace kestrel::platform {

namespace {

uint32_t ReadBig32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The bytes of filtered rows that a width x height image of the file's pixel layout holds:
// per row a filter byte and the packed pixels, over the seven passes when interlaced.
uint64_t PngRowBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool interlaced) {
    const auto rowsOf = [&](uint64_t w, uint64_t h) {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return rowsOf(width, height);
    static constexpr uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr uint32_t y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass)
        total += rowsOf(width > x0[pass] ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0,
                        height > y0[pass] ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0);
    return total;
}

// Pixel memory up to this many times the file's size is taken without a look at the data:
// real images compress far less (an atlas a few times, flat art some tens of times), and
// inflating twice would nearly double their decoding.
constexpr uint64_t kUncheckedPixelsPerFileByte = 64;

// Inflates the file's pixel data (its IDAT chunks, in order) without keeping it, and raises
// unless it holds every row the header declares. The image's memory is taken only after
// this, so a small file that claims a large image fails without taking it, while a real
// image, however well it compresses, passes. What else is wrong with the chunks is left to
// libpng, which reports it.
void CheckPngData(const uint8_t* bytes, size_t size) {
    constexpr size_t kSignature = 8;
    if (size < kSignature + 25)
        return;
    const uint8_t* ihdr = bytes + kSignature + 8;
    const uint32_t width = ReadBig32(ihdr);
    const uint32_t height = ReadBig32(ihdr + 4);
    const uint32_t depth = ihdr[8];
    const uint32_t colourType = ihdr[9];
    const uint32_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const uint64_t needed = PngRowBytes(width, height, depth * channels, ihdr[12] == 1);

    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return;
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};
    uint8_t scratch[16384];
    uint64_t inflated = 0;
    bool ended = false;
    for (size_t at = kSignature; !ended && inflated < needed && size - at >= 12;) {
        // A chunk cut short by the end of the file counts with the bytes it has.
        const size_t length = std::min<size_t>(ReadBig32(bytes + at), size - at - 12);
        const uint8_t* type = bytes + at + 4;
        const uint8_t* body = bytes + at + 8;
        at += 12 + size_t{length};
        if (type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D')
            break;
        if (!(type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T'))
            continue;
        z.next_in = const_cast<Bytef*>(body);
        z.avail_in = static_cast<uInt>(length);
        while (true) {
            z.next_out = scratch;
            z.avail_out = sizeof scratch;
            const int result = inflate(&z, Z_NO_FLUSH);
            inflated += sizeof scratch - z.avail_out;
            if (result == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (result == Z_BUF_ERROR && z.avail_in == 0)
                break;  // the stream goes on in the next chunk
            if (result != Z_OK)
                throw ImageDecodeError(std::string("PNG decoding failed: the pixel data does not "
                                                   "inflate (") +
                                       (z.msg ? z.msg : "zlib error") + ")");
            // Output still pending inflates on the next round, even with the input used up.
            if (inflated >= needed || (z.avail_in == 0 && z.avail_out > 0))
                break;
        }
    }
    if (inflated < needed)
        throw ImageDecodeError("PNG decoding failed: the pixel data ends after " +
                               std::to_string(inflated) + " of the " + std::to_string(needed) +
                               " bytes of its rows");
}

DecodedImage DecodePng(const uint8_t* bytes, size_t size, const ImageLimits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        throw ImageDecodeError(std::string("PNG decoding failed: ") + image.message);
    try {
        ImageDecoder::CheckSize(ImageDecoder::Format::Png, image.width, image.height, limits);
        if (uint64_t{image.width} * image.height * 4 > kUncheckedPixelsPerFileByte * size)
            CheckPngData(bytes, size);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    image.format = PNG_FORMAT_BGRA;
    DecodedImage out;
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        throw ImageDecodeError(std::string("PNG decoding failed: ") + image.message);
    ImageDecoder::Premultiply(out.pixels);
    return out;
}

// libjpeg reports errors by longjmp: the phases below hold no C++ object that a jump could
// skip, and the error text is kept in the manager.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    jpeg_progress_mgr progress;
};

// A progressive file may hold any number of scans, each a pass over the whole image: past
// this many the work is the file's size many times over, and decoding stops.
constexpr int kMaxJpegScans = 256;

// libjpeg's own memory (the coefficients of a file of several scans, two bytes each) is held
// to what the file can fill: each 8 x 8 block takes at least a bit of it. Below this, the
// memory is never refused.
constexpr long kJpegMemoryPerFileByte = 2048;
constexpr long kJpegMemoryFloor = 16L << 20;

void JpegScanLimit(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxJpegScans)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(errors->jump, 1);
}

void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (info->err->msg_code == JERR_NO_BACKING_STORE)
        std::snprintf(errors->message, sizeof errors->message,
                      "its scans need more memory than the file can fill");
    else
        (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings would go to stderr; the decoder stays quiet and keeps going, but for
// data that ends before the image does: libjpeg would fill the rest in grey, so that a few
// bytes could claim any size.
void JpegWarning(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)
        return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message,
                  "the data ends before the image does (at row %u of %u)",
                  static_cast<unsigned>(decompress->output_scanline),
                  static_cast<unsigned>(decompress->image_height));
    std::longjmp(errors->jump, 1);
}

bool JpegReadHeader(jpeg_decompress_struct* info, JpegErrors* errors, const uint8_t* bytes,
                    size_t size) {
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    info->progress = &errors->progress;
    info->mem->max_memory_to_use =
        std::max(kJpegMemoryFloor,
                 static_cast<long>(std::min<size_t>(size, 1u << 30)) * kJpegMemoryPerFileByte);
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    return true;
}

// The rows into `pixels`, or, with a stride of 0, each into the same one row there (a pass
// that only proves the file holds them).
bool JpegReadPixels(jpeg_decompress_struct* info, JpegErrors* errors, uint8_t* pixels,
                    size_t stride) {
    if (setjmp(errors->jump))
        return false;
    info->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + stride * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// One decoding of the file; the pixels are taken once its header has been checked and, for
// an image far larger than the file, once a pass over one row has read every row of it.
class JpegDecoding {
public:
    JpegDecoding(const uint8_t* bytes, size_t size) {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = JpegFail;
        errors_.manager.emit_message = JpegWarning;
        errors_.progress.progress_monitor = JpegScanLimit;
        if (!JpegReadHeader(&info_, &errors_, bytes, size)) {
            jpeg_destroy_decompress(&info_);
            fail();
        }
    }
    ~JpegDecoding() { jpeg_destroy_decompress(&info_); }
    JpegDecoding(const JpegDecoding&) = delete;
    JpegDecoding& operator=(const JpegDecoding&) = delete;

    jpeg_decompress_struct& info() { return info_; }
    void read(uint8_t* pixels, size_t stride) {
        if (!JpegReadPixels(&info_, &errors_, pixels, stride))
            fail();
    }

private:
    [[noreturn]] void fail() {
        throw ImageDecodeError(std::string("JPEG decoding failed: ") + errors_.message);
    }

    jpeg_decompress_struct info_{};
    JpegErrors errors_{};
};

DecodedImage DecodeJpeg(const uint8_t* bytes, size_t size, const ImageLimits& limits) {
    JpegDecoding decoding(bytes, size);
    jpeg_decompress_struct& info = decoding.info();
    ImageDecoder::CheckSize(ImageDecoder::Format::Jpeg, info.image_width, info.image_height,
                            limits);
    DecodedImage out;
    out.width = static_cast<int32_t>(info.image_width);
    out.height = static_cast<int32_t>(info.image_height);
    const size_t stride = static_cast<size_t>(out.width) * 4;
    if (uint64_t{stride} * out.height > kUncheckedPixelsPerFileByte * size) {
        JpegDecoding proof(bytes, size);
        std::vector<uint8_t> row(stride);
        proof.read(row.data(), 0);
    }
    out.pixels.resize(stride * out.height);
    decoding.read(out.pixels.data(), stride);
    // The scaled output size is the declared one: no scaling was asked for.
    if (info.output_width != info.image_width || info.output_height != info.image_height)
        throw ImageDecodeError("JPEG decoding failed: the output size differs from the header");
    return out;
}

// Decodes the whole file into an output of one pixel, so that data that ends early or does
// not decode fails without the image's memory (but for what the decoder itself keeps).
void CheckWebpData(const uint8_t* bytes, size_t size, int width, int height) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw ImageDecodeError("WebP decoding failed: the decoder does not start");
    uint8_t pixel[4];
    config.options.use_scaling = 1;
    config.options.scaled_width = 1;
    config.options.scaled_height = 1;
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixel;
    config.output.u.RGBA.stride = 4;
    config.output.u.RGBA.size = sizeof pixel;
    const VP8StatusCode status = WebPDecode(bytes, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw ImageDecodeError("WebP decoding failed: the data does not hold the image of " +
                               std::to_string(width) + "x" + std::to_string(height) +
                               " it declares");
}

DecodedImage DecodeWebp(const uint8_t* bytes, size_t size, const ImageLimits& limits) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes, size, &features) != VP8_STATUS_OK)
        throw ImageDecodeError("WebP decoding failed: the header does not parse");
    if (features.has_animation)
        throw ImageDecodeError("WebP decoding failed: animated images are not decoded");
    ImageDecoder::CheckSize(ImageDecoder::Format::Webp, features.width, features.height, limits);
    DecodedImage out;
    out.width = features.width;
    out.height = features.height;
    const uint64_t pixelBytes = uint64_t{static_cast<uint32_t>(out.width)} * out.height * 4;
    if (pixelBytes > kUncheckedPixelsPerFileByte * size)
        CheckWebpData(bytes, size, out.width, out.height);
    out.pixels.resize(static_cast<size_t>(pixelBytes));
    if (!WebPDecodeBGRAInto(bytes, size, out.pixels.data(), out.pixels.size(), out.width * 4))
        throw ImageDecodeError("WebP decoding failed: the image data does not decode");
    ImageDecoder::Premultiply(out.pixels);
    return out;
}

}  // namespace

DecodedImage ImageDecoder::Decode(const uint8_t* bytes, size_t size, const ImageLimits& limits) {
    switch (Detect(bytes, size)) {
        case Format::Png:
            return DecodePng(bytes, size, limits);
        case Format::Jpeg:
            return DecodeJpeg(bytes, size, limits);
        case Format::Webp:
            return DecodeWebp(bytes, size, limits);
        case Format::Unknown:
            break;
    }
    throw ImageDecodeError("Image decoding failed: the bytes are not a PNG, JPEG or WebP image");
}

}  // namespace kestrel::platform
