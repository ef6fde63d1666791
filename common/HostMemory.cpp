// The host memory of one native call: resolution, checks, one hold per distinct array, and
// the release on every path.
#include "HostMemory.hpp"

#include "Logger.hpp"

std::size_t HostMemory::resolve(jobject pointer, const char* name, uint64_t bytes, HostAccess access) {
    std::size_t index = count_++;
    Parameter& parameter = parameters_[index];
    parameter.name = name;
    parameter.bytes = bytes;
    parameter.access = access;
    parameter.owner = index;
    if (raised_) {
        parameter.record = PointerData{};
        parameter.record.object = pointer;
        return index;
    }
    parameter.record = resolvePointerData(env_, pointer, access);
    if (awaitsLending(parameter.record)) {
        findOwner(index);
    } else if (parameter.record.kind == POINTER_TABLE) {
        shareTable(index);
    } else if (!designatesHostMemory(parameter.record)) {
        raised_ = env_->ExceptionCheck() == JNI_TRUE;  // only a failed resolution may raise
    }
    return index;
}

// A VM that lends copies would hand each parameter on one array a copy of its own, and the
// last release would overwrite what the library wrote through the others.
void HostMemory::findOwner(std::size_t index) {
    jarray array = parameters_[index].record.array;
    for (std::size_t i = 0; i < index; ++i) {
        const Parameter& earlier = parameters_[i];
        if (awaitsLending(earlier.record) && env_->IsSameObject(earlier.record.array, array)) {
            parameters_[index].owner = earlier.owner;
            return;
        }
    }
}

// The same for a table: each parameter on one Pointer array would have a table of its own, and
// the last written back would overwrite the Pointers with what the others received.
void HostMemory::shareTable(std::size_t index) {
    PointerData& record = parameters_[index].record;
    for (std::size_t i = 0; i < index; ++i) {
        const PointerData& earlier = parameters_[i].record;
        if (earlier.kind == POINTER_TABLE && env_->IsSameObject(earlier.pointers, record.pointers)) {
            shareBuiltTable(env_, earlier, record);
            return;
        }
    }
}

bool HostMemory::usable(const Parameter& parameter) const {
    const PointerData& record = parameter.record;
    if (!designatesHostMemory(record) && !awaitsLending(record)) return false;  // logged or raised
    if (parameter.access == HostAccess::WRITE && record.readOnly) {
        Logger::log(LEVEL_ERRORS, "Parameter '%s' of %s is read-only host memory\n", parameter.name,
                    function_);
        return false;
    }
    return hostRangeFits(record, parameter.bytes, parameter.name, function_);
}

bool HostMemory::lend() {
    for (std::size_t i = 0; i < count_; ++i) {
        if (!usable(parameters_[i])) {
            release();
            return false;
        }
    }
    // From the first hold on, no JNI call but holding and releasing.
    for (std::size_t i = 0; i < count_; ++i) {
        Parameter& parameter = parameters_[i];
        if (parameter.owner == i) {
            lendPointerData(env_, parameter.record);
        } else {
            shareLentArray(parameters_[parameter.owner].record, parameter.record);
        }
        if (!designatesHostMemory(parameter.record)) {
            release();
            return false;
        }
    }
    lent_ = true;
    return true;
}

void HostMemory::release() {
    if (released_) return;
    released_ = true;
    const jint mode = lent_ ? mode_ : JNI_ABORT;
    bool tables = false;
    for (std::size_t i = count_; i-- > 0;) {  // the holds in reverse order
        PointerData& record = parameters_[i].record;
        if (holdsArray(record)) releasePointerData(env_, record, mode);
        tables = tables || record.kind == POINTER_TABLE;
    }
    if (!tables) return;
    ExceptionAside aside(env_);
    for (std::size_t i = 0; i < count_; ++i) {
        PointerData& record = parameters_[i].record;
        if (record.kind == POINTER_TABLE) releasePointerData(env_, record, mode);
    }
}
