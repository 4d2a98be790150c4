/*
 * Turns GPU calls into lines of text in one list, which take() hands over and empties. Apart from
 * the releases and debugReset, the calls that record run live() first, so a call on a lost context
 * throws before it uses up a handle or leaves a line. Numbers are written in a fixed way and bulk
 * data as a hash, so equal calls give equal text that can be compared. No pixels or buffers are
 * kept; only the back buffer's size is remembered, for readBackBuffer and the size getters.
 */
#include "platform/headless/RecordingGpuContext.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kestrel::platform {

namespace {

// Nine significant digits are enough to tell any two floats apart, while 1.0 stays "1" and a third
// becomes "0.333333333"; doubles that differ only further on give the same text. The longest
// result, such as "-1.23456789e-308", has 16 characters and fits the buffer.
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The wide parameter takes handles, signed sizes and unsigned masks alike without loss of 32-bit
// values, and a bool becomes 0 or 1, as in "mips=1".
std::string n(int64_t v) {
    return std::to_string(v);
}

// The xor must come before the multiply, and the product wraps at 32 bits by the rules of unsigned
// arithmetic. A size of 0 reads no data and gives the starting value, "811c9dc5".
std::string fnv(const uint8_t* data, size_t size) {
    constexpr uint32_t prime = 16777619u;
    uint32_t h = 2166136261u;
    // Each byte needs its own xor and multiply; eight a round keep the loop's own steps from
    // doubling a whole texture's cost.
    size_t i = 0;
    // Adding to i and not subtracting from size keeps sizes under 8 from wrapping round. For 19
    // bytes two rounds take bytes 0 to 15 and the loop below takes 16 to 18.
    for (; i + 8 <= size; i += 8) {
        h = (h ^ data[i]) * prime;
        h = (h ^ data[i + 1]) * prime;
        h = (h ^ data[i + 2]) * prime;
        h = (h ^ data[i + 3]) * prime;
        h = (h ^ data[i + 4]) * prime;
        h = (h ^ data[i + 5]) * prime;
        h = (h ^ data[i + 6]) * prime;
        h = (h ^ data[i + 7]) * prime;
    }
    for (; i < size; ++i)
        h = (h ^ data[i]) * prime;
    char text[16];
    // Padding with zeros gives each hash the same eight characters, whatever its value.
    std::snprintf(text, sizeof text, "%08x", h);
    return text;
}

// A line of labels and whole numbers written into a fixed buffer and made a string once,
// without the temporaries of operator+ (the per-draw lines are recorded many times a frame).
class Line {
public:
    // N counts the label's closing zero, so N - 1 characters are copied. put("texture ", 3) copies
    // eight and adds the digit, and a following put(" t", 12) makes "texture 3 t12". Labels must
    // be string literals, since a partly filled char array would be copied whole.
    template <size_t N>
    Line& put(const char (&label)[N], int64_t value) {
        std::memcpy(at_, label, N - 1);
        at_ = std::to_chars(at_ + N - 1, std::end(text_), value).ptr;
        return *this;
    }
    // to_chars writes no closing zero, so the length has to come from at_.
    std::string str() const { return std::string(text_, static_cast<size_t>(at_ - text_)); }

private:
    // Copying a label is not checked against this size, so a longer chain needs the sum done
    // again. The draw line has 24 label characters and three numbers of at most 20 each, 84 in
    // all.
    char text_[96];
    // Points into this same object, so a Line must not be copied or moved; put() returns a
    // reference to keep a chain on one buffer.
    char* at_ = text_;
};

}  // namespace

// Does not go through live(), so a caller can still ask after the loss and learn of it from the
// answer.
std::string RecordingGpuContext::driverInfo() const {
    return lost_ ? DisposedDriver : DriverName;
}

void RecordingGpuContext::record(std::string line) {
    lines_.push_back(std::move(line));
}

void RecordingGpuContext::live(const char* call) const {
    if (lost_)
        throw GpuError(std::string(call) + " on a lost GPU context");
}

// A moved-from vector has no promised contents, so it is cleared before being used again.
std::vector<std::string> RecordingGpuContext::take() {
    std::vector<std::string> out = std::move(lines_);
    lines_.clear();
    // The next frame records about as many lines: room for them at once, not by doubling.
    lines_.reserve(out.size());
    return out;
}

void RecordingGpuContext::configureBackBuffer(int32_t width, int32_t height, int32_t antialias,
                                              bool depthAndStencil) {
    live("configureBackBuffer");
    width_ = width;
    height_ = height;
    record("backbuffer " + n(width) + "x" + n(height) + " aa=" + n(antialias) +
           " depthStencil=" + n(depthAndStencil));
}

GpuHandle RecordingGpuContext::createTexture(int32_t width, int32_t height, bool mipmapped,
                                             bool renderTarget) {
    live("createTexture");
    // Textures and programs each have their own counter, and no handle is given out twice, even
    // after a delete.
    const GpuHandle t = nextTexture_++;
    record("createTexture t" + n(t) + " " + n(width) + "x" + n(height) + " mips=" + n(mipmapped) +
           " target=" + n(renderTarget));
    return t;
}

void RecordingGpuContext::uploadTexture(GpuHandle texture, int32_t level, int32_t width,
                                        int32_t height, const uint8_t* bgra) {
    live("uploadTexture");
    // Four bytes a pixel are read, so a 2x2 level needs 16 bytes behind the pointer. The cast
    // comes first so that the product is computed in size_t.
    record("uploadTexture t" + n(texture) + " level=" + n(level) + " " + n(width) + "x" +
           n(height) + " fnv=" + fnv(bgra, static_cast<size_t>(width) * height * 4));
}

// Silent on a lost context, so owners can release their textures after the loss without an
// exception.
void RecordingGpuContext::deleteTexture(GpuHandle texture) {
    if (!lost_)
        record("deleteTexture t" + n(texture));
}

GpuHandle RecordingGpuContext::createProgram(const std::string& vertex,
                                             const std::string& fragment) {
    live("createProgram");
    // The log is used up by the one failure: the next createProgram succeeds, and the refused one
    // takes no handle. An empty log means no failure is waiting.
    if (!compileFailure_.empty()) {
        std::string log = std::move(compileFailure_);
        compileFailure_.clear();
        throw GpuError(log);
    }
    const GpuHandle p = nextProgram_++;
    record("createProgram p" + n(p) +
           " vertex=" + fnv(reinterpret_cast<const uint8_t*>(vertex.data()), vertex.size()) +
           " fragment=" + fnv(reinterpret_cast<const uint8_t*>(fragment.data()), fragment.size()));
    return p;
}

void RecordingGpuContext::deleteProgram(GpuHandle program) {
    if (!lost_)
        record("deleteProgram p" + n(program));
}

GpuHandle RecordingGpuContext::createIndexBuffer(int32_t count, const uint8_t* zeros) {
    live("createIndexBuffer");
    // Index and vertex buffers share this counter, so an index buffer made first is b1 and a
    // vertex buffer made next is b2.
    const GpuHandle b = nextBuffer_++;
    // An index takes two bytes, so 6 indices hash 12 bytes.
    record("createIndexBuffer b" + n(b) + " indices=" + n(count) +
           " fnv=" + fnv(zeros, static_cast<size_t>(count) * 2));
    return b;
}

GpuHandle RecordingGpuContext::createVertexBuffer(int32_t vertices, int32_t wordsPerVertex,
                                                  const uint8_t* zeros) {
    live("createVertexBuffer");
    const GpuHandle b = nextBuffer_++;
    // A word is four bytes: 4 vertices of 5 words hash 80 bytes.
    record("createVertexBuffer b" + n(b) + " vertices=" + n(vertices) +
           " words=" + n(wordsPerVertex) +
           " fnv=" + fnv(zeros, static_cast<size_t>(vertices) * 4 * wordsPerVertex));
    return b;
}

void RecordingGpuContext::uploadIndices(GpuHandle buffer, const uint8_t* data, int32_t count) {
    live("uploadIndices");
    record("uploadIndices b" + n(buffer) + " count=" + n(count) +
           " fnv=" + fnv(data, static_cast<size_t>(count) * 2));
}

// The size is given in bytes here, while uploadIndices takes a count of indices and doubles it.
void RecordingGpuContext::uploadVertices(GpuHandle buffer, const uint8_t* data, int32_t bytes) {
    live("uploadVertices");
    record("uploadVertices b" + n(buffer) + " bytes=" + n(bytes) +
           " fnv=" + fnv(data, static_cast<size_t>(bytes)));
}

void RecordingGpuContext::clear(double red, double green, double blue, double alpha, double depth,
                                uint32_t stencil, uint32_t mask) {
    live("clear");
    record("clear " + num(red) + " " + num(green) + " " + num(blue) + " " + num(alpha) +
           " depth=" + num(depth) + " stencil=" + n(stencil) + " mask=" + n(mask));
}

void RecordingGpuContext::setProgram(GpuHandle program) {
    live("setProgram");
    record("program p" + n(program));
}

void RecordingGpuContext::setTexture(int32_t slot, GpuHandle texture) {
    live("setTexture");
    record(Line().put("texture ", slot).put(" t", texture).str());
}

void RecordingGpuContext::setSampler(int32_t slot, int32_t wrap, int32_t filter,
                                     int32_t mipFilter) {
    live("setSampler");
    record("sampler " + n(slot) + " wrap=" + n(wrap) + " filter=" + n(filter) +
           " mip=" + n(mipFilter));
}

void RecordingGpuContext::setStream(int32_t slot, GpuHandle buffer, int32_t offsetWords,
                                    int32_t format) {
    live("setStream");
    record("stream " + n(slot) + " b" + n(buffer) + " offset=" + n(offsetWords) +
           " format=" + n(format));
}

// The array reference makes the compiler refuse anything but four values. A line reads like "vc0 1
// 0 0 0.5", and fragment constants differ only in the "fc" prefix.
void RecordingGpuContext::setVertexConstant(int32_t index, const double (&v)[4]) {
    live("setVertexConstant");
    record("vc" + n(index) + " " + num(v[0]) + " " + num(v[1]) + " " + num(v[2]) + " " + num(v[3]));
}

void RecordingGpuContext::setFragmentConstant(int32_t index, const double (&v)[4]) {
    live("setFragmentConstant");
    record("fc" + n(index) + " " + num(v[0]) + " " + num(v[1]) + " " + num(v[2]) + " " + num(v[3]));
}

// Modes are written as the numbers passed in, without checking or naming them, here and in the
// depth, stencil, sampler and stream calls.
void RecordingGpuContext::setBlend(int32_t source, int32_t destination) {
    live("setBlend");
    record("blend " + n(source) + " " + n(destination));
}

void RecordingGpuContext::setDepth(bool write, int32_t compare) {
    live("setDepth");
    record("depth write=" + n(write) + " compare=" + n(compare));
}

void RecordingGpuContext::setStencilReference(int32_t value, int32_t readMask, int32_t writeMask) {
    live("setStencilReference");
    record("stencilRef " + n(value) + " read=" + n(readMask) + " write=" + n(writeMask));
}

void RecordingGpuContext::setStencilActions(int32_t compare, int32_t bothPass, int32_t depthFail,
                                            int32_t stencilFail) {
    live("setStencilActions");
    record("stencilActions compare=" + n(compare) + " pass=" + n(bothPass) +
           " depthFail=" + n(depthFail) + " stencilFail=" + n(stencilFail));
}

void RecordingGpuContext::beginRenderTarget(GpuHandle texture, bool depthAndStencil) {
    live("beginRenderTarget");
    record("renderTarget t" + n(texture) + " depthStencil=" + n(depthAndStencil));
}

// Records the return to the back buffer without checking that a render target was begun.
void RecordingGpuContext::endRenderTarget() {
    live("endRenderTarget");
    record("backBuffer");
}

void RecordingGpuContext::setScissor(double left, double top, double right, double bottom) {
    live("setScissor");
    record("scissor " + num(left) + " " + num(top) + " " + num(right) + " " + num(bottom));
}

void RecordingGpuContext::unsetScissor() {
    live("unsetScissor");
    record("noScissor");
}

// Built with Line like setTexture; a quad from the third one on reads "draw b1 first=12
// triangles=2".
void RecordingGpuContext::drawTriangles(GpuHandle indices, int32_t firstIndex, int32_t triangles) {
    live("drawTriangles");
    record(Line()
               .put("draw b", indices)
               .put(" first=", firstIndex)
               .put(" triangles=", triangles)
               .str());
}

void RecordingGpuContext::present() {
    live("present");
    record("present");
}

std::vector<uint8_t> RecordingGpuContext::readBackBuffer() {
    live("readBackBuffer");
    record("readBack");
    // Zero bytes of the configured size, four a pixel; before configureBackBuffer the size is 0
    // and the result is empty.
    return std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4, 0);
}

void RecordingGpuContext::debugReset() {
    // Recorded before the flag is set, so the log shows the reset once; a second call adds
    // nothing, and lose() leaves no line at all.
    if (!lost_)
        record("debugReset");
    lost_ = true;
}

}  // namespace kestrel::platform
