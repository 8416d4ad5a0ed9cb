#pragma once
// A progress bar the pointer sets: a press on the slider's object puts the value under the
// pointer, and dragging moves it. It hears the pointer before the listeners on the same object,
// so their handlers read the new value. Children (thumb, foreground) let the pointer through to it.
#include "engine/widgets/PointerReceiver.h"
#include "engine/widgets/ProgressBar.h"

namespace vantrell {

class Slider final : public ProgressBar, public PointerReceiver {
public:
    void OnPointerPress(bool down, const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    int PointerOrder() const override { return 0; }

    // The value under the canvas pixel, along the slider's widget.
    float ValueAt(Vector2 pixel) const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }
};

}  // namespace vantrell
