/*
 * Plays the Java side from tables filled beforehand: classes with their static fields, and text
 * results by method name. FindClass and GetStaticObjectField give handles that carry a name and
 * whether it is a class. CallStatic logs that name with the method and arguments, and
 * CallStaticString goes through CallStatic first, so both kinds of call share one list in calling
 * order.
 */
#include "engine/host/RecordingJavaChannel.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vantrell {

namespace {

struct RecordedRef final : JavaRef {
    RecordedRef(std::string n, bool c) : name(std::move(n)), isClass(c) {}
    std::string name;
    bool isClass;
    std::string Describe() const override { return name; }
};

// Defining and finding both use this key, so "a.b.C" and "a/b/C" meet at "a/b/C".
std::string ClassKey(std::string_view name) {
    std::string key(name);
    std::replace(key.begin(), key.end(), '.', '/');
    return key;
}

// Gives null for an empty handle and for a handle of another type, so callers need only one test.
const RecordedRef* AsRecorded(const JavaHandle& h) { return dynamic_cast<const RecordedRef*>(h.get()); }

}  // namespace

void RecordingJavaChannel::DefineClass(std::string_view className,
                                       std::map<std::string, std::string> staticObjectFields) {
    classes_[ClassKey(className)] = std::move(staticObjectFields);
}

void RecordingJavaChannel::SetStringResult(std::string method, std::string result) {
    stringResults_[std::move(method)] = std::move(result);
}

JavaHandle RecordingJavaChannel::FindClass(std::string_view className) {
    // Counted before the search, so failed lookups count too.
    ++classLookups_;
    std::string key = ClassKey(className);
    if (!classes_.count(key)) {
        Log::Errorf("Java class not found: {}", className);
        return nullptr;
    }
    return std::make_shared<RecordedRef>(key, true);
}

JavaHandle RecordingJavaChannel::GetStaticObjectField(const JavaHandle& javaClass, std::string_view field) {
    ++fieldReads_;
    const RecordedRef* cls = AsRecorded(javaClass);
    if (!cls || !cls->isClass) return nullptr;
    // A class handle's name came from FindClass, which requires a defined class, so this finds its
    // entry and adds none.
    auto& fields = classes_[cls->name];
    auto it = fields.find(std::string(field));
    if (it == fields.end()) {
        Log::Errorf("Java field not found: {}.{}", cls->name, field);
        return nullptr;
    }
    return std::make_shared<RecordedRef>(it->second, false);
}

bool RecordingJavaChannel::CallStatic(const JavaHandle& target, std::string_view method,
                                      const std::vector<std::string>& args) {
    const RecordedRef* ref = AsRecorded(target);
    if (!ref) return false;
    calls_.push_back({ref->name, std::string(method), args});
    return true;
}

std::optional<std::string> RecordingJavaChannel::CallStaticString(const JavaHandle& target, std::string_view method,
                                                                  const std::vector<std::string>& args) {
    if (!CallStatic(target, method, args)) return std::nullopt;
    auto it = stringResults_.find(std::string(method));
    // A method with no result set still succeeds, with the empty text; nullopt is kept for a
    // refused call.
    return it == stringResults_.end() ? std::string() : it->second;
}

}  // namespace vantrell
