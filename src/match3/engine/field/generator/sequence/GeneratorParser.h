#pragma once
// Turns a text of the generator sequence language into a tree of sequence nodes, in one pass
// from left to right. Failures are GeneratorParseError: "parse failed at " + position + ": " +
// reason, the position a 0-based index in UTF-16 code units; no partial tree survives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3::sequence {

class GeneratorLiteral;
class ProducerTag;

class GeneratorParser {
public:
    // Heads nested inside each other (brackets, quotes, "!", "@" and counts). The parser and
    // the node trees recurse once or a few times per level, which this bound keeps far within
    // every build's stack; a deeper text fails with "nested deeper than 1000". Trees deeper
    // than the registry's bound play but are refused when saved.
    static constexpr int32_t MaxDepth = 1000;

    static GeneratorParser& Instance();

    GeneratorPtr parse(std::string_view text);

private:
    enum class LayerContext { Head, Entry, Other };
    class Nesting;

    GeneratorPtr parseList();
    GeneratorPtr parseItem();
    GeneratorPtr parseHead();
    GeneratorPtr parseNumberHead(int32_t value, LayerContext context);
    GeneratorPtr parseEntries(bool bag, char close);
    GeneratorPtr continueItem(GeneratorPtr head);
    void finishLiteral(GeneratorLiteral& literal, LayerContext context, int32_t number);
    void readLiteralElements(GeneratorLiteral& literal);
    void readNested(GeneratorLiteral& literal, char mark);
    int32_t readNumber();
    const ProducerTag& tagNamed(std::string_view text, size_t end);
    void skipBlank();
    void expectClosing(char mark);

    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return atEnd() ? '\0' : text_[pos_]; }
    bool startsLiteral(char c) const;
    bool startsHead(char c) const;
    [[noreturn]] void fail(size_t bytePosition, const std::string& reason) const;

    std::string_view text_;
    size_t pos_ = 0;
    char quote_ = '\0';
    std::vector<char> quotes_;
    int32_t depth_ = 0;
};

}  // namespace match3::sequence
