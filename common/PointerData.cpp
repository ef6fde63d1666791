// Host memory lending: a Pointer's native address, table of pointers, direct buffer or the
// array behind a heap buffer, lent to one call and given back after it.
#include "PointerData.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "Logger.hpp"

namespace {

// Element sizes of the buffer and array classes, so that a lent memory's size is known.
struct ElementClass {
    const char* name;
    jint size;
    jclass cls;
};

ElementClass bufferClasses[] = {
    {"java/nio/ByteBuffer", 1, nullptr},   {"java/nio/CharBuffer", 2, nullptr},
    {"java/nio/ShortBuffer", 2, nullptr},  {"java/nio/IntBuffer", 4, nullptr},
    {"java/nio/FloatBuffer", 4, nullptr},  {"java/nio/LongBuffer", 8, nullptr},
    {"java/nio/DoubleBuffer", 8, nullptr},
};

ElementClass arrayClasses[] = {
    {"[B", 1, nullptr}, {"[Z", 1, nullptr}, {"[C", 2, nullptr}, {"[S", 2, nullptr},
    {"[I", 4, nullptr}, {"[F", 4, nullptr}, {"[J", 8, nullptr}, {"[D", 8, nullptr},
};

template <std::size_t N>
jint elementSizeOf(JNIEnv* env, jobject object, ElementClass (&classes)[N]) {
    for (ElementClass& entry : classes) {
        if (entry.cls != nullptr && env->IsInstanceOf(object, entry.cls)) return entry.size;
    }
    return 0;
}

jlong addressSum(jlong base, jlong byteOffset) {
    return addressToLong(reinterpret_cast<void*>(static_cast<uintptr_t>(base) +
                                                 static_cast<uintptr_t>(byteOffset)));
}

// Calls a Buffer method; when it threw, replaces its exception by an
// IllegalArgumentException and returns false.
bool bufferCallSucceeded(JNIEnv* env, const char* message) {
    if (env->ExceptionCheck() == JNI_FALSE) return true;
    env->ExceptionClear();
    ThrowByName(env, "java/lang/IllegalArgumentException", message);
    return false;
}

// Builds the table of the addresses of the Pointers in `pointers`.
void resolveTable(JNIEnv* env, PointerData& data, jobjectArray pointers) {
    Logger::log(LEVEL_MEMORY, "Obtaining pointers in host memory\n");
    jsize count = env->GetArrayLength(pointers);
    auto* table = static_cast<void**>(std::malloc(static_cast<std::size_t>(count) * sizeof(void*)));
    if (table == nullptr) {
        Logger::log(LEVEL_ERRORS, "Out of memory while obtaining local pointers\n");
        return;
    }
    for (jsize i = 0; i < count; ++i) {
        jobject element = env->GetObjectArrayElement(pointers, i);
        if (element == nullptr) {
            std::free(table);
            char message[96];
            std::snprintf(message, sizeof message, "Element %d of the pointer table is null",
                          static_cast<int>(i));
            ThrowByName(env, "java/lang/NullPointerException", message);
            return;
        }
        table[i] = getNativePointer(env, element);
        env->DeleteLocalRef(element);
    }
    data.base = addressToLong(table);
    data.byteOffset = env->GetLongField(data.object, Pointer_byteOffset);
    data.kind = POINTER_TABLE;
    data.address = addressSum(data.base, data.byteOffset);
    data.extent = static_cast<jlong>(count) * static_cast<jlong>(sizeof(void*));
}

void resolveDirectBuffer(JNIEnv* env, PointerData& data, jobject buffer) {
    Logger::log(LEVEL_MEMORY, "Obtaining host memory from direct java buffer\n");
    void* memory = env->GetDirectBufferAddress(buffer);
    if (memory == nullptr) {
        Logger::log(LEVEL_ERRORS, "Error while fetching host memory from direct java buffer\n");
        return;
    }
    data.base = addressToLong(memory);
    data.kind = DIRECT_BUFFER;
    data.byteOffset = env->GetLongField(data.object, Pointer_byteOffset);
    data.address = addressSum(data.base, data.byteOffset);
    jint elementSize = elementSizeOf(env, buffer, bufferClasses);
    jlong capacity = env->GetDirectBufferCapacity(buffer);
    data.extent = elementSize > 0 && capacity >= 0 ? capacity * elementSize : -1;
}

void resolveBufferArray(JNIEnv* env, PointerData& data, jobject buffer) {
    jboolean hasArray = env->CallBooleanMethod(buffer, Buffer_hasArray);
    if (!bufferCallSucceeded(env, "Exception in Buffer#hasArray")) return;
    if (!hasArray) {
        Logger::log(LEVEL_ERRORS, "Buffer is neither direct nor has an array\n");
        return;
    }
    Logger::log(LEVEL_MEMORY, "Obtaining host memory from array in java buffer\n");
    jobject array = env->CallObjectMethod(buffer, Buffer_array);
    if (!bufferCallSucceeded(env, "Exception in Buffer#array")) return;
    if (array == nullptr) {
        Logger::log(LEVEL_ERRORS, "Error while fetching host memory from array in java buffer\n");
        return;
    }
    // Read everything now: nothing but the library call may run once the elements are held.
    data.array = static_cast<jarray>(array);
    data.byteOffset = env->GetLongField(data.object, Pointer_byteOffset);
    jint elementSize = elementSizeOf(env, array, arrayClasses);
    data.extent = elementSize > 0 ? static_cast<jlong>(env->GetArrayLength(data.array)) * elementSize : -1;
}

}  // namespace

bool initElementSizes(JNIEnv* env) {
    auto cache = [env](auto& classes) {
        for (ElementClass& entry : classes) {
            jclass local = env->FindClass(entry.name);
            if (local == nullptr) return false;
            entry.cls = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
        }
        return true;
    };
    return cache(bufferClasses) && cache(arrayClasses);
}

PointerData resolvePointerData(JNIEnv* env, jobject pointer) {
    Logger::log(LEVEL_MEMORY, "Initializing pointer data for Java Pointer object %p\n",
                static_cast<void*>(pointer));
    PointerData data;
    data.object = pointer;
    if (pointer == nullptr) return data;

    jlong nativePointer = env->GetLongField(pointer, Pointer_nativePointer);
    data.base = nativePointer;
    data.byteOffset = env->GetLongField(pointer, Pointer_byteOffset);
    data.address = addressSum(nativePointer, data.byteOffset);
    if (nativePointer != 0) {
        Logger::log(LEVEL_MEMORY, "Obtaining native pointer %p\n", longToAddress(nativePointer));
        return data;
    }

    auto pointers = static_cast<jobjectArray>(env->GetObjectField(pointer, Pointer_pointers));
    if (pointers != nullptr) {
        resolveTable(env, data, pointers);
        env->DeleteLocalRef(pointers);
        return data;
    }
    jobject buffer = env->GetObjectField(pointer, Pointer_buffer);
    if (buffer == nullptr) return data;

    jboolean isDirect = env->CallBooleanMethod(buffer, Buffer_isDirect);
    if (!bufferCallSucceeded(env, "Exception in Buffer#isDirect")) return data;
    if (isDirect) {
        resolveDirectBuffer(env, data, buffer);
    } else {
        resolveBufferArray(env, data, buffer);
    }
    env->DeleteLocalRef(buffer);
    return data;
}

void lendPointerData(JNIEnv* env, PointerData& data) {
    if (data.array == nullptr || data.kind != NATIVE_ADDRESS) return;
    jboolean isCopy = JNI_FALSE;
    void* elements = env->GetPrimitiveArrayCritical(data.array, &isCopy);
    if (elements == nullptr) {
        Logger::log(LEVEL_ERRORS, "Error while fetching host memory from array in java buffer\n");
        data.array = nullptr;
        return;
    }
    data.base = addressToLong(elements);
    data.kind = isCopy ? COPIED_ARRAY : PINNED_ARRAY;
    data.address = addressSum(data.base, data.byteOffset);
}

PointerData initPointerData(JNIEnv* env, jobject pointer) {
    PointerData data = resolvePointerData(env, pointer);
    lendPointerData(env, data);
    return data;
}

void releasePointerData(JNIEnv* env, PointerData& data, jint mode) {
    if (data.object == nullptr) return;
    switch (data.kind) {
        case COPIED_ARRAY:
        case PINNED_ARRAY:
            // The caller's mode in both cases: a VM may hand out a copy and report none
            // (HotSpot under -Xcheck:jni does), and for a real pin both modes agree.
            Logger::log(LEVEL_MEMORY, "Releasing host memory from array in java buffer\n");
            env->ReleasePrimitiveArrayCritical(data.array, longToAddress(data.base), mode);
            break;
        case POINTER_TABLE: {
            Logger::log(LEVEL_MEMORY, "Releasing host memory of pointers\n");
            auto* table = static_cast<void**>(longToAddress(data.base));
            auto pointers = static_cast<jobjectArray>(env->GetObjectField(data.object, Pointer_pointers));
            jsize count = pointers == nullptr ? 0 : env->GetArrayLength(pointers);
            jsize entries = static_cast<jsize>(data.extent / static_cast<jlong>(sizeof(void*)));
            if (count > entries) count = entries;  // never past the table we built
            for (jsize i = 0; i < count; ++i) {
                jobject element = env->GetObjectArrayElement(pointers, i);
                if (element == nullptr) continue;
                env->SetLongField(element, Pointer_nativePointer, addressToLong(table[i]));
                env->SetLongField(element, Pointer_byteOffset, 0);
                env->DeleteLocalRef(element);
            }
            env->DeleteLocalRef(pointers);
            std::free(table);
            data.base = 0;
            break;
        }
        default:
            break;
    }
}

bool hostRangeFits(const PointerData& data, uint64_t bytes, const char* parameter,
                   const char* function) {
    if (data.extent < 0 || bytes == 0) return true;
    uint64_t available = data.byteOffset < 0 || data.byteOffset > data.extent
                             ? 0
                             : static_cast<uint64_t>(data.extent - data.byteOffset);
    if (bytes <= available && data.byteOffset >= 0) return true;
    Logger::log(LEVEL_ERRORS,
                "Parameter '%s' of %s needs %" PRIu64 " bytes of host memory but has %" PRIu64 "\n",
                parameter, function, bytes, available);
    return false;
}
