#include "fx/combinators/FXOne.h"

namespace kestrel {

FXOne FXOne::Instance;

}  // namespace kestrel
