#pragma once
// Parses a text template into its node tree.
//
//   @...        the whole remainder, literally (only as the very first character)
//   #name       a variable (name: ASCII letters, digits and "_", possibly empty)
//   {name|a|b}  a plural choice over the variable, by the localization's plural rules
//   %id%        the text of another id of the same localization; %% is a percent sign
//   \c          the character c (code at most 127)
//
// Failures raise TextParseError with the position (in UTF-16 code units) where parsing
// stopped. Plural choices nest at most MaxDepth deep.

#include <string>
#include <string_view>

#include "error/Error.h"
#include "text/node/TextNode.h"

namespace kestrel {

class TextParseError : public Error {
public:
    TextParseError(const std::string& message, size_t pos)
        : Error(message, "TextParseError"), pos_(pos) {}
    size_t pos() const { return pos_; }

private:
    size_t pos_;
};

class TextNodeParser {
public:
    static constexpr int MaxDepth = 32;

    TextNodePtr parse(Localization& localization, std::string_view text);

private:
    TextNodePtr parseRun(int depth);
    TextNodePtr parsePlural(int depth);
    std::string readName();
    [[noreturn]] void fail(const std::string& message) const;

    std::string_view text_;
    size_t pos_ = 0;
    Localization* localization_ = nullptr;
};

}  // namespace kestrel
