// Every line logged by this test program passes the credential guard.
#include "support/CredentialLogGuard.h"

namespace {

const ::testing::Environment* const guard =
    ::testing::AddGlobalTestEnvironment(new testing_support::CredentialLogGuard);

}  // namespace
