#pragma once
// The portal that embeds the game (web) or the store that distributes it (Android). The
// portals and stores are fixed objects, compared by identity; there is no lookup by id.

#include <string>

namespace match3 {

struct HostEmbed {
    static const HostEmbed Facebook;
    static const HostEmbed VK;
    static const HostEmbed OK;
    static const HostEmbed MY;
    static const HostEmbed GameDistribution;
    static const HostEmbed Poki;
    static const HostEmbed Yandex;
    static const HostEmbed CrazyGames;
    static const HostEmbed Y8;
    static const HostEmbed GamePush;
    static const HostEmbed External;
    static const HostEmbed GooglePlay;
    static const HostEmbed MIGetApps;

    std::string id;
};

}  // namespace match3
