/*
 * Evaluates template trees into strings. Composite nodes pass the same localization and variables
 * down to their children, and a reference passes them on to another text. Missing variables do not
 * fail: they show as a marked name, or count as not-a-number in a plural choice.
 */
#include "text/node/TextNode.h"

#include <cmath>
#include <cstdlib>

#include "data/NumberText.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "text/Locale.h"
#include "text/Localization.h"

namespace kestrel {
namespace {

// Narrows what strtod would take: "inf", "nan", "0x10" and leading spaces are refused here.
bool IsDecimalText(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    return true;
}

}  // namespace

const TextNodePtr& TextNodeEmpty::Instance() {
    static const TextNodePtr instance = std::make_shared<TextNodeEmpty>();
    return instance;
}

TextNodeSeq::~TextNodeSeq() {
    // Unlinks the left spine one node at a time, so a long chain never recurses.
    while (left_ && left_.use_count() == 1) {
        auto* seq = dynamic_cast<TextNodeSeq*>(left_.get());
        if (!seq)
            break;
        // The rest of the spine is moved out first, so the assignment below destroys a node that
        // no longer has a left child. The loop stops at a node with other owners, whose children
        // must stay.
        TextNodePtr next = std::move(seq->left_);
        left_ = std::move(next);
    }
}

std::string TextNodeSeq::toString(Localization& localization, const Record* vars) {
    // The right sides are gathered from the top down and then written in reverse: for ((a b) c)
    // the list is c, b, and the output is a, then b, then c.
    std::vector<TextNode*> rights;
    TextNode* node = this;
    while (auto* seq = dynamic_cast<TextNodeSeq*>(node)) {
        rights.push_back(seq->right_.get());
        node = seq->left_.get();
    }
    std::string out = node->toString(localization, vars);
    for (auto it = rights.rbegin(); it != rights.rend(); ++it)
        out += (*it)->toString(localization, vars);
    return out;
}

std::string TextNodeVar::toString(Localization&, const Record* vars) {
    const Value* value = vars ? vars->find(name_) : nullptr;
    if (!value) {
        // Without a variable record the marker is shown with no warning, and the one warning is
        // not used up.
        if (vars && !reported_) {
            reported_ = true;
            Log.warning("text", "Missing parameter $(id)", Record{{"id", name_}});
        }
        return "?" + name_ + "?";
    }
    if (value->isString())
        return value->asString();
    if (value->isNumber())
        return NumberText::format(value->asNumber());
    if (value->isBool())
        return value->asBool() ? "true" : "false";
    return DebugFormat::Format(*value);
}

double TextNodePluralize::ToReal(const Value* value) {
    if (!value)
        return std::nan("");
    if (value->isNumber())
        return value->asNumber();
    if (value->isBool())
        return value->asBool() ? 1 : 0;
    if (value->isString() && IsDecimalText(value->asString())) {
        const std::string& text = value->asString();
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        // The whole text has to be read: for "1-2" strtod stops after "1", so the result is
        // not-a-number.
        if (end == text.c_str() + text.size())
            return number;
    }
    return std::nan("");
}

std::string TextNodePluralize::toString(Localization& localization, const Record* vars) {
    if (variants_.empty())
        return {};
    size_t index = rules_.variantFor(ToReal(vars ? vars->find(name_) : nullptr));
    // When no test passes, the last variant is taken even if there are extra ones: 5 in English
    // with three variants gives index 1, which becomes 2. Russian with two variants turns index 2
    // into 1.
    if (index == rules_.tests().size() || index >= variants_.size())
        index = variants_.size() - 1;
    return variants_[index]->toString(localization, vars);
}

std::string TextNodeSubst::toString(Localization& localization, const Record* vars) {
    return localization.getText(id_)->toString(vars);
}

}  // namespace kestrel
