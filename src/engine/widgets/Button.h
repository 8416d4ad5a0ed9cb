#pragma once
// A widget's object that can be clicked: onClick is raised when a press on it is released on
// it without having dragged. Handlers are part of the button, so a copy of it keeps them.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerReceiver.h"

namespace vantrell {

class Button final : public Behaviour<Button>, public PointerReceiver {
public:
    Event<> onClick;
    bool isEnabled = true;  // a disabled button ignores clicks but still stops the pointer

    void OnPointerClick(const PointerEvent&) override {
        if (isEnabled) onClick.Invoke();
    }
};

}  // namespace vantrell
