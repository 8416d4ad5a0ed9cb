#pragma once
// The browser's share sheet (where the browser has one, as phones do): the game-over panel's
// share goes there after the usual log line. Without one, the log line is all.
#include "engine/host/ShareSheet.h"

namespace vantrell {

class WebShareSheet final : public ShareSheet {
public:
    void Share(const ShareRequest& request) override;
};

}  // namespace vantrell
