#include "platform/sdl/SdlTextEntry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/text/PixelMath.h"

namespace kestrel::platform {

namespace {

constexpr int32_t LargestSide = 4096;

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

TextEntryClipboard SdlClipboard() {
    return {[]() { return ReadSdlClipboard(); },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }};
}

// Fills a rectangle of a premultiplied BGRA bitmap with an opaque colour, clipped to it.
void Fill(std::vector<uint8_t>& px, int32_t width, int32_t height, double x1, double y1, double x2,
          double y2, uint8_t b, uint8_t g, uint8_t r) {
    const int32_t left = std::clamp(SaturatingFloor(x1), 0, width);
    const int32_t right = std::clamp(SaturatingCeil(x2), 0, width);
    const int32_t top = std::clamp(SaturatingFloor(y1), 0, height);
    const int32_t bottom = std::clamp(SaturatingCeil(y2), 0, height);
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
}

}  // namespace

SdlTextEntry::~SdlTextEntry() {
    if (glContext_ && SDL_GL_GetCurrentContext() == glContext_) {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteTextures(1, &texture_);
    }
}

void SdlTextEntry::show(const TextEntryField& field, ITextEntryListener& listener) {
    field_ = field;
    model_.setMultiline(field.field.multiline());
    model_.setText(field.field.text());
    listener_ = &listener;
    focused_ = false;
}

void SdlTextEntry::focus() {
    if (!listener_)
        return;
    focused_ = true;
    model_.selectAll();
    SDL_Rect rect;
    rect.x = SaturatingFloor(field_.tx);
    rect.y = SaturatingFloor(field_.ty);
    rect.w = SaturatingCeil(field_.field.width() * std::abs(field_.a));
    rect.h = SaturatingCeil(field_.field.height() * std::abs(field_.d));
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextEntry::hide() {
    if (focused_)
        SDL_StopTextInput();
    listener_ = nullptr;
    focused_ = false;
    model_.setText("");
}

void SdlTextEntry::blur() {
    focused_ = false;
    SDL_StopTextInput();
    if (listener_)
        listener_->onEntryFocusLost();
}

void SdlTextEntry::changed() {
    if (listener_)
        listener_->onEntryChanged();
}

bool SdlTextEntry::contains(double x, double y) const {
    const double u = (x - field_.tx) / field_.a, v = (y - field_.ty) / field_.d;
    return u >= 0 && v >= 0 && u <= field_.field.width() && v <= field_.field.height();
}

SdlTextEntry::Route SdlTextEntry::route(const SDL_Event& event) {
    if (!listener_)
        return Route::Stage;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!contains(event.button.x, event.button.y))
                return Route::Stage;
            if (event.type == SDL_MOUSEBUTTONDOWN && !focused_) {
                focused_ = true;
                SDL_StartTextInput();
            }
            return Route::Field;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!focused_)
                return Route::Stage;
            std::optional<KeyEvent> key = SdlKeys::Event(event.key);
            if (key && key->down && !listener_->onEntryKey(*key) && listener_ &&
                model_.key(*key, SdlClipboard()))
                changed();
            return Route::Field;
        }
        case SDL_TEXTINPUT:
            if (focused_) {
                model_.insert(event.text.text);
                changed();
            }
            return Route::Taken;
        case SDL_TEXTEDITING:
            if (focused_)
                model_.setComposition(event.edit.text);
            return Route::Taken;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_)
                blur();
            return Route::Stage;
        default:
            return Route::Stage;
    }
}

void SdlTextEntry::paint(std::vector<uint8_t>& px, int32_t width, int32_t height, double sx,
                         double sy) {
    std::fill(px.begin(), px.end(), uint8_t{255});
    const std::string& text = model_.text();
    const size_t caret = model_.caret();
    const std::string& composing = model_.composition();
    const std::string shown = text.substr(0, caret) + composing + text.substr(caret);
    // The end of the laid-out text before a byte offset of what is shown, in pixels.
    struct Spot {
        double x, top, height;
    };
    const auto at = [&](size_t offset) {
        TextField probe = field_.field;
        probe.setText(shown.substr(0, offset));
        const TextLayout& layout = probe.layout();
        if (layout.lines.empty()) {
            const double size = field_.field.defaultTextFormat().size.value_or(12);
            return Spot{TextLayout::Gutter * sx, TextLayout::Gutter * sy, size * 1.2 * sy};
        }
        const LaidLine& line = layout.lines.back();
        return Spot{(line.x + line.width) * sx, line.top * sy, line.height * sy};
    };
    if (model_.hasSelection()) {
        const auto shownOffset = [&](size_t offset) {
            return offset > caret ? offset + composing.size() : offset;
        };
        const Spot from = at(shownOffset(std::min(model_.caret(), model_.anchor())));
        const Spot to = at(shownOffset(std::max(model_.caret(), model_.anchor())));
        if (from.top == to.top) {
            Fill(px, width, height, from.x, from.top, to.x, from.top + from.height, 255, 204, 153);
        } else {
            Fill(px, width, height, from.x, from.top, width, from.top + from.height, 255, 204, 153);
            Fill(px, width, height, 0, from.top + from.height, width, to.top, 255, 204, 153);
            Fill(px, width, height, 0, to.top, to.x, to.top + to.height, 255, 204, 153);
        }
    }
    TextField drawn = field_.field;
    drawn.setText(shown);
    drawn.setScale(sx);
    drawn.draw(px.data(), width, height);
    if (focused_) {
        const Spot spot = at(caret + composing.size());
        Fill(px, width, height, spot.x, spot.top, spot.x + std::max(1.0, std::round(sx)),
             spot.top + spot.height, 0, 0, 0);
    }
}

bool SdlTextEntry::prepareGl() {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current)
        return false;
    if (current == glContext_)
        return program_ != 0;
    glContext_ = current;
    program_ = vao_ = vbo_ = texture_ = 0;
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
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void SdlTextEntry::draw() {
    if (!listener_)
        return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0)
        return;
    const double cs = ww > 0 ? static_cast<double>(pw) / ww : 1;
    const double sx = field_.a * cs, sy = field_.d * cs;
    const double x0 = field_.tx * cs, y0 = field_.ty * cs;
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(x0) || !std::isfinite(y0))
        return;
    const int32_t bw = std::clamp(SaturatingCeil(field_.field.width() * sx), 1, LargestSide);
    const int32_t bh = std::clamp(SaturatingCeil(field_.field.height() * sy), 1, LargestSide);
    std::vector<uint8_t> px(static_cast<size_t>(bw) * bh * 4);
    paint(px, bw, bh, sx, sy);
    for (size_t i = 0; i < px.size(); i += 4)
        std::swap(px[i], px[i + 2]);

    GLint program, vao, arrayBuffer, activeTexture, texture, sampler, framebuffer, unpackBuffer;
    GLint viewport[4], unpackAlignment, unpackRowLength, srcRgb, dstRgb, srcAlpha, dstAlpha,
        equationRgb, equationAlpha;
    GLboolean mask[4];
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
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

    if (prepareGl()) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, pw, ph);
        for (GLenum s : switches)
            glDisable(s);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bw, bh, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        const auto nx = [&](double x) { return static_cast<float>(x / pw * 2 - 1); };
        const auto ny = [&](double y) { return static_cast<float>(1 - y / ph * 2); };
        const float l = nx(x0), r = nx(x0 + bw), t = ny(y0), b = ny(y0 + bh);
        const float quad[] = {l, t, 0, 0, r, t, 1, 0, l, b, 0, 1, r, b, 1, 1};
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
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
}

}  // namespace kestrel::platform
