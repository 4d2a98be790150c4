#pragma once
// The parsed form of a text template: a tree of nodes evaluated with named variables each
// time the text is shown. Variables are a record of texts, numbers and truth values, or none.

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"

namespace kestrel {

class Localization;
class PluralizeRules;

class TextNode {
public:
    virtual ~TextNode() = default;
    virtual std::string toString(Localization& localization, const Record* vars) = 0;
};
using TextNodePtr = std::shared_ptr<TextNode>;

class TextNodeConstant : public TextNode {
public:
    explicit TextNodeConstant(std::string text) : text_(std::move(text)) {}
    std::string toString(Localization&, const Record*) override { return text_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class TextNodeEmpty : public TextNode {
public:
    static const TextNodePtr& Instance();
    std::string toString(Localization&, const Record*) override { return {}; }
};

// Left then right. Templates build long left-leaning chains of these, so evaluation and
// destruction walk the left spine in a loop rather than by recursion.
class TextNodeSeq : public TextNode {
public:
    TextNodeSeq(TextNodePtr left, TextNodePtr right)
        : left_(std::move(left)), right_(std::move(right)) {}
    ~TextNodeSeq() override;
    std::string toString(Localization& localization, const Record* vars) override;
    const TextNodePtr& left() const { return left_; }
    const TextNodePtr& right() const { return right_; }

private:
    TextNodePtr left_;
    TextNodePtr right_;
};

// The variable's value as text; "?name?" when it is missing, with one warning per node.
class TextNodeVar : public TextNode {
public:
    explicit TextNodeVar(std::string name) : name_(std::move(name)) {}
    std::string toString(Localization& localization, const Record* vars) override;

private:
    std::string name_;
    bool reported_ = false;
};

// The variant that the family's tests choose for the variable's value. A choice with fewer
// variants than the family picks its last variant for an index it does not have.
class TextNodePluralize : public TextNode {
public:
    TextNodePluralize(const PluralizeRules& rules, std::string name)
        : rules_(rules), name_(std::move(name)) {}
    void addVariant(TextNodePtr node) { variants_.push_back(std::move(node)); }
    size_t variantCount() const { return variants_.size(); }
    std::string toString(Localization& localization, const Record* vars) override;

    // The plural variable's value as a real: a number itself, a decimal text its number,
    // true and false 1 and 0, anything else not-a-number.
    static double ToReal(const Value* value);

private:
    const PluralizeRules& rules_;
    std::string name_;
    std::vector<TextNodePtr> variants_;
};

// The text of another id of the same localization, looked up when evaluated.
class TextNodeSubst : public TextNode {
public:
    explicit TextNodeSubst(std::string id) : id_(std::move(id)) {}
    std::string toString(Localization& localization, const Record* vars) override;

private:
    std::string id_;
};

}  // namespace kestrel
