#include "app/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vantrell {

double ProcessClock::SecondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or ')', so only the last
    // ')' marks its end.
    auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size()) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    // The start time is field 22; the text after the command name begins at field 3.
    for (int i = 3; i < 22 && rest >> field;) ++i;
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return 0;
    timespec now{};
    // The kernel counts the start in clock ticks since boot, suspended time included, as this
    // clock does. At 100 ticks a second, 5000 ticks and a clock of 52.5 s give 2.5 s.
    clock_gettime(CLOCK_BOOTTIME, &now);
    double since = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    return since - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace vantrell
