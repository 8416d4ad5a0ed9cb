/*
 * Carries calls from UTF-8 native code to static Java methods over JNI and takes answers back
 * through one registered native method. An outgoing call gets an environment for its thread, opens
 * a local-reference frame, converts strings to UTF-16, makes the call and turns a pending Java
 * exception into a log line and a failed result. What must outlive the frame leaves as a global
 * reference in a handle or as a std::string. For answers, the constructor stores the channel's
 * address in a static field of the answer class, Java passes it back, and the destructor clears it
 * under the class lock.
 */
#include "engine/host/jni/JniJavaChannel.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace vantrell {

namespace {

// ---------------------------------------------------------------- text
// The game speaks UTF-8, Java UTF-16. JNI's own "UTF" is modified UTF-8, which differs
// for NUL and for characters beyond the BMP, so the conversion is done here. Malformed input
// becomes U+FFFD rather than failing the call.

std::u16string Utf8ToUtf16(std::string_view s) {
    // The UTF-16 result never has more units than the input has bytes (four bytes give two units,
    // a bad byte gives one), so this reservation is enough.
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // Until a whole sequence proves valid, the outcome is one U+FFFD for one byte. Decoding
        // then resumes at the very next byte, so a good character after a bad byte is kept.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        // The count of continuation bytes the lead byte announces; 99 marks a byte that cannot
        // start a character, such as a stray 0x80.
        std::size_t need = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 99;
        if (need == 0) {
            cp = b;
        } else if (need != 99 && i + need < s.size()) {
            // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or
            // three followers. E2 82 AC starts with 0x2, becomes 0x82 after the second byte and
            // 0x20AC after the third.
            char32_t v = b & (0x3F >> need);
            bool ok = true;
            for (std::size_t k = 1; k <= need; ++k) {
                auto c = static_cast<unsigned char>(s[i + k]);
                if ((c & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                v = (v << 6) | (c & 0x3F);
            }
            // The smallest code point each length may carry, indexed by `need`. C0 80 decodes to
            // 0, below 0x80, so this overlong form is refused and its two bytes become two U+FFFD.
            static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                len = need + 1;
            }
        }
        if (cp >= 0x10000) {
            // Beyond the BMP a character takes a surrogate pair: 0x1F600 leaves 0xF600, whose top
            // ten bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Does no checking of its own: the caller has already replaced lone surrogates, and a joined pair
// cannot exceed 0x10FFFF, so four bytes always suffice.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16ToUtf8(const jchar* s, jsize n) {
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t c = s[i];
        // A high surrogate counts only with a low one right after it; the bound on i + 1 comes
        // first so the last unit reads nothing past the end. D83D DE00 joins to 0x1F600, and the
        // extra ++i skips the half already used.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The length is passed explicitly, so a NUL inside the text survives. The result is a local
// reference, null with a Java exception pending when the VM cannot allocate it.
jstring NewJString(JNIEnv* env, std::string_view s) {
    std::u16string u = Utf8ToUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

// A null Java string reads as empty, so callers cannot tell the two apart. The characters are
// copied out before they are released.
std::string ToUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return {};
    std::string out = Utf16ToUtf8(chars, n);
    env->ReleaseStringChars(s, chars);
    return out;
}

// JNI looks classes up by slashes: java.lang.String becomes java/lang/String.
std::string SlashName(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '.', '/');
    return s;
}

// Clears a pending Java exception and says what it was.
std::string TakeException(JNIEnv* env) {
    jthrowable ex = env->ExceptionOccurred();
    if (!ex) return "no exception";
    // Cleared before anything else, because the lookups and the toString call below may not run
    // with an exception pending.
    env->ExceptionClear();
    std::string text = "exception";
    if (jclass object = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallObjectMethod(ex, toString));
        // toString is Java code and may throw in its turn; that second exception is dropped and
        // the plain word "exception" stands.
        if (env->ExceptionCheck()) env->ExceptionClear();
        else text = ToUtf8(env, s);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(object);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(ex);
    return text;
}

std::string ClassName(JNIEnv* env, jclass cls) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallObjectMethod(cls, getName));
    // Reads the string only when getName did not throw; otherwise the exception is cleared and the
    // name becomes "?", so a name wanted for a message leaves nothing pending.
    std::string name = env->ExceptionCheck() ? (env->ExceptionClear(), std::string("?")) : ToUtf8(env, s);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(classClass);
    return name;
}

// Detaches, when the thread ends, a thread this channel attached to the VM.
struct ThreadDetacher {
    // Stays null until this thread has really been attached, and the destructor does nothing while
    // it is null.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};

JNIEnv* EnvOf(JavaVM* vm) {
    JNIEnv* env = nullptr;
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that is already attached, such as one Java started, returns here and never reaches
    // the detacher, so its attachment is left alone.
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("vantrell-native"), nullptr};
#ifdef __ANDROID__
    // Android's jni.h declares the first parameter as JNIEnv**, the desktop header as void**;
    // hence the two forms.
    if (vm->AttachCurrentThread(&env, &attach) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK) return nullptr;
#endif
    // Built on first passage in each thread and destroyed when that thread ends, so one attachment
    // serves all later calls on it.
    thread_local ThreadDetacher detacher;
    detacher.vm = vm;
    return env;
}

// A global reference; released on whichever thread drops the last handle.
struct JniRef final : JavaRef {
    JniRef(JavaVM* v, jobject global, bool cls, std::string n)
        : vm(v), ref(global), isClass(cls), name(std::move(n)) {}
    ~JniRef() override {
        // A global reference may be deleted from any attached thread, so the environment is
        // fetched here and not kept from creation. If none can be had, the reference stays.
        if (JNIEnv* env = EnvOf(vm)) env->DeleteGlobalRef(ref);
    }
    std::string Describe() const override { return name; }
    JavaVM* vm;
    jobject ref;
    // True when `ref` is itself a java.lang.Class to call on; false when it is an object whose
    // class must be asked for first.
    bool isClass;
    std::string name;
};

// Null for an empty handle and for a handle of another JavaRef kind, so callers need only one
// test.
const JniRef* AsJni(const JavaHandle& h) { return dynamic_cast<const JniRef*>(h.get()); }

// Scoped local-reference frame, so no call leaks local references into a long-lived thread.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, int capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == JNI_OK) {
        // A failed push leaves an exception pending; it is taken here, and the caller must check
        // ok() before using the frame.
        if (!ok_) TakeException(env);
    }
    ~LocalFrame() {
        // Frees every local reference made since the push and carries none out, so results must be
        // global references or copied text by then.
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

void JNICALL NativeSendMessage(JNIEnv* env, jclass, jlong handle, jstring object, jstring method, jstring arg) {
    // Zero is what the destructor leaves in the field: there is no channel to answer.
    if (handle == 0) return;
    auto* channel = reinterpret_cast<JniJavaChannel*>(static_cast<std::intptr_t>(handle));
    channel->Answer(ToUtf8(env, object), ToUtf8(env, method), ToUtf8(env, arg));
}

constexpr const char* kHandleField = "nativeHandle";

}  // namespace

JniJavaChannel::JniJavaChannel(JavaVM* vm, std::string_view answerClass) : vm_(vm) {
    JNIEnv* env = Env();
    if (!env) {
        Log::Error("Java channel: this thread cannot be attached to the Java VM");
        return;
    }
    LocalFrame frame(env, 8);
    if (!frame.ok()) return;
    // Each step below logs and returns on failure, leaving answerClass_ null, which AnswersBound()
    // reports as unbound.
    std::string name = SlashName(answerClass);
    jclass cls = env->FindClass(name.c_str());
    if (!cls) {
        Log::Errorf("Java channel: answer class {} not found ({})", answerClass, TakeException(env));
        return;
    }
    JNINativeMethod natives[] = {
        {const_cast<char*>("nativeSendMessage"),
         const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSendMessage)},
    };
    if (env->RegisterNatives(cls, natives, 1) != JNI_OK) {
        Log::Errorf("Java channel: {} has no native nativeSendMessage ({})", answerClass, TakeException(env));
        return;
    }
    jfieldID field = env->GetStaticFieldID(cls, kHandleField, "J");
    if (!field) {
        Log::Errorf("Java channel: {} has no static long {} ({})", answerClass, kHandleField, TakeException(env));
        return;
    }
    // The class object's monitor is the one a static synchronized method takes, so Java sees the
    // field either before or after this store.
    env->MonitorEnter(cls);
    env->SetStaticLongField(cls, field, static_cast<jlong>(reinterpret_cast<std::intptr_t>(this)));
    env->MonitorExit(cls);
    // `cls` dies with the frame; the global reference keeps the class for the destructor to clear
    // the field.
    answerClass_ = static_cast<jclass>(env->NewGlobalRef(cls));
}

JniJavaChannel::~JniJavaChannel() {
    if (!answerClass_) return;
    JNIEnv* env = Env();
    if (!env) return;
    // Under the class lock the Java side holds while it answers: once the field is cleared no
    // answer is running into this channel and none will start.
    jfieldID field = env->GetStaticFieldID(answerClass_, kHandleField, "J");
    if (field && env->MonitorEnter(answerClass_) == JNI_OK) {
        // A channel bound after this one owns the class now: leave its handle alone.
        if (env->GetStaticLongField(answerClass_, field) == static_cast<jlong>(reinterpret_cast<std::intptr_t>(this)))
            env->SetStaticLongField(answerClass_, field, 0);
        env->MonitorExit(answerClass_);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteGlobalRef(answerClass_);
}

JNIEnv* JniJavaChannel::Env() const { return EnvOf(vm_); }

JavaHandle JniJavaChannel::FindClass(std::string_view className) {
    // On a thread the VM did not start, FindClass sees the system class loader only; the app's
    // classes must then be reachable from it (they are on a desktop class path).
    JNIEnv* env = Env();
    if (!env) return nullptr;
    LocalFrame frame(env, 4);
    if (!frame.ok()) return nullptr;
    std::string name = SlashName(className);
    jclass cls = env->FindClass(name.c_str());
    if (!cls) {
        Log::Errorf("Java class not found: {} ({})", className, TakeException(env));
        return nullptr;
    }
    // The handle outlives the frame, so it needs a global reference. It keeps the name as the
    // caller wrote it, for messages.
    return std::make_shared<JniRef>(vm_, env->NewGlobalRef(cls), true, std::string(className));
}

JavaHandle JniJavaChannel::GetStaticObjectField(const JavaHandle& javaClass, std::string_view field) {
    const JniRef* cls = AsJni(javaClass);
    if (!cls || !cls->isClass) return nullptr;
    JNIEnv* env = Env();
    if (!env) return nullptr;
    LocalFrame frame(env, 12);
    if (!frame.ok()) return nullptr;
    // Through reflection, so the field may be declared with any object type.
    jclass classClass = env->FindClass("java/lang/Class");
    jclass fieldClass = env->FindClass("java/lang/reflect/Field");
    jmethodID getField = env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    jmethodID get = env->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    jstring fieldName = NewJString(env, field);
    jobject reflected = env->CallObjectMethod(cls->ref, getField, fieldName);
    // A static field ignores the receiver, so null is passed; an instance field would throw here
    // and be logged below.
    jobject value = reflected && !env->ExceptionCheck() ? env->CallObjectMethod(reflected, get, nullptr) : nullptr;
    if (env->ExceptionCheck()) {
        Log::Errorf("Java field {}.{} not readable ({})", cls->name, field, TakeException(env));
        return nullptr;
    }
    // A field that holds null gives an empty handle without a log line.
    if (!value) return nullptr;
    jclass valueClass = env->GetObjectClass(value);
    // Named after the value's runtime class, which may be a subclass of the field's declared type.
    return std::make_shared<JniRef>(vm_, env->NewGlobalRef(value), false, ClassName(env, valueClass));
}

bool JniJavaChannel::CallStatic(const JavaHandle& target, std::string_view method,
                                const std::vector<std::string>& args) {
    return Call(target, method, args, Returns::Void, nullptr);
}

std::optional<std::string> JniJavaChannel::CallStaticString(const JavaHandle& target, std::string_view method,
                                                            const std::vector<std::string>& args) {
    std::string result;
    // nullopt means the call failed; a Java method that returned null still succeeds, with an
    // empty string.
    if (!Call(target, method, args, Returns::String, &result)) return std::nullopt;
    return result;
}

bool JniJavaChannel::Call(const JavaHandle& target, std::string_view method, const std::vector<std::string>& args,
                          Returns returns, std::string* result) {
    const JniRef* ref = AsJni(target);
    if (!ref) {
        Log::Errorf("Java call {}: no target", method);
        return false;
    }
    JNIEnv* env = Env();
    if (!env) {
        Log::Errorf("Java call {}: this thread cannot be attached to the Java VM", method);
        return false;
    }
    // Room for one string per argument, plus some for the class, the result and exception
    // handling.
    LocalFrame frame(env, static_cast<int>(args.size()) + 8);
    if (!frame.ok()) return false;
    // An object target only supplies its class: the method called is static either way.
    auto cls = ref->isClass ? static_cast<jclass>(ref->ref) : env->GetObjectClass(ref->ref);
    std::string signature = "(";
    // Every parameter is a String, so the argument count picks the overload: two arguments and no
    // result give (Ljava/lang/String;Ljava/lang/String;)V.
    for (std::size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
    signature += returns == Returns::Void ? ")V" : ")Ljava/lang/String;";
    std::string name(method);
    jmethodID id = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (!id) {
        Log::Errorf("Java method {}{} not found on {} ({})", method, signature, ref->name, TakeException(env));
        return false;
    }
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        values[i].l = NewJString(env, args[i]);
        if (!values[i].l) {
            Log::Errorf("Java call {}: argument not converted ({})", method, TakeException(env));
            return false;
        }
    }
    jobject returned = nullptr;
    if (returns == Returns::Void) env->CallStaticVoidMethodA(cls, id, values.data());
    else returned = env->CallStaticObjectMethodA(cls, id, values.data());
    // Checked before `returned` is read, since a call that threw has no usable result.
    if (env->ExceptionCheck()) {
        Log::Errorf("Java method {} threw {}", method, TakeException(env));
        return false;
    }
    if (result) *result = ToUtf8(env, static_cast<jstring>(returned));
    return true;
}

}  // namespace vantrell
