// Records the class, field and method lookups made through the thread's JNIEnv ("class
// <name>", "field <name> <signature>", "method <name> <signature>") and fails the one whose
// name is `failing`, as a missing class or member would.
#ifndef VEXOR_TEST_LOOKUP_RECORDER_HPP
#define VEXOR_TEST_LOOKUP_RECORDER_HPP

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BindingFixture.hpp"
#include "Jvm.hpp"
#include "Logger.hpp"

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

// One run of the binding's JNI_OnLoad through a fake VM: its lookups fail at `failing`
// (none when empty), GetEnv answers `getEnvResult`, the log level is `level`.
struct LoadRun {
    jint result;
    std::string output;
    std::vector<std::string> lookups;
};

inline LoadRun loadWith(JNIEnv* env, std::string failing, int32_t level, jint getEnvResult = JNI_OK) {
    LoadRun run{};
    {
        LookupRecorder recorder(env, std::move(failing));
        FakeVm vm(recorder.fake.get(), getEnvResult);
        Logger::setLogLevel(static_cast<LogLevel>(level));
        StdoutCapture out;
        run.result = JNI_OnLoad(vm.get(), nullptr);
        run.output = out.text();
        run.lookups = LookupRecorder::seen;
        Logger::setLogLevel(LEVEL_ERRORS);
    }
    env->ExceptionClear();  // the VM's error for a failed lookup
    return run;
}

}  // namespace vexortest

#endif
