// Load-time lookups and the exception helper.
#include <cstdio>
#include <string>

#include "JniCore.hpp"
#include "Logger.hpp"

// Resolves a library's classes and members when the VM loads it, and raises exceptions by class
// name. onLoad obtains the environment and hands the tables to lookupAll, which calls the matching
// init for each row. The first failure ends the whole load with -1, leaving later identifiers
// unset.
bool init(JNIEnv* env, jclass cls, jfieldID& target, const char* name, const char* signature) {
    target = env->GetFieldID(cls, name, signature);
    if (target == nullptr) {
        Logger::log(LEVEL_ERRORS, "Failed to access field '%s'\n", name);
        return false;
    }
    return true;
}

bool init(JNIEnv* env, jclass cls, jmethodID& target, const char* name, const char* signature) {
    target = env->GetMethodID(cls, name, signature);
    if (target == nullptr) {
        Logger::log(LEVEL_ERRORS, "Failed to access method '%s'\n", name);
        return false;
    }
    return true;
}

// When FindClass fails, its own error is what stays pending instead of the requested exception.
void ThrowByName(JNIEnv* env, const char* className, const char* message) {
    jclass cls = env->FindClass(className);
    if (cls != nullptr) {
        env->ThrowNew(cls, message);
    }
    env->DeleteLocalRef(cls);
}

bool lookupAll(JNIEnv* env, const ClassLookup* classes, std::size_t classCount) {
    for (std::size_t c = 0; c < classCount; ++c) {
        const ClassLookup& entry = classes[c];
        jclass cls = env->FindClass(entry.name);
        if (cls == nullptr) {
            // FindClass takes java/nio/Buffer, while the log shows java.nio.Buffer.
            std::string dotted(entry.name);
            for (char& ch : dotted) {
                if (ch == '/') ch = '.';
            }
            Logger::log(LEVEL_ERRORS, "Failed to access class %s\n", dotted.c_str());
            return false;
        }
        for (std::size_t m = 0; m < entry.memberCount; ++m) {
            const MemberLookup& member = entry.members[m];
            // A row without a field target is taken as a method, so its method pointer must then
            // be set.
            bool found = member.field != nullptr
                             ? init(env, cls, *member.field, member.name, member.signature)
                             : init(env, cls, *member.method, member.name, member.signature);
            if (!found) return false;
        }
    }
    return true;
}

jint onLoad(JavaVM* vm, const char* library, const ClassLookup* classes, std::size_t classCount,
            JNIEnv** envOut) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), VEXOR_JNI_VERSION) != JNI_OK) {
        return -1;
    }
    Logger::log(LEVEL_LIFECYCLE, "Initializing %s\n", library);
    if (!lookupAll(env, classes, classCount)) return -1;
    // Handed out only after every lookup succeeded; onLoadLendingHostMemory goes on to use it for
    // its own lookups.
    if (envOut != nullptr) *envOut = env;
    return VEXOR_JNI_VERSION;
}

bool isNullParameter(JNIEnv* env, jobject object, const char* name, const char* function) {
    if (object != nullptr) return false;
    // snprintf cuts a longer message to 159 characters plus the terminator.
    char message[160];
    std::snprintf(message, sizeof message, "Parameter '%s' is null for %s", name, function);
    ThrowByName(env, "java/lang/NullPointerException", message);
    return true;
}
