#include "engine/host/ShareSheet.h"

#include "engine/core/Log.h"

namespace vantrell {

bool LogShareSheet::Share(const ShareRequest& request) {
    Log::Infof("share: {} | {} | {}", request.subject, request.title, request.text);
    return true;
}

}  // namespace vantrell
