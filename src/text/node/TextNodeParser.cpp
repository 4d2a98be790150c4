/*
 * Parses a template by recursive descent into text nodes. parse sets up the state, parseRun reads
 * a sequence up to a "|", a "}" or the end, and parsePlural calls it back for the variants of a
 * choice. They share one position that moves forward only, and fail reports the place it has
 * reached.
 */
#include "text/node/TextNodeParser.h"

#include "text/Localization.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

bool IsNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Every character here has its own branch or stop in parseRun. One without would leave the literal
// branch there consuming nothing, and the loop would not end.
bool IsSpecial(char c) {
    return c == '#' || c == '{' || c == '}' || c == '|' || c == '%' || c == '\\';
}

TextNodePtr Append(TextNodePtr seq, TextNodePtr node) {
    if (!seq)
        return node;
    return std::make_shared<TextNodeSeq>(std::move(seq), std::move(node));
}

}  // namespace

TextNodePtr TextNodeParser::parse(Localization& localization, std::string_view text) {
    localization_ = &localization;
    text_ = text;
    pos_ = 0;
    // A leading "@" turns parsing off for the rest: "@50% #x" shows as "50% #x".
    if (!text.empty() && text[0] == '@')
        return std::make_shared<TextNodeConstant>(std::string(text.substr(1)));
    TextNodePtr root = parseRun(0);
    // At the top level a run can stop early only at "|" or "}", which have no meaning outside a
    // choice, so "a}b" fails.
    if (pos_ < text_.size())
        fail("unexpected character");
    return root;
}

TextNodePtr TextNodeParser::parseRun(int depth) {
    TextNodePtr seq;
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == '}' || c == '|')
            break;
        if (c == '#') {
            ++pos_;
            seq = Append(std::move(seq), std::make_shared<TextNodeVar>(readName()));
        } else if (c == '{') {
            seq = Append(std::move(seq), parsePlural(depth + 1));
        } else if (c == '%') {
            ++pos_;
            // Two signs in a row stand for one literal "%", so a reference cannot have an empty
            // id.
            if (pos_ < text_.size() && text_[pos_] == '%') {
                ++pos_;
                seq = Append(std::move(seq), std::make_shared<TextNodeConstant>("%"));
                continue;
            }
            size_t end = text_.find('%', pos_);
            if (end == std::string_view::npos) {
                pos_ = text_.size();
                fail("expected %");
            }
            std::string id(text_.substr(pos_, end - pos_));
            pos_ = end + 1;
            seq = Append(std::move(seq), std::make_shared<TextNodeSubst>(std::move(id)));
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= text_.size())
                fail("expected character after '\\'");
            // A plain char may be signed, which would make the test below miss bytes over 127.
            // Those belong to multi-byte UTF-8 characters, and escaping one byte would split the
            // character.
            unsigned char escaped = static_cast<unsigned char>(text_[pos_]);
            if (escaped > 127)
                fail("invalid escape in " + std::string(text_));
            ++pos_;
            seq = Append(std::move(seq),
                         std::make_shared<TextNodeConstant>(std::string(1, char(escaped))));
        } else {
            size_t start = pos_;
            while (pos_ < text_.size() && !IsSpecial(text_[pos_]))
                ++pos_;
            seq = Append(std::move(seq), std::make_shared<TextNodeConstant>(
                                             std::string(text_.substr(start, pos_ - start))));
        }
    }
    // An empty run still yields a node, so "{n||s}" has a valid first variant: in English 1 adds
    // nothing and 5 adds "s".
    return seq ? seq : TextNodeEmpty::Instance();
}

TextNodePtr TextNodeParser::parsePlural(int depth) {
    // parseRun and parsePlural call each other, so this bound also limits the stack depth.
    if (depth > MaxDepth)
        fail("plural choices nested deeper than " + std::to_string(MaxDepth));
    ++pos_;
    auto node = std::make_shared<TextNodePluralize>(localization_->pluralRules(), readName());
    if (pos_ >= text_.size() || text_[pos_] != '|')
        fail("expected |");
    ++pos_;
    while (true) {
        node->addVariant(parseRun(depth));
        if (pos_ >= text_.size())
            fail("expected | or }");
        // parseRun has stopped before the end, so this is "|" or "}"; a "|" starts another
        // variant, which may be empty.
        char c = text_[pos_++];
        if (c == '}')
            return node;
    }
}

// Takes the longest run of name characters, so "#n_x" is one name. An escape ends it early: "#n\x"
// is the variable n followed by "x".
std::string TextNodeParser::readName() {
    size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_]))
        ++pos_;
    return std::string(text_.substr(start, pos_ - start));
}

void TextNodeParser::fail(const std::string& message) const {
    // The position is measured by Utf16::Length over the text already passed, not as the byte
    // offset, so pos_ must be at the right place before fail is called.
    throw TextParseError(message, Utf16::Length(text_.substr(0, pos_)));
}

}  // namespace kestrel
