// Records the class, field and method lookups made through the thread's JNIEnv ("class
// <name>", "field <name> <signature>", "method <name> <signature>") and fails the one whose
// name is `failing`, as a missing class or member would.
#ifndef VEXOR_TEST_LOOKUP_RECORDER_HPP
#define VEXOR_TEST_LOOKUP_RECORDER_HPP

#include <string>
#include <vector>

#include "Jvm.hpp"

namespace vexortest {

struct LookupRecorder {
    static inline std::vector<std::string> seen;
    static inline std::string failing;
    FakeEnv fake;

    LookupRecorder(JNIEnv* env, std::string fail) : fake(env) {
        seen.clear();
        failing = std::move(fail);
        fake.table.FindClass = [](JNIEnv* e, const char* name) -> jclass {
            seen.push_back(std::string("class ") + name);
            return failing == name ? nullptr : FakeEnv::real->FindClass(e, name);
        };
        fake.table.GetFieldID = [](JNIEnv* e, jclass c, const char* name, const char* sig) -> jfieldID {
            seen.push_back(std::string("field ") + name + " " + sig);
            return failing == name ? nullptr : FakeEnv::real->GetFieldID(e, c, name, sig);
        };
        fake.table.GetMethodID = [](JNIEnv* e, jclass c, const char* name, const char* sig) -> jmethodID {
            seen.push_back(std::string("method ") + name + " " + sig);
            return failing == name ? nullptr : FakeEnv::real->GetMethodID(e, c, name, sig);
        };
    }

    // The first `count` lookups seen.
    static std::vector<std::string> first(size_t count) {
        return {seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(std::min(count, seen.size()))};
    }
};

}  // namespace vexortest

#endif
