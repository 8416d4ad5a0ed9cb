#pragma once
// The platform's share sheet: a subject, a title and a text. Headless it only logs the request;
// the desktop front end also puts the text on the clipboard.
#include <string>

namespace vantrell {

struct ShareRequest {
    std::string subject;
    std::string title;
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Logs the request; subclasses hand it to the platform as well.
    virtual void Share(const ShareRequest& request);
};

}  // namespace vantrell
