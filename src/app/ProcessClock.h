#pragma once
// How long this process has been running, from the kernel's own record of its start, so a cold
// start can be timed from before main() was reached.
namespace vantrell {

class ProcessClock {
public:
    // Seconds since the process started; 0 when the system does not say.
    static double SecondsSinceStart();
};

}  // namespace vantrell
