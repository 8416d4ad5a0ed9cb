/*
 * Runs the base class's share first, then offers title and text to the browser's share sheet and
 * to the page's onShare hook, each only where present.
 */
#include "backends/web/WebShareSheet.h"

#include <emscripten.h>

namespace vantrell {

namespace {
EM_JS(void, vantrell_share, (const char* title, const char* text), {
    var data = {title: UTF8ToString(title), text: UTF8ToString(text)};
    if (navigator.share) navigator.share(data).catch(function() {});
    if (Module.onShare) Module.onShare(data);
});
}  // namespace

void WebShareSheet::Share(const ShareRequest& request) {
    ShareSheet::Share(request);
    vantrell_share(request.title.c_str(), request.text.c_str());
}

}  // namespace vantrell
