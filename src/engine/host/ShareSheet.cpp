/*
 * Writes a share request's subject, title and text to the log together.
 */
#include "engine/host/ShareSheet.h"

#include "engine/core/Log.h"

namespace vantrell {

void ShareSheet::Share(const ShareRequest& request) {
    Log::Infof("share: {} | {} | {}", request.subject, request.title, request.text);
}

}  // namespace vantrell
