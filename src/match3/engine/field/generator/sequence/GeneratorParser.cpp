/*
 * Reads a generator text by recursive descent over one cursor and builds the node tree from the
 * inside out. parseList splits at commas, continueItem joins heads at "+", and parseHead picks a
 * node kind by its first character, going back into parseList for parentheses and quotes and into
 * parseEntries for bags and factories. Cursor, open quote mark and depth live in the one shared
 * instance, so a parse has to end before the next begins. Failures leave through fail(), and
 * unwinding frees the nodes built so far through their GeneratorPtr owners.
 */
#include "match3/engine/field/generator/sequence/GeneratorParser.h"

#include <limits>
#include <optional>

#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorBag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorEmpty.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorFactory.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorLiteral.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorParts.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorWrapper.h"
#include "utils/Utf16.h"

namespace match3::sequence {

namespace {

// Held in 64 bits, so that the values compared with it can pass the 32-bit limit without wrapping.
constexpr int64_t MaxNumber = std::numeric_limits<int32_t>::max();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSmall(char c) {
    return c >= 'a' && c <= 'z';
}
bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
// Characters of a name after "&". A digit or underscore may come first, so "&2_x" names "2_x".
bool isNameChar(char c) {
    return isDigit(c) || isSmall(c) || isCapital(c) || c == '_';
}
bool isQuote(char c) {
    return c == '\'' || c == '"';
}

}  // namespace

GeneratorParser& GeneratorParser::Instance() {
    static GeneratorParser instance;
    return instance;
}

// Sets all state anew, because a text that failed may have left quote_ and quotes_ as they stood
// at the throw. text_ only views the caller's characters, which must outlive the call. parseList
// stops at a character it cannot use, so the ")" in "A)" is caught by the end test.
GeneratorPtr GeneratorParser::parse(std::string_view text) {
    text_ = text;
    pos_ = 0;
    quote_ = '\0';
    quotes_.clear();
    depth_ = 0;
    GeneratorPtr root = parseList();
    skipBlank();
    if (!atEnd())
        fail(pos_, "unexpected character");
    return root;
}

// Callers count bytes while the error reports UTF-16 units, so the prefix is measured again:
// behind a two-byte "é" the byte offset 2 becomes position 1.
void GeneratorParser::fail(size_t bytePosition, const std::string& reason) const {
    const size_t units = kestrel::Utf16::Length(text_.substr(0, bytePosition));
    throw GeneratorParseError(static_cast<int32_t>(units), reason);
}

// A quote mark equal to quote_ ends the innermost open quote instead of starting an element.
// Outside quotes quote_ is '\0', so there both marks open one.
bool GeneratorParser::startsLiteral(char c) const {
    return isSmall(c) || isCapital(c) || c == '-' || c == '|' || c == '#' ||
           (isQuote(c) && c != quote_);
}

// False for separators, closing brackets and the '\0' that current() gives at the end, which is
// how the loops of parseList and parseEntries come to a stop.
bool GeneratorParser::startsHead(char c) const {
    return c == '(' || c == '[' || c == '{' || c == '!' || c == '&' || c == '@' || isDigit(c) ||
           startsLiteral(c);
}

void GeneratorParser::skipBlank() {
    while (!atEnd()) {
        const char c = text_[pos_];
        const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++pos_;
        } else if (c == '/' && next == '/') {
            // The line break itself stays for the next round, which takes it as a blank.
            pos_ += 2;
            while (!atEnd() && text_[pos_] != '\n' && text_[pos_] != '\r')
                ++pos_;
        } else if (c == '/' && next == '*') {
            const size_t close = text_.find("*/", pos_ + 2);
            if (close == std::string_view::npos)
                fail(text_.size(), "unexpected end of string inside comment");
            pos_ = close + 2;
        } else {
            return;
        }
    }
}

void GeneratorParser::expectClosing(char mark) {
    if (atEnd() || text_[pos_] != mark)
        fail(pos_, std::string("expected '") + mark + "'");
    ++pos_;
}

// The limit is tested after each digit, so value cannot overflow however many follow: 2147483647
// passes, 2147483648 fails at the position of its first digit.
int32_t GeneratorParser::readNumber() {
    const size_t start = pos_;
    int64_t value = 0;
    while (isDigit(current())) {
        value = value * 10 + (current() - '0');
        if (value > MaxNumber)
            fail(start, "number out of range");
        ++pos_;
    }
    return static_cast<int32_t>(value);
}

// Callers pass the cursor after reading the tag, so an unknown tag is reported behind its text,
// not at its start.
const ProducerTag& GeneratorParser::tagNamed(std::string_view text, size_t end) {
    const ProducerTag* tag = ProducerTag::Find(text);
    if (!tag)
        fail(end, "invalid tag '" + std::string(text) + "'");
    return *tag;
}

// A comma with no item before it adds an empty GeneratorList, while one trailing comma after an
// item adds nothing: "A,,B" has three parts, "A," has one. A single part is returned bare, without
// a list around it.
GeneratorPtr GeneratorParser::parseList() {
    std::vector<GeneratorPtr> parts;
    for (;;) {
        skipBlank();
        if (startsHead(current())) {
            parts.push_back(parseItem());
            skipBlank();
            if (current() != ',')
                break;
            ++pos_;
        } else if (current() == ',') {
            parts.push_back(GeneratorPtr(new GeneratorList()));
            ++pos_;
        } else {
            break;
        }
    }
    if (parts.empty())
        return GeneratorEmpty::Ptr();
    if (parts.size() == 1)
        return std::move(parts.front());
    auto* list = new GeneratorList();
    GeneratorPtr node(list);
    list->gens = std::move(parts);
    return node;
}

GeneratorPtr GeneratorParser::parseItem() {
    return continueItem(parseHead());
}

// Takes a head that is already parsed, because parseEntries must read a number before it can tell
// a weight from a head. The loop adds heads in text order, so a long "A+B+C" uses no extra depth.
GeneratorPtr GeneratorParser::continueItem(GeneratorPtr head) {
    skipBlank();
    if (current() != '+')
        return head;
    auto* join = new GeneratorJoin();
    GeneratorPtr node(join);
    join->add(std::move(head));
    while (current() == '+') {
        ++pos_;
        skipBlank();
        if (!startsHead(current()))
            fail(pos_, "expected generator");
        join->add(parseHead());
        skipBlank();
    }
    return node;
}

// One level of nesting for the length of one head.
class GeneratorParser::Nesting {
public:
    // The test comes before the increment, and a constructor that throws runs no destructor, so a
    // refused head leaves depth_ unchanged.
    explicit Nesting(GeneratorParser& parser) : parser_(parser) {
        if (parser.depth_ >= MaxDepth)
            parser.fail(parser.pos_, "nested deeper than " + std::to_string(MaxDepth));
        ++parser.depth_;
    }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    GeneratorParser& parser_;
};

// Expects startsHead(current()) to hold; whatever the branches below do not claim is read as a
// literal.
GeneratorPtr GeneratorParser::parseHead() {
    Nesting nesting(*this);
    const char c = current();
    if (c == '(') {
        ++pos_;
        GeneratorPtr node = parseList();
        skipBlank();
        expectClosing(')');
        return node;
    }
    if (c == '[' || c == '{') {
        ++pos_;
        return parseEntries(c == '[', c == '[' ? ']' : '}');
    }
    if (c == '!' || c == '@') {
        ++pos_;
        skipBlank();
        if (!startsHead(current()))
            fail(pos_, "expected generator");
        // "!" and "@" take a whole item, so "!A+B" wraps the join of A and B. A count takes one
        // head only: "2@A+B" joins the counted A with B.
        GeneratorPtr inner = parseItem();
        if (c == '!')
            return GeneratorPtr(new GeneratorOnce(std::move(inner)));
        return GeneratorPtr(new GeneratorLoop(std::move(inner)));
    }
    if (c == '&') {
        // Measured before the mark is passed, so the reference keeps the position of its "&" even
        // when blanks precede the name.
        const int32_t at = static_cast<int32_t>(kestrel::Utf16::Length(text_.substr(0, pos_)));
        ++pos_;
        skipBlank();
        const size_t start = pos_;
        while (isNameChar(current()))
            ++pos_;
        if (pos_ == start)
            fail(pos_, "expected reference name");
        return GeneratorPtr(new GeneratorRef(std::string(text_.substr(start, pos_ - start)), at));
    }
    if (isDigit(c))
        return parseNumberHead(readNumber(), LayerContext::Head);
    auto* literal = new GeneratorLiteral();
    GeneratorPtr node(literal);
    readLiteralElements(*literal);
    finishLiteral(*literal, LayerContext::Other, 0);
    return node;
}

GeneratorPtr GeneratorParser::parseNumberHead(int32_t value, LayerContext context) {
    // A head in its own right, also where a bag or factory entry begins with it.
    std::optional<Nesting> nesting;
    // For LayerContext::Head the calling parseHead already holds a level; taking one here too
    // would charge the same head twice.
    if (context == LayerContext::Entry)
        nesting.emplace(*this);
    skipBlank();
    const char c = current();
    if (c == '@' || c == '*') {
        ++pos_;
        skipBlank();
        if (!startsHead(current()))
            fail(pos_, "expected generator");
        GeneratorPtr inner = parseHead();
        if (c == '@')
            return GeneratorPtr(new GeneratorTakeN(value, std::move(inner)));
        return GeneratorPtr(new GeneratorRepeat(value, std::move(inner)));
    }
    auto* literal = new GeneratorLiteral();
    GeneratorPtr node(literal);
    literal->add(tagNamed(std::to_string(value), pos_));
    readLiteralElements(*literal);
    finishLiteral(*literal, context, value);
    return node;
}

// Runs after the last element, as the layer is computed from the complete literal. The context
// only picks the wording of the failure, and fail() does not return, so no case runs into the
// next.
void GeneratorParser::finishLiteral(GeneratorLiteral& literal, LayerContext context,
                                    int32_t number) {
    skipBlank();
    if (literal.compute_layer())
        return;
    switch (context) {
        case LayerContext::Head:
            fail(pos_, "can`t compute layers, when try parse lhs from " + std::to_string(number));
        case LayerContext::Entry:
            fail(pos_, "can`t compute layers, when try parse item from " + std::to_string(number));
        case LayerContext::Other:
            break;
    }
    fail(pos_, "can`t compute layers, when try parse item_lhs");
}

// Elements need no separator: "A1b2" gives the tags "A", "1" and "b2", since a capital stands
// alone while a small letter draws in the digits and underscores behind it. "#" takes digits that
// follow directly and is 0 without them.
void GeneratorParser::readLiteralElements(GeneratorLiteral& literal) {
    for (;;) {
        skipBlank();
        const char c = current();
        const size_t start = pos_;
        if (isDigit(c)) {
            const int32_t value = readNumber();
            literal.add(tagNamed(std::to_string(value), pos_));
        } else if (isCapital(c) || c == '-' || c == '|') {
            ++pos_;
            literal.add(tagNamed(text_.substr(start, 1), pos_));
        } else if (isSmall(c)) {
            while (isSmall(current()) || isDigit(current()) || current() == '_')
                ++pos_;
            literal.add(tagNamed(text_.substr(start, pos_ - start), pos_));
        } else if (c == '#') {
            ++pos_;
            literal.add_number(isDigit(current()) ? readNumber() : 0);
        } else if (isQuote(c) && c != quote_) {
            readNested(literal, c);
        } else {
            return;
        }
    }
}

// The outer mark is put back only after the inner one has closed, so inside double quotes a single
// quote opens a further level even if an outer single quote is still waiting.
void GeneratorParser::readNested(GeneratorLiteral& literal, char mark) {
    quotes_.push_back(quote_);
    quote_ = mark;
    ++pos_;
    GeneratorPtr nested = parseList();
    skipBlank();
    expectClosing(mark);
    quote_ = quotes_.back();
    quotes_.pop_back();
    literal.add_generator(std::move(nested));
}

GeneratorPtr GeneratorParser::parseEntries(bool bag, char close) {
    // One of the two raw pointers is set, and node owns its object, so a failing entry frees the
    // whole container.
    auto* bagNode = bag ? new GeneratorBag() : nullptr;
    auto* factoryNode = bag ? nullptr : new GeneratorFactory();
    GeneratorPtr node(bag ? static_cast<Generator*>(bagNode) : factoryNode);
    int64_t sum = 0;
    const auto add = [&](size_t start, int32_t weight, GeneratorPtr entry) {
        sum += weight;
        // Remaining tickets and a factory's total are 32-bit numbers.
        if (sum > MaxNumber)
            fail(start, "weights add up beyond " + std::to_string(MaxNumber));
        if (bagNode)
            bagNode->add(weight, std::move(entry));
        else
            factoryNode->add(weight, std::move(entry));
    };
    for (;;) {
        skipBlank();
        const size_t start = pos_;
        const char c = current();
        if (isDigit(c)) {
            // A number is a weight only when ":" follows: "5:A" has weight 5, while "5" and "5@A"
            // are entries of weight 1 that begin with that number.
            const int32_t value = readNumber();
            skipBlank();
            if (current() == ':') {
                ++pos_;
                skipBlank();
                if (!startsHead(current()))
                    fail(pos_, "expected generator");
                add(start, value, parseItem());
            } else {
                add(start, 1, continueItem(parseNumberHead(value, LayerContext::Entry)));
            }
        } else if (startsHead(c)) {
            add(start, 1, parseItem());
        } else if (c == ',') {
            // An empty entry still weighs 1 and its comma is consumed here, so "[A,,B]" holds
            // three entries and "[A,]" holds one.
            add(start, 1, GeneratorPtr(new GeneratorList()));
            ++pos_;
            continue;
        } else {
            break;
        }
        skipBlank();
        if (current() != ',')
            break;
        ++pos_;
    }
    expectClosing(close);
    return node;
}

}  // namespace match3::sequence
