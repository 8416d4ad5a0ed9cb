#pragma once
// The channel to the app's Java side: named static Java methods called with text arguments, and
// answers coming back as (object name, method, text argument) from whatever thread Java uses.
// On a phone it runs over JNI; tests and the desktop use the recorder.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

// A Java class or object held by the channel. Empty handles (nullptr) stand for "none".
class JavaRef {
public:
    virtual ~JavaRef() = default;
    // For log lines: the class name, or the object's class name.
    virtual std::string Describe() const = 0;
};
using JavaHandle = std::shared_ptr<const JavaRef>;

class JavaChannel {
public:
    // Called from any thread; the receiver must hand the answer over to the main thread itself.
    using AnswerHandler =
        std::function<void(std::string_view object, std::string_view method, std::string_view arg)>;

    virtual ~JavaChannel() = default;

    // The class of that name ("a.b.C" or "a/b/C"), or none with an error line.
    virtual JavaHandle FindClass(std::string_view className) = 0;
    // The value of a static object field of a class, or none when the field is missing
    // (error line) or holds null.
    virtual JavaHandle GetStaticObjectField(const JavaHandle& javaClass, std::string_view field) = 0;
    // Calls the static method `method(String...)` of the target's class (or of the target itself
    // when it is a class). False, with an error line, when the method is missing or throws.
    virtual bool CallStatic(const JavaHandle& target, std::string_view method,
                            const std::vector<std::string>& args) = 0;
    // The same for a method returning String; a null result reads as the empty text.
    virtual std::optional<std::string> CallStaticString(const JavaHandle& target, std::string_view method,
                                                        const std::vector<std::string>& args) = 0;

    // Replaces the receiver of answers; nullptr drops them. Once this returns, the old handler
    // is not running and will not be called again.
    void SetAnswerHandler(AnswerHandler handler);
    // Hands one answer to the receiver (thread-safe; answers arriving together are delivered one
    // after another in the order they take the lock).
    void Answer(std::string_view object, std::string_view method, std::string_view arg);

private:
    std::mutex answerMutex_;
    AnswerHandler handler_;
};

}  // namespace vantrell
