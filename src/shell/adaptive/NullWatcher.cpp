/*
 * Defines the shared instance, which has static storage and lasts until program exit.
 */
#include "shell/adaptive/NullWatcher.h"

namespace kestrel {

NullWatcher NullWatcher::Instance;

}  // namespace kestrel
