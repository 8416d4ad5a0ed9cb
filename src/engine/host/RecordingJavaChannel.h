#pragma once
// A Java channel with no Java behind it: it knows the classes it is told about, records every
// call in order and lets the test answer through Answer(), as the Java side would.
#include <map>
#include <string>
#include <vector>

#include "engine/host/JavaChannel.h"

namespace vantrell {

class RecordingJavaChannel final : public JavaChannel {
public:
    struct Call {
        std::string target;  // the object's (or class's) name
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    // Declares a class; its static object fields hold objects with the given names. Names with
    // dots and with slashes are the same class.
    void DefineClass(std::string_view className, std::map<std::string, std::string> staticObjectFields = {});
    // What CallStaticString gives for a method (the empty text unless set).
    void SetStringResult(std::string method, std::string result);

    JavaHandle FindClass(std::string_view className) override;
    JavaHandle GetStaticObjectField(const JavaHandle& javaClass, std::string_view field) override;
    bool CallStatic(const JavaHandle& target, std::string_view method,
                    const std::vector<std::string>& args) override;
    std::optional<std::string> CallStaticString(const JavaHandle& target, std::string_view method,
                                                const std::vector<std::string>& args) override;

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // How often a class was looked up and a static field read (the activity is fetched lazily).
    int ClassLookups() const { return classLookups_; }
    int FieldReads() const { return fieldReads_; }

private:
    std::map<std::string, std::map<std::string, std::string>> classes_;
    std::map<std::string, std::string> stringResults_;
    std::vector<Call> calls_;
    int classLookups_ = 0;
    int fieldReads_ = 0;
};

}  // namespace vantrell
