#pragma once
// The game server's service clients of a run, configured in one place from the build's
// settings record: the auth service, the save, match-making and daily challenge services every
// game model is made with, the purchase service, the VK social service (its address and hash
// key), the VK, OK and MY push settings services and the debug service. The game application
// does so at pre-initialisation, before the first Lua context (and with it the first game model)
// exists; the portal connections the host session made before hold the process-wide clients by
// reference and call them with these settings.
// The avatar providers' addresses (user content, Facebook's Graph API) and the user-content
// service are set here too.

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

struct ServiceClients {
    static void Configure(const kestrel::EnvironmentConfig& environment);
};

}  // namespace match3
