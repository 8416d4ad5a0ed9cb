#pragma once
// The event hub's argument record: a numeric identifier and a free text.
#include <cstdint>
#include <string>

#include "game/EventBase.h"

namespace vantrell {

class MyEventArgs : public EventBase {
public:
    MyEventArgs(std::int32_t _id, std::string _message) : message(std::move(_message)), id(_id) {}

    const std::string& Message() const { return message; }
    std::int32_t Id() const { return id; }

private:
    std::string message;
    std::int32_t id;
};

}  // namespace vantrell
