#pragma once
// The Java channel over JNI. Outgoing calls run on the calling thread (attached to the VM when
// it is not yet). Answers come in through the static native method
//     nativeSendMessage(long handle, String object, String method, String arg)
// of the answer class, which this channel binds; the Java side passes back the value the channel
// stored in that class's static long field "nativeHandle". The Java side must read the field and
// call the native method inside a `static synchronized` method of the answer class: the channel
// clears the field under the same lock when it goes, so no answer reaches a channel that is gone.
// One channel per answer class.
#include <jni.h>

#include <string>
#include <string_view>

#include "engine/host/JavaChannel.h"

namespace vantrell {

class JniJavaChannel final : public JavaChannel {
public:
    JniJavaChannel(JavaVM* vm, std::string_view answerClass);
    ~JniJavaChannel() override;
    JniJavaChannel(const JniJavaChannel&) = delete;
    JniJavaChannel& operator=(const JniJavaChannel&) = delete;

    // Whether answers can reach this channel (the answer class and its native method were bound).
    bool AnswersBound() const { return answerClass_ != nullptr; }

    JavaHandle FindClass(std::string_view className) override;
    JavaHandle GetStaticObjectField(const JavaHandle& javaClass, std::string_view field) override;
    bool CallStatic(const JavaHandle& target, std::string_view method,
                    const std::vector<std::string>& args) override;
    std::optional<std::string> CallStaticString(const JavaHandle& target, std::string_view method,
                                                const std::vector<std::string>& args) override;

    // The environment of the calling thread, attaching it when needed; nullptr when that fails.
    JNIEnv* Env() const;

private:
    enum class Returns { Void, String };
    bool Call(const JavaHandle& target, std::string_view method, const std::vector<std::string>& args,
              Returns returns, std::string* result);

    JavaVM* vm_;
    jclass answerClass_ = nullptr;  // global reference
};

}  // namespace vantrell
