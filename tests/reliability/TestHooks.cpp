// The natives of vexor.reliability.TestHooks: the device heap's live bytes, the C heap's use
// and a file-descriptor-level redirect of standard output, for the reliability tests only.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "vexor_devheap.h"
#include "vexor_reliability_TestHooks.h"

extern "C" {

JNIEXPORT jlong JNICALL Java_vexor_reliability_TestHooks_liveBytes(JNIEnv*, jclass) {
    return static_cast<jlong>(vexorDevLiveBytes());
}

JNIEXPORT jlong JNICALL Java_vexor_reliability_TestHooks_liveCount(JNIEnv*, jclass) {
    return static_cast<jlong>(vexorDevLiveCount());
}

JNIEXPORT jlong JNICALL Java_vexor_reliability_TestHooks_mallocInUse(JNIEnv*, jclass) {
    struct mallinfo2 info = mallinfo2();
    return static_cast<jlong>(info.uordblks + info.hblkhd);
}

// Reads memory that the caller knows to be readable: the pads around a live allocation.
JNIEXPORT jboolean JNICALL Java_vexor_reliability_TestHooks_zeroBytes(JNIEnv*, jclass, jlong address,
                                                                      jint count) {
    auto* bytes = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(address));
    for (jint i = 0; i < count; ++i) {
        if (bytes[i] != 0) return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT jlong JNICALL Java_vexor_reliability_TestHooks_pageSize(JNIEnv*, jclass) {
    return static_cast<jlong>(sysconf(_SC_PAGESIZE));
}

JNIEXPORT jint JNICALL Java_vexor_reliability_TestHooks_redirectStdout(JNIEnv* env, jclass, jstring path) {
    const char* name = env->GetStringUTFChars(path, nullptr);
    if (name == nullptr) return -1;
    int file = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    env->ReleaseStringUTFChars(path, name);
    if (file < 0) return -1;
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    if (saved < 0 || dup2(file, STDOUT_FILENO) < 0) {
        if (saved >= 0) close(saved);
        saved = -1;
    }
    close(file);
    return saved;
}

JNIEXPORT void JNICALL Java_vexor_reliability_TestHooks_restoreStdout(JNIEnv*, jclass, jint saved) {
    if (saved < 0) return;
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

}  // extern "C"
