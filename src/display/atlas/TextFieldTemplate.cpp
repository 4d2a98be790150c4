#include "display/atlas/TextFieldTemplate.h"

#include "error/Error.h"

namespace kestrel {
namespace {

[[noreturn]] void Refuse() {
    throw Error("text field templates are not built yet");
}

}  // namespace

TextFieldTemplate::TextFieldTemplate(std::optional<std::string>, double, double) {
    Refuse();
}

DisplayObjectRef TextFieldTemplate::createInstance() const {
    Refuse();
}

}  // namespace kestrel
