#include "display/tree/ResizableObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "error/Error.h"

namespace kestrel {

void ResizableObject::resize(double, double) {
    const char* mangled = typeid(*this).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    throw Error(std::string("resize not implemented for ") + (name ? name.get() : mangled));
}

}  // namespace kestrel
