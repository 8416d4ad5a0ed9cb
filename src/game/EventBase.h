#pragma once
// The argument record of the event hub's events; handlers look for the kind they expect.
namespace vantrell {

class EventBase {
public:
    virtual ~EventBase() = default;
};

}  // namespace vantrell
