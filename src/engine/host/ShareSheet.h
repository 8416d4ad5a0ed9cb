#pragma once
// The system's share sheet: the player picks where a subject, a title and a text go. Phones
// have their own; on the desktop the text goes to the clipboard where there is one. Where the
// system offers nothing, the request is written to the log so it is never silently lost.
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
    // Hands the request to the system; false when it could not be shown.
    virtual bool Share(const ShareRequest& request) = 0;
};

// No share sheet: a log line with the request.
class LogShareSheet final : public ShareSheet {
public:
    bool Share(const ShareRequest& request) override;
};

}  // namespace vantrell
