// Host memory lending: a Pointer's native address, table of pointers, direct buffer or the
// array behind a heap buffer, lent to one call and given back after it.
#include "PointerData.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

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

// Not among the load-time lookups of the libraries' tables: cached with the element classes.
jmethodID Buffer_isReadOnly = nullptr;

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

// Raises `className` with "Element <index> of the pointer table <what>".
void refuseElement(JNIEnv* env, const char* className, jsize index, const char* what) {
    char message[96];
    std::snprintf(message, sizeof message, "Element %d of the pointer table %s", static_cast<int>(index), what);
    ThrowByName(env, className, message);
}

// True when the element designates Java memory (a buffer or a table) instead of an address:
// such memory has an address only while it is lent, so none can go into a table.
bool designatesJavaMemory(JNIEnv* env, jobject element) {
    for (jfieldID field : {Pointer_buffer, Pointer_pointers}) {
        jobject value = env->GetObjectField(element, field);
        if (value != nullptr) {
            env->DeleteLocalRef(value);
            return true;
        }
    }
    return false;
}

// Table entry `index`: the address its element holds (nativePointer + byteOffset). An element
// that holds none, a null one or one that designates Java memory, is refused with an
// exception, so that no table is built and no element is rewritten.
bool elementAddress(JNIEnv* env, jobjectArray pointers, jsize index, void*& entry) {
    jobject element = env->GetObjectArrayElement(pointers, index);
    if (element == nullptr) {
        refuseElement(env, "java/lang/NullPointerException", index, "is null");
        return false;
    }
    jlong nativePointer = env->GetLongField(element, Pointer_nativePointer);
    if (nativePointer == 0 && designatesJavaMemory(env, element)) {
        env->DeleteLocalRef(element);
        refuseElement(env, "java/lang/IllegalArgumentException", index, "holds a buffer or a table, not an address");
        return false;
    }
    jlong byteOffset = env->GetLongField(element, Pointer_byteOffset);
    env->DeleteLocalRef(element);
    entry = longToAddress(addressSum(nativePointer, byteOffset));
    return true;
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
        if (!elementAddress(env, pointers, i, table[i])) {
            std::free(table);
            return;
        }
    }
    data.base = addressToLong(table);
    data.pointers = pointers;
    data.byteOffset = env->GetLongField(data.object, Pointer_byteOffset);
    data.kind = POINTER_TABLE;
    data.address = addressSum(data.base, data.byteOffset);
    data.extent = static_cast<jlong>(count) * static_cast<jlong>(sizeof(void*));
}

void resolveDirectBuffer(JNIEnv* env, PointerData& data, jobject buffer, HostAccess access) {
    Logger::log(LEVEL_MEMORY, "Obtaining host memory from direct java buffer\n");
    void* memory = env->GetDirectBufferAddress(buffer);
    if (memory == nullptr) {
        Logger::log(LEVEL_ERRORS, "Error while fetching host memory from direct java buffer\n");
        return;
    }
    // A heap buffer that Java keeps read-only has no accessible array; a direct one has to
    // be asked.
    if (access == HostAccess::WRITE) {
        jboolean readOnly = env->CallBooleanMethod(buffer, Buffer_isReadOnly);
        if (!bufferCallSucceeded(env, "Exception in Buffer#isReadOnly")) return;
        data.readOnly = readOnly == JNI_TRUE;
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

bool initHostMemoryChecks(JNIEnv* env) {
    auto cache = [env](auto& classes) {
        for (ElementClass& entry : classes) {
            jclass local = env->FindClass(entry.name);
            if (local == nullptr) return false;
            entry.cls = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
        }
        return true;
    };
    if (!cache(bufferClasses) || !cache(arrayClasses)) return false;
    jclass buffer = env->FindClass("java/nio/Buffer");
    if (buffer == nullptr) return false;
    bool found = init(env, buffer, Buffer_isReadOnly, "isReadOnly", "()Z");
    env->DeleteLocalRef(buffer);
    return found;
}

jint onLoadLendingHostMemory(JavaVM* vm, const char* library, const ClassLookup* classes, std::size_t classCount) {
    JNIEnv* env = nullptr;
    jint version = onLoad(vm, library, classes, classCount, &env);
    if (version == VEXOR_JNI_VERSION && !initHostMemoryChecks(env)) return -1;
    return version;
}

PointerData resolvePointerData(JNIEnv* env, jobject pointer, HostAccess access) {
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
        if (data.pointers == nullptr) env->DeleteLocalRef(pointers);  // a built table keeps it
        return data;
    }
    jobject buffer = env->GetObjectField(pointer, Pointer_buffer);
    if (buffer == nullptr) return data;

    jboolean isDirect = env->CallBooleanMethod(buffer, Buffer_isDirect);
    if (!bufferCallSucceeded(env, "Exception in Buffer#isDirect")) return data;
    if (isDirect) {
        resolveDirectBuffer(env, data, buffer, access);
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

void shareLentArray(const PointerData& owner, PointerData& sharer) {
    if (!holdsArray(owner)) return;
    sharer.array = nullptr;
    sharer.base = owner.base;
    sharer.kind = owner.kind;
    sharer.address = addressSum(sharer.base, sharer.byteOffset);
}

void shareBuiltTable(JNIEnv* env, const PointerData& owner, PointerData& sharer) {
    if (owner.kind != POINTER_TABLE || sharer.kind != POINTER_TABLE) return;
    std::free(longToAddress(sharer.base));
    env->DeleteLocalRef(sharer.pointers);
    sharer.pointers = nullptr;
    sharer.kind = NATIVE_ADDRESS;  // an address into the owner's table, released with it
    sharer.base = owner.base;
    sharer.extent = owner.extent;
    sharer.address = addressSum(sharer.base, sharer.byteOffset);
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
            if (data.array != nullptr)  // a sharer's elements go back with their owner's
                env->ReleasePrimitiveArrayCritical(data.array, longToAddress(data.base), mode);
            break;
        case POINTER_TABLE: {
            // Into the elements the table was built from, whatever `pointers` holds now.
            Logger::log(LEVEL_MEMORY, "Releasing host memory of pointers\n");
            auto* table = static_cast<void**>(longToAddress(data.base));
            jsize count = static_cast<jsize>(data.extent / static_cast<jlong>(sizeof(void*)));
            for (jsize i = 0; i < count; ++i) {
                jobject element = env->GetObjectArrayElement(data.pointers, i);
                if (element == nullptr) continue;
                env->SetLongField(element, Pointer_nativePointer, addressToLong(table[i]));
                env->SetLongField(element, Pointer_byteOffset, 0);
                env->DeleteLocalRef(element);
            }
            env->DeleteLocalRef(data.pointers);
            data.pointers = nullptr;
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
