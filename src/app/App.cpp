#include "app/App.h"

#include <cstdio>

namespace vantrell {
int RunApp(int, char**) {
    std::puts("vantrell: the headless driver is not built yet");
    return 0;
}
}  // namespace vantrell
