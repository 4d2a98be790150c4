/*
 * Reads markup into styled text and writes styled text back as markup. The parser walks the code
 * points once: tags push and pop whole formats on a stack, and everything else is appended in the
 * format on top. What fails to parse as a tag or entity falls through as plain text, so there is
 * no error path. The end of a paragraph is only noted and becomes a line break when something
 * follows it. Write emits the forms the parser accepts and shares its face limit, so the two have
 * to be changed together.
 */
#include "platform/text/TextMarkup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/text/TextLayout.h"

namespace kestrel::platform {

namespace {

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which bytes of non-ASCII UTF-8
    // can be where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Attributes stay in written order with lowercased keys and decoded values. One without "=" has an
// empty value.
struct Tag {
    bool closing = false;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

std::string DecodeEntities(const std::string& value);

// The tag between "<" and ">" (exclusive); false when it is not a tag.
bool ParseTag(const std::string& body, Tag& tag) {
    // The caller ends the body at the first ">", even one inside quotes, so a value has to carry
    // that character as an entity, as Escape writes it.
    size_t i = 0;
    const size_t n = body.size();
    if (i < n && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < n && std::isalnum(static_cast<unsigned char>(body[i])))
        tag.name.push_back(body[i++]);
    // A "<" followed by a space or punctuation has no name and is therefore shown as text.
    if (tag.name.empty())
        return false;
    tag.name = Lower(tag.name);
    while (i < n) {
        // Slashes are skipped like spaces, so a self-closing br reads the same as a plain one.
        while (i < n && (std::isspace(static_cast<unsigned char>(body[i])) || body[i] == '/'))
            ++i;
        std::string key;
        while (i < n && body[i] != '=' && body[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(body[i])))
            key.push_back(body[i++]);
        // Reached at the end of the body or at a stray "=". The attributes read so far are kept
        // and the tag still counts.
        if (key.empty())
            break;
        while (i < n && std::isspace(static_cast<unsigned char>(body[i])))
            ++i;
        std::string value;
        if (i < n && body[i] == '=') {
            ++i;
            while (i < n && std::isspace(static_cast<unsigned char>(body[i])))
                ++i;
            if (i < n && (body[i] == '"' || body[i] == '\'')) {
                const char quote = body[i++];
                // A missing end quote lets the value run to the end of the body.
                while (i < n && body[i] != quote)
                    value.push_back(body[i++]);
                if (i < n)
                    ++i;
            } else {
                while (i < n && !std::isspace(static_cast<unsigned char>(body[i])))
                    value.push_back(body[i++]);
            }
        }
        // Decoding comes after the value is cut out, so a quote written as an entity cannot end it
        // early.
        tag.attributes.emplace_back(Lower(key), DecodeEntities(value));
    }
    return true;
}

// The code point of an entity name (between "&" and ";"); 0 when unknown.
char32_t Entity(const std::string& name) {
    if (name == "amp")
        return U'&';
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "quot")
        return U'"';
    if (name == "apos")
        return U'\'';
    if (name == "nbsp")
        return 0xA0;
    // Names are matched case-sensitively, but the x of a hexadecimal form may be either case:
    // "#x41" leaves the digits "41" and gives 65.
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        // Seven digits are enough for the highest code point in decimal, 1114111, and keep strtoul
        // from overflowing.
        if (digits.empty() || digits.size() > 7)
            return 0;
        // Checked by hand because strtoul would also accept a sign, leading spaces or a second
        // "0x".
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                      : std::isdigit(static_cast<unsigned char>(c))))
                return 0;
        const unsigned long cp = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // Zero doubles as the "unknown" result, so a numeric zero, like surrogates and values past
        // the last code point, leaves the entity as written.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        return static_cast<char32_t>(cp);
    }
    return 0;
}

// An attribute value with its entities replaced, as in text.
std::string DecodeEntities(const std::string& value) {
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        if (value[i] == '&') {
            const size_t semi = value.find(';', i + 1);
            // Allows names of up to 9 characters, the same bound as in Parser::run. The longest
            // numeric form, "#x" and seven digits, just fits.
            if (semi != std::string::npos && semi - i <= 10) {
                if (const char32_t e = Entity(value.substr(i + 1, semi - i - 1))) {
                    out += EncodeUtf8(std::u32string(1, e));
                    // Continues behind the semicolon, so a decoded "&" is not read again: an amp
                    // entity followed by "lt;" gives the four characters of a written lt entity.
                    i = semi + 1;
                    continue;
                }
            }
        }
        out.push_back(value[i++]);
    }
    return out;
}

// Takes exactly six hexadecimal digits after either prefix. On false, out is left untouched.
bool ParseColor(const std::string& value, uint32_t& out) {
    std::string digits;
    if (value.size() == 7 && value[0] == '#')
        digits = value.substr(1);
    else if (value.size() == 8 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        digits = value.substr(2);
    else
        return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    out = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return true;
}

bool ParseNumber(const std::string& value, double& out) {
    // The empty string needs its own test, since strtod would stop at its start, which is also its
    // end, and the comparison below would hold.
    if (value.empty() || value.size() > 32)
        return false;
    char* end = nullptr;
    out = std::strtod(value.c_str(), &end);
    // The whole value has to be used up, so "12px" is refused, and isfinite turns away the "inf"
    // and "nan" that strtod accepts. out may be written even on false.
    return end == value.c_str() + value.size() && std::isfinite(out);
}

constexpr size_t MaxTagLength = 1024;
constexpr size_t MaxEntityLength = 10;

// A face's first code points. Escaped, a face of MaxFaceLength code points keeps a written
// font tag within MaxTagLength, so that what is written reads back as a tag.
std::u32string FaceOf(const std::string& face) {
    std::u32string chars = DecodeUtf8(face);
    // The longest escape, that of a quote, makes six characters of one, so 128 code points take at
    // most 768 of the 1024 a tag may have.
    if (chars.size() > TextMarkup::MaxFaceLength)
        chars.resize(TextMarkup::MaxFaceLength);
    return chars;
}

// Serves a single run, which moves its result out at the end.
class Parser {
public:
    // The base format sits at index 0 under an empty name. Closing tags search only above it, so
    // it is never popped and current() stays valid.
    explicit Parser(const TextFormat& base) { stack_.push_back({"", base}); }

    StyledText run(const std::string& markup) {
        const std::u32string chars = DecodeUtf8(markup);
        const size_t n = chars.size();
        size_t i = 0;
        while (i < n) {
            const char32_t c = chars[i];
            if (c == U'<') {
                // A tag is short: looking no further keeps a text of many "<" linear.
                const size_t close = chars.substr(i + 1, MaxTagLength).find(U'>');
                Tag tag;
                if (close != std::u32string::npos &&
                    ParseTag(EncodeUtf8(chars.substr(i + 1, close)), tag)) {
                    apply(tag);
                    i = i + 1 + close + 1;
                    continue;
                }
            } else if (c == U'&') {
                const size_t semi = chars.substr(i + 1, MaxEntityLength).find(U';');
                if (semi != std::u32string::npos) {
                    if (const char32_t e = Entity(EncodeUtf8(chars.substr(i + 1, semi)))) {
                        // Goes in as text, not through the line break branch, so a carriage return
                        // written as an entity survives as a code point.
                        text(e);
                        i = i + 1 + semi + 1;
                        continue;
                    }
                }
            } else if (c == U'\r' || c == U'\n') {
                // A carriage return and line feed pair is one break.
                if (c == U'\r' && i + 1 < n && chars[i + 1] == U'\n')
                    ++i;
                lineBreak();
                ++i;
                continue;
            }
            // Only the "<" or "&" itself is taken as text; what follows it is scanned afresh and
            // may still hold a tag.
            text(c);
            ++i;
        }
        return std::move(out_);
    }

private:
    // Holds the complete format inside the tag, not just its change, so popping is enough to
    // restore what was around it.
    struct Open {
        std::string name;
        TextFormat format;
    };

    const TextFormat& current() const { return stack_.back().format; }

    void flushBreak() {
        if (pendingBreak_) {
            pendingBreak_ = false;
            out_.append(U'\n', current());
        }
    }
    void text(char32_t c) {
        flushBreak();
        out_.append(c, current());
    }
    void lineBreak() {
        // A noted paragraph end is written first, so a line break between a closing p and the next
        // opening one makes an empty paragraph.
        flushBreak();
        out_.append(U'\n', current());
    }

    void apply(const Tag& tag) {
        const bool known = tag.name == "b" || tag.name == "i" || tag.name == "u" ||
                           tag.name == "font" || tag.name == "p" || tag.name == "br";
        if (!known)
            return;
        if (tag.name == "br") {
            if (!tag.closing)
                lineBreak();
            return;
        }
        if (tag.closing) {
            for (size_t k = stack_.size(); k-- > 1;) {
                if (stack_[k].name != tag.name)
                    continue;
                // Closing an outer tag closes the p inside it as well: b, p, "x", closing b, "y"
                // gives "x" and "y" as two paragraphs. This has to be found out before resize
                // drops the entries.
                const bool closesParagraph = [&] {
                    for (size_t j = k; j < stack_.size(); ++j)
                        if (stack_[j].name == "p")
                            return true;
                    return false;
                }();
                stack_.resize(k);
                if (closesParagraph)
                    pendingBreak_ = true;
                return;
            }
            return;
        }
        // The base entry counts in size(), so 32 tags can be open and the next one is ignored.
        if (static_cast<int>(stack_.size()) > TextMarkup::MaxDepth)
            return;
        TextFormat format = current();
        if (tag.name == "b")
            format.bold = true;
        else if (tag.name == "i")
            format.italic = true;
        else if (tag.name == "u")
            format.underline = true;
        else if (tag.name == "p") {
            // A p opened in the middle of a line ends that line. After a closed p the one noted
            // break is enough, and at the start of the text none is added.
            if (!out_.chars.empty() && out_.chars.back() != U'\n' && !pendingBreak_)
                pendingBreak_ = true;
            // Written before the new entry is pushed, so the break takes the format around the
            // paragraph, not the one inside it.
            flushBreak();
        }
        // Taken in order on the same copy: a later valid duplicate wins, a relative size builds on
        // an earlier one, and a refused value leaves the inherited setting.
        for (const auto& [key, value] : tag.attributes) {
            if (tag.name == "font" && key == "face" && !value.empty()) {
                format.font = EncodeUtf8(FaceOf(value));
            } else if (tag.name == "font" && key == "size") {
                double size = 0;
                const bool relative = !value.empty() && (value[0] == '+' || value[0] == '-');
                // Kept within the sizes drawn, so that no relative step makes a size that
                // reads back as another relative one.
                if (ParseNumber(value, size))
                    format.size = std::clamp(relative ? format.size.value_or(12) + size : size,
                                             TextLayout::MinFontSize, TextLayout::MaxFontSize);
            } else if (tag.name == "font" && key == "color") {
                uint32_t color = 0;
                if (ParseColor(value, color))
                    format.color = color;
            } else if (tag.name == "p" && key == "align") {
                const std::string align = Lower(value);
                if (align == "left" || align == "center" || align == "right" || align == "justify")
                    format.align = align;
            }
        }
        stack_.push_back({tag.name, std::move(format)});
    }

    std::vector<Open> stack_;
    StyledText out_;
    // Set when a p closes. If nothing follows it is never written, so a text's last closing p adds
    // no empty paragraph.
    bool pendingBreak_ = false;
};

// Text as markup: a carriage return, which the reader takes for a line break, as an entity.
std::string EscapeText(const std::u32string& text) {
    std::string out;
    size_t from = 0;
    for (size_t cr = text.find(U'\r'); cr != std::u32string::npos; cr = text.find(U'\r', from)) {
        out += TextMarkup::Escape(text.substr(from, cr - from));
        out += "&#13;";
        from = cr + 1;
    }
    // What follows the last carriage return, or the whole text when it has none.
    return out + TextMarkup::Escape(text.substr(from));
}

std::string Number(double value) {
    char buffer[40];
    // Fifteen digits keep 0.1 as "0.1". Where they do not read back as the same double, seventeen
    // do, for any finite value.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    if (std::strtod(buffer, nullptr) != value)
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

}  // namespace

StyledText TextMarkup::Parse(const std::string& markup, const TextFormat& base) {
    return Parser(base).run(markup);
}

std::string TextMarkup::Escape(const std::u32string& text) {
    return Escape(EncodeUtf8(text));
}

// The four characters are ASCII, so the UTF-8 bytes of every other code point pass unchanged.
std::string TextMarkup::Escape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string TextMarkup::Write(const StyledText& text) {
    std::string out;
    const size_t n = text.chars.size();
    size_t i = 0;
    // Runs at least once and includes i = n, mirroring TextLayout::Build: an empty text writes one
    // empty p, and "a\n" writes two, which parse back to the same code points.
    do {
        size_t end = text.chars.find(U'\n', i);
        if (end == std::u32string::npos)
            end = n;
        // An empty paragraph shows no glyphs, so its alignment is not written: the break that
        // ends it takes the format around it when parsed.
        const std::string align =
            i < end ? text.formats[text.formatOf[i]].align.value_or("left") : "left";
        out += "<p align=\"" + align + "\">";
        size_t run = i;
        while (run < end) {
            size_t stop = run;
            // Runs are told apart by format index, not by comparing the properties written.
            while (stop < end && text.formatOf[stop] == text.formatOf[run])
                ++stop;
            const TextFormat& f = text.formats[text.formatOf[run]];
            char color[8];
            // The mask drops the top byte, so six digits and the terminator fit the buffer.
            std::snprintf(color, sizeof color, "%06X", f.color.value_or(0) & 0xFFFFFFu);
            // The values for unset properties are those of TextLayout::Resolve, so a face, size or
            // colour left open is written as it is drawn.
            out += "<font face=\"" + Escape(FaceOf(f.font.value_or("DejaVu Sans"))) + "\" size=\"" +
                   Number(f.size.value_or(12)) + "\" color=\"#" + color + "\">";
            const bool b = f.bold.value_or(false), it = f.italic.value_or(false),
                       u = f.underline.value_or(false);
            out += std::string(b ? "<b>" : "") + (it ? "<i>" : "") + (u ? "<u>" : "");
            out += EscapeText(text.chars.substr(run, stop - run));
            // Closed in reverse order, since a close tag also closes everything opened inside its
            // match.
            out += std::string(u ? "</u>" : "") + (it ? "</i>" : "") + (b ? "</b>" : "");
            out += "</font>";
            run = stop;
        }
        out += "</p>";
        i = end + 1;
    } while (i <= n);
    return out;
}

}  // namespace kestrel::platform
