#pragma once
// Receives the news that the device's network connection changed.

namespace match3 {

class INetworkChangeListener {
public:
    virtual ~INetworkChangeListener() = default;
    virtual void onNetworkChange() = 0;
};

}  // namespace match3
