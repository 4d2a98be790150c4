/*
 * Turns numbered state codes and handles into OpenGL ES calls, keeping copies of state that must
 * be restored or applied late. A backend makes its context current and calls start, then
 * configureBackBuffer sizes the output. Handles are GL names; those of textures, programs and
 * vertex buffers are looked up in maps holding sizes, uniform locations and strides. Stream and
 * constant setters only record values, which drawTriangles sends when they have changed. target_
 * selects the back buffer or a texture, and with it the viewport, the y flip and the scissor
 * origin. Calls guarded by live throw once the context is disposed or lost.
 */
#include "platform/gles/GlesGpuContext.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kestrel::platform {

namespace {

// The device's codes, in the order of its tables (code 1 first).
constexpr GLenum BlendFactors[] = {GL_ONE,
                                   GL_ZERO,
                                   GL_DST_ALPHA,
                                   GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_ONE_MINUS_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_SRC_COLOR};
// Code 1 must stay GL_ALWAYS: applyDepth and applyStencil compare with the number 1 to decide
// whether a test can be switched off.
constexpr GLenum Compares[] = {GL_ALWAYS, GL_EQUAL,  GL_GREATER, GL_GEQUAL,
                               GL_LESS,   GL_LEQUAL, GL_NEVER,   GL_NOTEQUAL};
// Code 1 must stay GL_KEEP, since applyStencil reads a 1 in its three actions as leaving the
// stencil alone.
constexpr GLenum StencilOps[] = {GL_KEEP, GL_REPLACE,   GL_ZERO, GL_INVERT,
                                 GL_DECR, GL_DECR_WRAP, GL_INCR, GL_INCR_WRAP};

// Codes are 1-based: comparison 5 reads Compares[4], GL_LESS, while 0 or 9 throws. Callers use
// this inside an argument list, so a bad code throws before that GL call is made.
template <size_t N>
GLenum code(const GLenum (&table)[N], int32_t value, const char* what) {
    if (value < 1 || static_cast<size_t>(value) > N)
        throw GpuError(std::string("unknown ") + what + " code " + std::to_string(value));
    return table[value - 1];
}

// Premultiplied BGRA and RGBA differ by swapping bytes 0 and 2 of every pixel.
void swizzle(uint8_t* pixels, size_t count) {
    // The swap is its own inverse, so uploadTexture and readBackBuffer can share it.
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log. At least
    // one zeroed byte is kept, so cutting at strlen then gives an empty string.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// On success the caller owns the shader; on failure it is deleted here before the throw.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader, so it has to be read before the deletion.
        std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw GpuError((kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log);
    }
    return shader;
}

// Renames the vertex shader's main, so that a wrapper can negate y under render targets.
std::string wrapVertex(const std::string& source) {
    size_t body = 0;
    // GLSL wants #version ahead of other code, so the additions go after that line. With "#version
    // 300 es" the newline is at 15 and body becomes 16; a source without the directive gets them
    // at offset 0.
    if (source.rfind("#version", 0) == 0) {
        body = source.find('\n');
        body = body == std::string::npos ? source.size() : body + 1;
    }
    // The define turns the source's own main into gemvale_main and is undone before the new main,
    // which calls it and then scales y. drawTriangles sets the uniform to 1 or -1.
    return source.substr(0, body) + "uniform float gemvale_flip_y;\n#define main gemvale_main\n" +
           source.substr(body) +
           "\n#undef main\nvoid main() {\n    gemvale_main();\n"
           "    gl_Position.y *= gemvale_flip_y;\n}\n";
}

}  // namespace

GlesGpuContext::GlesGpuContext(bool offscreen) : offscreen_(offscreen) {}

GlesGpuContext::~GlesGpuContext() = default;

void GlesGpuContext::start() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString may return null, hence the first test. setSampler touches the anisotropy
    // parameter only if this is true.
    anisotropy_ = extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic");
    glGenSamplers(Slots, samplers_.data());
    for (int i = 0; i < Slots; ++i) {
        // A bound sampler object overrides the texture's own filter and wrap parameters. Each one
        // stays on its unit, and setSampler changes only its parameters.
        glBindSampler(static_cast<GLuint>(i), samplers_[static_cast<size_t>(i)]);
        // The starting state is repeat, linear, no mips: wrap 4 clamps neither axis, filter 2 is
        // not nearest, and mip code 1 keeps the plain filter.
        setSampler(i, 4, 2, 1);
    }
    // Blending stays enabled from here on. An opaque copy is setBlend(1, 2), that is GL_ONE and
    // GL_ZERO.
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    check("start");
}

std::string GlesGpuContext::driverInfo() const {
    // Answers with a fixed text instead of throwing, so it can be called on a dead context.
    if (disposed_ || backendLost())
        return DisposedDriver;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "") + " " + (renderer ? renderer : "");
}

void GlesGpuContext::live(const char* call) const {
    // disposed_ comes first, so the backend is not asked about a context that debugReset has
    // destroyed.
    if (disposed_ || backendLost())
        throw GpuError(std::string(call) + " on a lost GPU context");
}

void GlesGpuContext::check(const char* call) const {
    // glGetError returns an error recorded earlier and clears it. Setters such as setBlend do not
    // check, so their errors surface under the name of the next call that does.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        throw GpuError(std::string(call) + " failed with GL error " + std::to_string(error));
}

void GlesGpuContext::releaseBackBuffer() {
    if (backFramebuffer_) {
        glDeleteFramebuffers(1, &backFramebuffer_);
        glDeleteRenderbuffers(1, &backColor_);
        if (backDepth_)
            glDeleteRenderbuffers(1, &backDepth_);
    }
    if (resolveFramebuffer_) {
        glDeleteFramebuffers(1, &resolveFramebuffer_);
        glDeleteRenderbuffers(1, &resolveColor_);
    }
    // Zeroed names make a second release do nothing. A zero backFramebuffer_ is also what
    // bindTarget uses for the window's own framebuffer.
    backFramebuffer_ = backColor_ = backDepth_ = resolveFramebuffer_ = resolveColor_ = 0;
}

void GlesGpuContext::configureBackBuffer(int32_t width, int32_t height, int32_t antialias,
                                         bool depthAndStencil) {
    live("configureBackBuffer");
    // Sizes below 1 are raised to 1, so that storage is not requested with an empty size. For a
    // window, recording the size is all that changes before bindTarget.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    if (offscreen_) {
        releaseBackBuffer();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Asking for 16 samples where the driver allows 4 gives 4, and a negative request gives 0.
        // With 0 the multisample storage calls below allocate ordinary single-sampled buffers.
        samples_ = std::clamp(antialias, 0, maxSamples);
        glGenFramebuffers(1, &backFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
        glGenRenderbuffers(1, &backColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, backColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  backColor_);
        if (depthAndStencil) {
            glGenRenderbuffers(1, &backDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_,
                                             height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      backDepth_);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GpuError("back buffer framebuffer is incomplete");
        // glReadPixels cannot read a multisampled framebuffer, so readBackBuffer needs this
        // single-sampled one. It has no depth buffer because only colour is read back.
        if (samples_ > 0) {
            glGenFramebuffers(1, &resolveFramebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
            glGenRenderbuffers(1, &resolveColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      resolveColor_);
        }
    }
    // Reconfiguring also leaves any render target, and bindTarget replaces the framebuffer binding
    // left by the set-up above.
    target_ = 0;
    bindTarget();
    check("configureBackBuffer");
}

void GlesGpuContext::bindTarget() {
    if (target_) {
        const Texture& t = textures_.at(target_);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        // The viewport is separate GL state and has to follow the framebuffer, since a texture and
        // the back buffer can differ in size.
        glViewport(0, 0, t.width, t.height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
        glViewport(0, 0, width_, height_);
    }
}

int32_t GlesGpuContext::targetHeight() const {
    return target_ ? textures_.at(target_).height : height_;
}

void GlesGpuContext::restoreUnit() {
    // createTexture and uploadTexture bind to whichever unit is active, displacing what setTexture
    // put there. Without this, a draw after an upload would sample the wrong texture.
    glBindTexture(GL_TEXTURE_2D, boundTextures_[static_cast<size_t>(activeUnit_)]);
}

// Any texture can be a render target: its framebuffer is made at its first use as one.
GpuHandle GlesGpuContext::createTexture(int32_t width, int32_t height, bool mipmapped, bool) {
    live("createTexture");
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null data reserves level 0 with undefined contents until an upload or a rendering fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Without mips a mip filter would leave the texture incomplete.
    const int32_t levels =
        mipmapped ? static_cast<int32_t>(std::floor(std::log2(std::max(width, height)))) : 0;
    // A mipmapped 256 by 64 texture gets levels 0 to 8, because log2(256) is 8; a width of 300
    // also rounds down to 8. Levels above 0 get storage only through uploadTexture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    // The two zeros mean that no framebuffer or depth buffer exists yet; beginRenderTarget fills
    // them in.
    textures_[texture] = Texture{width, height, 0, 0};
    restoreUnit();
    check("createTexture");
    return texture;
}

void GlesGpuContext::uploadTexture(GpuHandle texture, int32_t level, int32_t width, int32_t height,
                                   const uint8_t* bgra) {
    live("uploadTexture");
    // The input is const, so the bytes are swapped in a copy. It must hold width * height * 4
    // bytes for this level, and the cast makes the product size_t before it can overflow int32_t.
    std::vector<uint8_t> rgba(bgra, bgra + static_cast<size_t>(width) * height * 4);
    swizzle(rgba.data(), static_cast<size_t>(width) * height);
    glBindTexture(GL_TEXTURE_2D, texture);
    // This replaces the level's storage but not the recorded size. Level 0 must keep the size
    // given to createTexture, which the viewport and depth buffer are taken from.
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    restoreUnit();
    check("uploadTexture");
}

void GlesGpuContext::deleteTexture(GpuHandle texture) {
    auto it = textures_.find(texture);
    // Unknown handles, and calls after debugReset, are ignored rather than reported.
    if (it == textures_.end() || disposed_)
        return;
    // The entry owns both objects, so they go with the texture; 0 means that one was never made.
    if (it->second.framebuffer)
        glDeleteFramebuffers(1, &it->second.framebuffer);
    if (it->second.depthStencil)
        glDeleteRenderbuffers(1, &it->second.depthStencil);
    glDeleteTextures(1, &texture);
    // boundTextures_ has to forget the name too, or restoreUnit would bind it again after a later
    // upload.
    textures_.erase(it);
    // GL unbinds a deleted texture from every unit.
    for (GLuint& bound : boundTextures_)
        if (bound == texture)
            bound = 0;
}

GpuHandle GlesGpuContext::createProgram(const std::string& vertex, const std::string& fragment) {
    live("createProgram");
    const GLuint vs = compile(GL_VERTEX_SHADER, wrapVertex(vertex));
    GLuint fs = 0;
    // compile deletes its own failed shader, but the vertex shader already exists and would leak
    // if the fragment shader threw.
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    for (GLuint i = 0; i < Slots; ++i)
        glBindAttribLocation(program, i, ("va" + std::to_string(i)).c_str());
    // Attribute bindings take effect only at linking, so they come first. They tie va3 to location
    // 3, letting applyStreams use the slot number as the location for any program.
    glLinkProgram(program);
    // An attached shader is only marked here and is freed along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        glDeleteProgram(program);
        throw GpuError("link: " + log);
    }
    // A location of -1 means the linked program does not use that uniform, and drawTriangles skips
    // it. uploaded and flipped start at 0, which matches neither registers_ (from 1 up) nor a flip
    // of 1 or -1, so the first draw sends both.
    Program p;
    p.vc = glGetUniformLocation(program, "vc");
    p.fc = glGetUniformLocation(program, "fc");
    p.flip = glGetUniformLocation(program, "gemvale_flip_y");
    // glUniform1i acts on the current program, so the new one is made current briefly. fs2 is set
    // to unit 2 once, as a program keeps its uniform values.
    glUseProgram(program);
    for (int i = 0; i < Slots; ++i) {
        const GLint sampler = glGetUniformLocation(program, ("fs" + std::to_string(i)).c_str());
        if (sampler >= 0)
            glUniform1i(sampler, i);
    }
    // The caller's program is put back, so creating one does not change what is drawn next.
    glUseProgram(program_);
    programs_[program] = p;
    check("createProgram");
    return program;
}

void GlesGpuContext::deleteProgram(GpuHandle program) {
    if (disposed_ || !programs_.erase(program))
        return;
    // GL defers deleting a program that is in use, so it is unbound first. With program_ at 0,
    // drawTriangles returns early until setProgram is called.
    if (program_ == program) {
        program_ = 0;
        glUseProgram(0);
    }
    glDeleteProgram(program);
}

GpuHandle GlesGpuContext::createIndexBuffer(int32_t count, const uint8_t* zeros) {
    live("createIndexBuffer");
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    // Indices are 16-bit, so 600 of them take 1200 bytes, and zeros must supply that many.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, zeros,
                 GL_DYNAMIC_DRAW);
    check("createIndexBuffer");
    return buffer;
}

GpuHandle GlesGpuContext::createVertexBuffer(int32_t vertices, int32_t wordsPerVertex,
                                             const uint8_t* zeros) {
    live("createVertexBuffer");
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A word is 4 bytes: 100 vertices of 5 words take 2000 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices) * 4 * wordsPerVertex, zeros,
                 GL_DYNAMIC_DRAW);
    // applyStreams takes the stride from here and disables a slot whose buffer has no entry.
    vertexStrides_[buffer] = wordsPerVertex;
    check("createVertexBuffer");
    return buffer;
}

void GlesGpuContext::uploadIndices(GpuHandle buffer, const uint8_t* data, int32_t count) {
    live("uploadIndices");
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    // Writing starts at the buffer's beginning, and count must fit the size it was created with.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 2, data);
}

void GlesGpuContext::uploadVertices(GpuHandle buffer, const uint8_t* data, int32_t bytes) {
    live("uploadVertices");
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The size here is in bytes, unlike the index count in uploadIndices.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    streamsDirty_ = true;
}

void GlesGpuContext::clear(double red, double green, double blue, double alpha, double depth,
                           uint32_t stencil, uint32_t mask) {
    live("clear");
    // A clear writes every channel whatever the masks and the scissor say.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                 static_cast<float>(alpha));
    glClearDepthf(static_cast<float>(depth));
    glClearStencil(static_cast<GLint>(stencil));
    // The mask adds 1 for colour, 2 for depth and 4 for stencil, so 5 clears colour and stencil.
    GLbitfield bits = 0;
    if (mask & 1)
        bits |= GL_COLOR_BUFFER_BIT;
    if (mask & 2)
        bits |= GL_DEPTH_BUFFER_BIT;
    if (mask & 4)
        bits |= GL_STENCIL_BUFFER_BIT;
    glClear(bits);
    // The depth mask, stencil mask and scissor return to their recorded values. The colour mask
    // needs no restoring, as nothing else here changes it.
    glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
    glStencilMask(static_cast<GLuint>(stencilWrite_));
    if (scissor_)
        glEnable(GL_SCISSOR_TEST);
}

void GlesGpuContext::setProgram(GpuHandle program) {
    live("setProgram");
    // An unknown handle becomes 0, which makes later draws do nothing.
    program_ = programs_.count(program) ? program : 0;
    glUseProgram(program_);
}

void GlesGpuContext::setTexture(int32_t slot, GpuHandle texture) {
    live("setTexture");
    // An unknown or deleted handle unbinds the unit instead of raising a GL error.
    const GLuint bound = textures_.count(texture) ? texture : 0;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
    glBindTexture(GL_TEXTURE_2D, bound);
    // restoreUnit relies on these two fields matching the GL state, so a bind made elsewhere must
    // update them or be undone.
    activeUnit_ = slot;
    boundTextures_.at(static_cast<size_t>(slot)) = bound;
}

void GlesGpuContext::setSampler(int32_t slot, int32_t wrap, int32_t filter, int32_t mipFilter) {
    live("setSampler");
    const GLuint s = samplers_.at(static_cast<size_t>(slot));
    // Wrap 1 clamps both axes, 2 only U and 3 only V; other values repeat both.
    const bool clampU = wrap == 1 || wrap == 2;
    const bool clampV = wrap == 1 || wrap == 3;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    const bool nearest = filter == 1;
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    // Magnification never uses mips, so the mip code affects only this filter. Filter 2 with mip
    // code 3 gives GL_LINEAR_MIPMAP_LINEAR; a mip code other than 2 or 3 keeps the plain one.
    GLenum minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (mipFilter == 2)
        minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    else if (mipFilter == 3)
        minFilter = nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    if (anisotropy_) {
        // Filters from 3 up are linear with anisotropy: 3 gives 2, 4 gives 4 and 5 gives 8. Lower
        // ones reset it to 1, so an earlier setting does not linger.
        const float levels = filter >= 3 ? static_cast<float>(1 << (filter - 2)) : 1.0f;
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, levels);
    }
}

void GlesGpuContext::setStream(int32_t slot, GpuHandle buffer, int32_t offsetWords,
                               int32_t format) {
    live("setStream");
    // The offset is in words, and nothing is checked until applyStreams turns the record into a GL
    // pointer.
    streams_.at(static_cast<size_t>(slot)) = Stream{buffer, offsetWords, format};
    streamsDirty_ = true;
}

void GlesGpuContext::applyStreams() {
    for (GLuint slot = 0; slot < Slots; ++slot) {
        const Stream& s = streams_[slot];
        auto stride = vertexStrides_.find(s.buffer);
        // An empty slot, a format outside 1 to 5 or an unknown buffer turns the attribute off, so
        // that the draw does not read from an old pointer.
        if (!s.buffer || s.format < 1 || s.format > 5 || stride == vertexStrides_.end()) {
            glDisableVertexAttribArray(slot);
            continue;
        }
        // glVertexAttribPointer captures the buffer bound at that moment, so each slot binds its
        // own first.
        glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
        glEnableVertexAttribArray(slot);
        const auto offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(s.offset) * 4);
        // Offset and stride are converted from words to bytes: offset 3 in a 5-word vertex becomes
        // 12 with a stride of 20.
        const GLsizei bytes = stride->second * 4;
        // Format 5 is four bytes scaled to 0..1. Formats 1 to 4 are themselves the number of
        // floats.
        if (s.format == 5)
            glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, bytes, offset);
        else
            glVertexAttribPointer(slot, s.format, GL_FLOAT, GL_FALSE, bytes, offset);
    }
    streamsDirty_ = false;
}

void GlesGpuContext::setVertexConstant(int32_t index, const double (&value)[4]) {
    // No live check is needed, as only the shadow array is written. Register 2 fills floats 8 to
    // 11.
    if (index < 0 || index >= VertexRegisters)
        throw GpuError("vertex constant register " + std::to_string(index) + " (0 to 127)");
    for (int i = 0; i < 4; ++i)
        vc_[static_cast<size_t>(index * 4 + i)] = static_cast<float>(value[i]);
    // One counter covers both register files, so a change to either makes the next draw upload
    // both.
    ++registers_;
}

void GlesGpuContext::setFragmentConstant(int32_t index, const double (&value)[4]) {
    if (index < 0 || index >= FragmentRegisters)
        throw GpuError("fragment constant register " + std::to_string(index) + " (0 to 63)");
    for (int i = 0; i < 4; ++i)
        fc_[static_cast<size_t>(index * 4 + i)] = static_cast<float>(value[i]);
    ++registers_;
}

void GlesGpuContext::setBlend(int32_t source, int32_t destination) {
    live("setBlend");
    // Both codes are looked up before the call, so an unknown one leaves the blend state as it
    // was.
    glBlendFunc(code(BlendFactors, source, "blend factor"),
                code(BlendFactors, destination, "blend factor"));
}

void GlesGpuContext::applyDepth() {
    // Depth writes need the test on; an always-passing test without writes needs nothing.
    if (depthWrite_ || depthCompare_ != 1)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
    glDepthFunc(code(Compares, depthCompare_, "comparison"));
}

void GlesGpuContext::setDepth(bool write, int32_t compare) {
    live("setDepth");
    depthWrite_ = write;
    depthCompare_ = compare;
    // setDepth(false, 1) turns the test off, while setDepth(true, 1) keeps it on so that depth is
    // still written.
    applyDepth();
}

void GlesGpuContext::applyStencil() {
    // With GL_ALWAYS and three times GL_KEEP the stencil can neither reject nor change a pixel, so
    // the test is turned off.
    const bool active =
        stencilCompare_ != 1 || stencilPass_ != 1 || stencilDepthFail_ != 1 || stencilFail_ != 1;
    if (active)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    glStencilFunc(code(Compares, stencilCompare_, "comparison"), stencilRef_,
                  static_cast<GLuint>(stencilRead_));
    glStencilMask(static_cast<GLuint>(stencilWrite_));
    // GL takes the actions in the order stencil fail, depth fail, both pass, which is the reverse
    // of setStencilActions.
    glStencilOp(code(StencilOps, stencilFail_, "stencil action"),
                code(StencilOps, stencilDepthFail_, "stencil action"),
                code(StencilOps, stencilPass_, "stencil action"));
}

void GlesGpuContext::setStencilReference(int32_t value, int32_t readMask, int32_t writeMask) {
    live("setStencilReference");
    stencilRef_ = value;
    stencilRead_ = readMask;
    stencilWrite_ = writeMask;
    // The reference and read mask share one GL call with the comparison, so either setter
    // reapplies the whole recorded state.
    applyStencil();
}

void GlesGpuContext::setStencilActions(int32_t compare, int32_t bothPass, int32_t depthFail,
                                       int32_t stencilFail) {
    live("setStencilActions");
    stencilCompare_ = compare;
    stencilPass_ = bothPass;
    stencilDepthFail_ = depthFail;
    stencilFail_ = stencilFail;
    applyStencil();
}

void GlesGpuContext::beginRenderTarget(GpuHandle texture, bool depthAndStencil) {
    live("beginRenderTarget");
    auto it = textures_.find(texture);
    if (it == textures_.end())
        throw GpuError("render target texture " + std::to_string(texture) + " does not exist");
    // A reference, so that the names made below land in the map, where deleteTexture finds them.
    Texture& t = it->second;
    if (!t.framebuffer) {
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    // The depth buffer is added when first asked for and then stays attached, even in later passes
    // that do not request it. It takes the texture's size.
    if (depthAndStencil && !t.depthStencil) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glGenRenderbuffers(1, &t.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depthStencil);
    }
    // bindTarget reads target_, so it must be set first. The completeness check then applies to
    // the framebuffer just bound.
    target_ = texture;
    bindTarget();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GpuError("render target framebuffer is incomplete");
}

void GlesGpuContext::endRenderTarget() {
    live("endRenderTarget");
    target_ = 0;
    bindTarget();
}

void GlesGpuContext::setScissor(double left, double top, double right, double bottom) {
    live("setScissor");
    const auto x = static_cast<GLint>(std::lround(left));
    // The width is rounded from the difference, not from rounded edges, and an inverted rectangle
    // becomes empty instead of negative, which GL rejects.
    const auto w = static_cast<GLsizei>(std::max(0L, std::lround(right - left)));
    const auto h = static_cast<GLsizei>(std::max(0L, std::lround(bottom - top)));
    // The back buffer's rows count from its bottom; a render target's from its top.
    const auto y =
        static_cast<GLint>(target_ ? std::lround(top) : targetHeight() - std::lround(bottom));
    // On a back buffer 600 high, top 100 and bottom 250 give y = 350 and h = 150. In a texture the
    // same rectangle starts at y = 100.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    scissor_ = true;
}

void GlesGpuContext::unsetScissor() {
    live("unsetScissor");
    glDisable(GL_SCISSOR_TEST);
    scissor_ = false;
}

void GlesGpuContext::drawTriangles(GpuHandle indices, int32_t firstIndex, int32_t triangles) {
    live("drawTriangles");
    // Without a program, an index buffer or a positive count there is nothing to draw, and this is
    // not an error.
    if (!program_ || !indices || triangles <= 0)
        return;
    if (streamsDirty_)
        applyStreams();
    Program& p = programs_.at(program_);
    // Uniform values belong to each program, so each remembers the version it last received.
    // Switching back to a program uploads again only if a register was set meanwhile.
    if (p.uploaded != registers_) {
        if (p.vc >= 0)
            glUniform4fv(p.vc, VertexRegisters, vc_.data());
        if (p.fc >= 0)
            glUniform4fv(p.fc, FragmentRegisters, fc_.data());
        p.uploaded = registers_;
    }
    // The sign is also kept per program, so the uniform is sent only when this program last drew
    // with the other one.
    const float flip = target_ ? -1.0f : 1.0f;
    if (p.flipped != flip && p.flip >= 0) {
        glUniform1f(p.flip, flip);
        p.flipped = flip;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    // The offset is in bytes: firstIndex 6 starts at byte 12.
    glDrawElements(GL_TRIANGLES, triangles * 3, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 2));
    check("drawTriangles");
}

void GlesGpuContext::present() {
    live("present");
    swapBuffers();
}

std::vector<uint8_t> GlesGpuContext::readBackBuffer() {
    live("readBackBuffer");
    GLuint source = backFramebuffer_;
    if (resolveFramebuffer_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolveFramebuffer_;
    }
    // Multisampled contents are read from the resolve framebuffer, others directly from the back
    // buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, source);
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Reading moved the framebuffer binding, so the current target is bound again before anything
    // else is drawn.
    bindTarget();
    check("readBackBuffer");
    std::vector<uint8_t> out(bottomUp.size());
    // GL returns the bottom row first. With height 3, output row 0 comes from row 2 and row 2 from
    // row 0.
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
    swizzle(out.data(), out.size() / 4);
    return out;
}

void GlesGpuContext::debugReset() {
    if (disposed_)
        return;
    // Set before the context goes, so later calls stop at live. The maps are only emptied; their
    // GL objects are not deleted one by one.
    disposed_ = true;
    textures_.clear();
    programs_.clear();
    vertexStrides_.clear();
    destroyContext();
}

}  // namespace kestrel::platform
