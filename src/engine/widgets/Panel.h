#pragma once
// A screen of the interface: the widget every screen's content hangs under. Its depth orders
// whole panels (a panel of higher depth lies above every widget of a lower one); widgets inside
// it are ordered by their own depth. It covers the canvas, so as a raycast target it blocks
// what lies beneath.
#include "engine/widgets/Widget.h"

namespace vantrell {

class Panel final : public Widget {
public:
    Panel() {
        width = 720;
        height = 1280;
    }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Panel>(*this); }
};

}  // namespace vantrell
