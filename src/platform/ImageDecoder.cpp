#include "platform/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

namespace kestrel::platform {

namespace {

DecodedImage DecodePng(const uint8_t* bytes, size_t size, const ImageLimits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        throw ImageDecodeError(std::string("PNG decoding failed: ") + image.message);
    try {
        ImageDecoder::CheckSize(ImageDecoder::Format::Png, image.width, image.height, limits);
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
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings would go to stderr; the decoder stays quiet and keeps going.
void JpegQuiet(j_common_ptr) {}

bool JpegReadHeader(jpeg_decompress_struct* info, JpegErrors* errors, const uint8_t* bytes,
                    size_t size) {
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    info->progress = &errors->progress;
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    return true;
}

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

DecodedImage DecodeJpeg(const uint8_t* bytes, size_t size, const ImageLimits& limits) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.output_message = JpegQuiet;
    errors.progress.progress_monitor = JpegScanLimit;
    struct Destroy {
        jpeg_decompress_struct* info;
        ~Destroy() { jpeg_destroy_decompress(info); }
    };
    if (!JpegReadHeader(&info, &errors, bytes, size)) {
        jpeg_destroy_decompress(&info);
        throw ImageDecodeError(std::string("JPEG decoding failed: ") + errors.message);
    }
    Destroy destroy{&info};
    ImageDecoder::CheckSize(ImageDecoder::Format::Jpeg, info.image_width, info.image_height,
                            limits);
    DecodedImage out;
    out.width = static_cast<int32_t>(info.image_width);
    out.height = static_cast<int32_t>(info.image_height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    if (!JpegReadPixels(&info, &errors, out.pixels.data(), static_cast<size_t>(out.width) * 4))
        throw ImageDecodeError(std::string("JPEG decoding failed: ") + errors.message);
    // The scaled output size is the declared one: no scaling was asked for.
    if (info.output_width != info.image_width || info.output_height != info.image_height)
        throw ImageDecodeError("JPEG decoding failed: the output size differs from the header");
    return out;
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
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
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
