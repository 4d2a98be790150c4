/*
 * Draws one bitmap over the default framebuffer in the middle of someone else's GL work. draw()
 * saves the state it is about to change, has prepare() build or reuse the GL objects for the
 * current context, uploads and draws, then restores everything on one shared exit path. The
 * loaded_ flag and the stored size let a later call repeat the last bitmap without uploading it
 * again.
 */
#include "platform/sdl/SdlOverlayQuad.h"

namespace kestrel::platform {
namespace {

// Positions arrive already in clip space, computed in draw(), so no matrix or uniform is needed.
const char* const VertexShader =
    "#version 300 es\n"
    "layout(location = 0) in vec2 position;\n"
    "layout(location = 1) in vec2 uv;\n"
    "out vec2 v;\n"
    "void main() { v = uv; gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* const FragmentShader =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 v;\n"
    "uniform sampler2D image;\n"
    "out vec4 color;\n"
    "void main() { color = texture(image, v); }\n";

// Returns 0 when compilation fails, after deleting the shader; prepare() tests for that.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

SdlOverlayQuad::~SdlOverlayQuad() {
    // GL names mean something only in their own context. With another one current, these calls
    // could delete that context's objects instead.
    if (context_ && SDL_GL_GetCurrentContext() == context_) {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(1, &texture_);
    }
}

// Leaves its own vertex array, buffer and texture bound, so it must be called between the save and
// restore in draw().
bool SdlOverlayQuad::prepare() {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current)
        return false;
    // A failed build is remembered too: program_ stays 0 and the shaders are not compiled again on
    // every draw in this context.
    if (current == context_)
        return program_ != 0;
    context_ = current;
    // The old names are dropped without deleting them, because they belong to the previous
    // context. Clearing loaded_ means the caller must supply a bitmap again.
    program_ = vao_ = vbo_ = texture_ = 0;
    loaded_ = false;
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexShader);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentShader);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // The linked program keeps its attached shaders alive until it is deleted, and GL ignores a 0
    // here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!program_)
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Each vertex is four floats, 16 bytes: x and y first, then u and v starting at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete. Nearest also keeps pixels sharp, as the quad is drawn at the bitmap's own
    // size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool SdlOverlayQuad::draw(const uint8_t* rgba, int32_t width, int32_t height, double x, double y,
                          int32_t pw, int32_t ph) {
    if (pw <= 0 || ph <= 0)
        return false;
    GLint program, vao, arrayBuffer, activeTexture, texture, sampler, framebuffer, unpackBuffer;
    GLint viewport[4], unpackAlignment, unpackRowLength, srcRgb, dstRgb, srcAlpha, dstAlpha,
        equationRgb, equationAlpha;
    GLboolean mask[4];
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The caller's active unit is saved first, then unit 0 is selected, so the texture and sampler
    // read next are those of the unit this quad uses.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength);
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLenum switches[] = {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST,
                               GL_CULL_FACE};
    GLboolean enabled[5];
    for (size_t i = 0; i < 5; ++i)
        enabled[i] = glIsEnabled(switches[i]);

    bool drawn = false;
    if (prepare()) {
        // A bound sampler object would override the filter and wrap settings of the texture.
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        if (rgba && width > 0 && height > 0) {
            // With an unpack buffer bound, GL would take rgba as an offset into it. The two
            // settings below describe tightly packed rows.
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba);
            loaded_ = true;
            width_ = width;
            height_ = height;
        }
        if (loaded_) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glViewport(0, 0, pw, ph);
            for (GLenum s : switches)
                glDisable(s);
            // Blending was switched off with the rest in the loop above, so it has to be turned on
            // again.
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            // The colour is already multiplied by alpha, so the source factor is one.
            // Half-transparent red (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5).
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Pixels become clip coordinates from -1 to 1, with y flipped because it counts down
            // from the top. In an 800 by 600 framebuffer, x = 200 gives -0.5 and y = 150 gives
            // 0.5.
            const auto nx = [&](double v) { return static_cast<float>(v / pw * 2 - 1); };
            const auto ny = [&](double v) { return static_cast<float>(1 - v / ph * 2); };
            const float l = nx(x), r = nx(x + width_), t = ny(y), b = ny(y + height_);
            // Strip order is top left, top right, bottom left, bottom right. The first uploaded
            // row lies at v = 0, so it is paired with the top edge.
            const float quad[] = {l, t, 0, 0, r, t, 1, 0, l, b, 0, 1, r, b, 1, 1};
            glUseProgram(program_);
            glBindVertexArray(vao_);
            glBindBuffer(GL_ARRAY_BUFFER, vbo_);
            glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            drawn = true;
        }
    }

    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // Unit 0 is still active here, so its texture must go back before the caller's active unit is
    // restored.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBindSampler(0, static_cast<GLuint>(sampler));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength);
    glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                        static_cast<GLenum>(srcAlpha), static_cast<GLenum>(dstAlpha));
    glBlendEquationSeparate(static_cast<GLenum>(equationRgb), static_cast<GLenum>(equationAlpha));
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    for (size_t i = 0; i < 5; ++i) {
        if (enabled[i])
            glEnable(switches[i]);
        else
            glDisable(switches[i]);
    }
    return drawn;
}

}  // namespace kestrel::platform
