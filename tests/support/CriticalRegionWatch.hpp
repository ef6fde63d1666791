// Watches the JNI critical regions of the calls made through its env: the holds, the modes
// their releases pass, and the other JNI calls made while an array is held, which a checking
// VM reports. With `copies`, it hands out copies of the elements as a checking VM does (and
// says it did): written back under modes 0 and JNI_COMMIT, discarded under JNI_ABORT. The
// hold numbered `refuseHold` (from 1) fails, as when the VM cannot provide the elements.
#ifndef VEXOR_TEST_CRITICAL_REGION_WATCH_HPP
#define VEXOR_TEST_CRITICAL_REGION_WATCH_HPP

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "Jvm.hpp"

namespace vexortest {

struct CriticalRegionWatch {
    static inline int depth = 0;
    static inline int holds = 0;
    static inline int callsInside = 0;
    static inline std::vector<jint> modes;
    static inline bool copies = false;
    static inline int refuseHold = 0;
    static inline int attempts = 0;
    FakeEnv fake;

    explicit CriticalRegionWatch(JNIEnv* env, bool handOutCopies = false) : fake(env) {
        depth = holds = callsInside = attempts = 0;
        modes.clear();
        copies = handOutCopies;
        refuseHold = 0;
        fake.table.GetPrimitiveArrayCritical = [](JNIEnv* e, jarray a, jboolean* isCopy) -> void* {
            if (++attempts == refuseHold) return nullptr;
            void* elements = copies ? copyOf(e, a) : FakeEnv::real->GetPrimitiveArrayCritical(e, a, isCopy);
            if (copies && isCopy != nullptr) *isCopy = JNI_TRUE;
            depth += elements != nullptr;
            holds += elements != nullptr;
            return elements;
        };
        fake.table.ReleasePrimitiveArrayCritical = [](JNIEnv* e, jarray a, void* elements, jint mode) {
            modes.push_back(mode);
            --depth;
            if (copies) {
                giveBackCopy(e, a, elements, mode);
            } else {
                FakeEnv::real->ReleasePrimitiveArrayCritical(e, a, elements, mode);
            }
        };
        watch<&JNINativeInterface_::GetLongField>(fake.table.GetLongField);
        watch<&JNINativeInterface_::SetLongField>(fake.table.SetLongField);
        watch<&JNINativeInterface_::GetFloatField>(fake.table.GetFloatField);
        watch<&JNINativeInterface_::GetObjectField>(fake.table.GetObjectField);
        watch<&JNINativeInterface_::GetObjectArrayElement>(fake.table.GetObjectArrayElement);
        watch<&JNINativeInterface_::GetArrayLength>(fake.table.GetArrayLength);
        watch<&JNINativeInterface_::IsSameObject>(fake.table.IsSameObject);
        watch<&JNINativeInterface_::DeleteLocalRef>(fake.table.DeleteLocalRef);
        watch<&JNINativeInterface_::CallBooleanMethodV>(fake.table.CallBooleanMethodV);
        watch<&JNINativeInterface_::CallObjectMethodV>(fake.table.CallObjectMethodV);
        watch<&JNINativeInterface_::ExceptionOccurred>(fake.table.ExceptionOccurred);
        watch<&JNINativeInterface_::ExceptionCheck>(fake.table.ExceptionCheck);
        watch<&JNINativeInterface_::ExceptionClear>(fake.table.ExceptionClear);
        watch<&JNINativeInterface_::Throw>(fake.table.Throw);
        watch<&JNINativeInterface_::FindClass>(fake.table.FindClass);
    }
    JNIEnv* get() { return fake.get(); }

private:
    // Replaces one table entry by a call of the real function that counts itself when an
    // array is held.
    template <auto Entry, typename R, typename... A>
    static void watch(R(JNICALL*& slot)(A...)) {
        slot = [](A... args) -> R {
            callsInside += depth > 0;
            return (FakeEnv::real->*Entry)(args...);
        };
    }

    static inline std::map<void*, std::size_t> copiesOut;  // each copy and its size in bytes

    static std::size_t elementBytes(JNIEnv* e, jarray a) {
        const JNINativeInterface_* real = FakeEnv::real;
        for (auto [name, size] :
             {std::pair{"[D", 8}, {"[J", 8}, {"[F", 4}, {"[I", 4}, {"[S", 2}, {"[C", 2}}) {
            if (real->IsInstanceOf(e, a, real->FindClass(e, name))) return static_cast<std::size_t>(size);
        }
        return 1;
    }
    static void* copyOf(JNIEnv* e, jarray a) {
        std::size_t bytes =
            static_cast<std::size_t>(FakeEnv::real->GetArrayLength(e, a)) * elementBytes(e, a);
        void* copy = std::malloc(bytes + 1);
        void* elements = FakeEnv::real->GetPrimitiveArrayCritical(e, a, nullptr);
        std::memcpy(copy, elements, bytes);
        FakeEnv::real->ReleasePrimitiveArrayCritical(e, a, elements, JNI_ABORT);
        copiesOut[copy] = bytes;
        return copy;
    }
    static void giveBackCopy(JNIEnv* e, jarray a, void* copy, jint mode) {
        if (mode != JNI_ABORT) {
            void* elements = FakeEnv::real->GetPrimitiveArrayCritical(e, a, nullptr);
            std::memcpy(elements, copy, copiesOut.at(copy));
            FakeEnv::real->ReleasePrimitiveArrayCritical(e, a, elements, 0);
        }
        if (mode != JNI_COMMIT) {
            copiesOut.erase(copy);
            std::free(copy);
        }
    }
};

}  // namespace vexortest

#endif
