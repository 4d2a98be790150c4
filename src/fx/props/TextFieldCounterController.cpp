/*
 * Ties a pooled counter to a text for as long as the text lives. Make seeds the number and the
 * last written value from the text, then attaches the updater node, whose per-frame update calls
 * prerender. That writes only when the integer differs from the last one, and dispose undoes the
 * link before the controller returns to the pool.
 */
#include "fx/props/TextFieldCounterController.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/NumberText.h"
#include "display/text/Text.h"
#include "error/Error.h"
#include "fx/props/TextFieldCounterUpdater.h"
#include "lua/modules/LuaModuleSupport.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

// Idle controllers keep their updater node, so the pool is destroyed at exit with them.
FreeList<TextFieldCounterController>& Pool() {
    return FreeList<TextFieldCounterController>::Shared();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text read as a base-10 integer: leading blanks and a sign allowed, reading stops at the
// first non-digit; NaN without a digit.
double LeadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string digits;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        digits += text[i++];
    const size_t first = digits.size();
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        digits += text[i++];
    // No digit was added after the optional sign, so "" and "-" both end here, while " -12px" goes
    // on to give -12.
    if (digits.size() == first)
        return std::numeric_limits<double>::quiet_NaN();
    return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

TextFieldCounterController::TextFieldCounterController()
    : updater_(DisplayObject::Make<TextFieldCounterUpdater>(this)) {}

TextFieldCounterController::~TextFieldCounterController() = default;

TextFieldCounterController* TextFieldCounterController::Make(Text* object) {
    if (!object)
        throw Error("TextFieldCounterController text is null");
    if (object->disposed())
        throw Error("TextFieldCounterController text is disposed");
    TextFieldCounterController* controller = Pool().Take();
    controller->object_ = object;
    const std::string text = object->getText();
    const double number = LeadingInteger(text);
    // Formatting back must reproduce the text: "12px" reads as 12 but fails this test, so it
    // counts from 0.
    if (!std::isnan(number) && NumberText::format(number) == text) {
        controller->lastNumber_ = number;
        controller->number.reset(number);
    } else {
        controller->lastNumber_ = std::numeric_limits<double>::quiet_NaN();
        controller->number.reset(0);
    }
    object->appendChild(controller->updater_.get());
    return controller;
}

void TextFieldCounterController::prerender() {
    const int32_t n = luamodule::ToInt32(number.render());
    // A number moving from 4.2 to 4.9 stays 4 and leaves the text untouched; NaN lets the first
    // write through, even of 0.
    if (!std::isnan(lastNumber_) && n == lastNumber_)
        return;
    lastNumber_ = n;
    object_->setText(std::to_string(n));
}

void TextFieldCounterController::dispose() {
    if (!FreeList<TextFieldCounterController>::isLive(this))
        throw Error("double free");
    // Detached before object_ is cleared: the updater calls prerender only while it has a parent,
    // and prerender dereferences object_.
    updater_->removeFromParent();
    number.reset(0);
    object_ = nullptr;
    // Comes last, since the next Make may hand out this same object.
    Pool().Give(this);
}

}  // namespace kestrel
