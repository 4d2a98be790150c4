// Smoke program: drives the headless host for a few frames through the asynchronous queue
// and checks that deferred work runs between frames.
#include <cstdio>

#include "async/Async.h"
#include "platform/headless/HeadlessHost.h"

int main() {
    kestrel::platform::HeadlessHost host;
    int ran = 0;
    host.setFrameHandler([] { kestrel::Async::Instance().process(); });
    kestrel::Async::Instance().register_once([&] { ++ran; });
    for (int i = 0; i < 3; ++i) host.tick(16);
    std::printf("smoke: %lld frames, %d deferred call(s)\n",
                static_cast<long long>(host.frameCount()), ran);
    return ran == 1 ? 0 : 1;
}
