/*
 * Defines the two shared states with constant initialisation, so static initialisers elsewhere can
 * already use them.
 */
#include "lifecycle/ApplicationState.h"

namespace kestrel {

constinit const ApplicationState ApplicationState::Active("active");
constinit const ApplicationState ApplicationState::Inactive("inactive");

}  // namespace kestrel
