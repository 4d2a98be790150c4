#include "fx/combinators/FXZero.h"

namespace kestrel {

FXZero FXZero::Instance;

}  // namespace kestrel
