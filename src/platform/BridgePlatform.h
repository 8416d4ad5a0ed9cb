#pragma once
// Which native part the bridge talks to.
#include <cstdint>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace vantrell {

enum class BridgePlatform : std::int32_t {
    // Named static Java methods through the Java channel; answers come back by name.
    Android = 0,
    // Nothing is sent and nothing answers.
    IOS = 1,
    // The desktop: log lines stand in for the calls, with the answers simulated at once.
    Other = 2,
    // Behaves as on the phone with no phone attached: calls are only traced, and answers come
    // only from outside (the headless script's `native` lines).
    Script = 3,
};

constexpr BridgePlatform CurrentBridgePlatform() {
#if defined(__ANDROID__)
    return BridgePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return BridgePlatform::IOS;
#else
    return BridgePlatform::Other;
#endif
}

}  // namespace vantrell
