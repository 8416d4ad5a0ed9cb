#include "engine/host/JavaChannel.h"

namespace vantrell {

void JavaChannel::SetAnswerHandler(AnswerHandler handler) {
    std::lock_guard lock(answerMutex_);
    handler_ = std::move(handler);
}

void JavaChannel::Answer(std::string_view object, std::string_view method, std::string_view arg) {
    // Called under the lock so that a receiver going away (SetAnswerHandler(nullptr)) waits for
    // an answer already on its way instead of racing it.
    std::lock_guard lock(answerMutex_);
    if (handler_) handler_(object, method, arg);
}

}  // namespace vantrell
