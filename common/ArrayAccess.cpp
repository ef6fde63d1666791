// Checked access to Java array elements.
#include "ArrayAccess.hpp"

#include "Logger.hpp"

namespace {

// Shares one length check and one error path between the float and double accessors, which differ
// only in the JNIEnv member function they pass as `get`. On false no elements are held, so the
// caller has nothing to release.
template <typename Array, typename Element>
bool obtainElements(JNIEnv* env, Array array, Element*& elements, int expected,
                    Element* (JNIEnv::*get)(Array, jboolean*)) {
    jsize length = env->GetArrayLength(array);
    // The match is exact: with 16 expected, an array of 17 is refused just like one of 15.
    if (length != expected) {
        Logger::log(LEVEL_ERRORS, "Expected an array size of %d, but it has a size of %d\n", expected,
                    static_cast<int>(length));
        return false;
    }
    elements = (env->*get)(array, nullptr);
    if (elements == nullptr) {
        Logger::log(LEVEL_ERRORS, "Out of memory while obtaining array elements\n");
        return false;
    }
    return true;
}

}  // namespace

bool getArrayElements(JNIEnv* env, jfloatArray array, jfloat*& elements, int expected) {
    return obtainElements(env, array, elements, expected, &JNIEnv::GetFloatArrayElements);
}

bool getDoubleArrayElements(JNIEnv* env, jdoubleArray array, jdouble*& elements, int expected) {
    return obtainElements(env, array, elements, expected, &JNIEnv::GetDoubleArrayElements);
}
