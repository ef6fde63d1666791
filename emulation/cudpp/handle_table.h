// The table that names plans and sparse matrices by small integer handles. Lookups hand out
// shared ownership, so a plan destroyed while another thread runs on it lives until that
// call returns.
#ifndef VEXOR_CUDPP_HANDLE_TABLE_H
#define VEXOR_CUDPP_HANDLE_TABLE_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <unordered_map>
#include <variant>

#include "cudpp.h"
#include "host_room.h"
#include "plan.h"
#include "sparse_matrix.h"

namespace vexor::cudpp {

class HandleTable {
public:
    // Handles run from 1 to lastHandle: within 32 bits, since 32-bit callers hold handles that
    // wide.
    explicit HandleTable(CUDPPHandle lastHandle = 0xFFFFFFFFu)
        : lastHandle_(lastHandle), handles_(lastHandle - (CUDPP_INVALID_HANDLE <= lastHandle ? 1 : 0)) {}

    // A fresh handle for the object: counting up from 1, never the no-plan handle, never one in
    // use. Throws std::bad_alloc when every handle is in use (the search would never end), and
    // when the objects held would no longer leave the process its reserve (host_room.h): plans
    // made and never destroyed would otherwise take the address space, a few hundred bytes
    // each. That is looked at each time the table grows by kRoomCheck handles.
    template <typename T>
    CUDPPHandle add(std::shared_ptr<T> object) {
        std::unique_lock guard(lock_);
        if (entries_.size() >= handles_) throw std::bad_alloc();
        if (entries_.size() >= roomJudgedUpTo_) {
            // Refused, the table stays below this size until there is room again.
            if (!leavesRoomFor(kRoomCheck * kEntryBytes)) throw std::bad_alloc();
            roomJudgedUpTo_ = entries_.size() + kRoomCheck;
        }
        CUDPPHandle handle;
        do {
            handle = next_;
            next_ = next_ == lastHandle_ ? 1 : next_ + 1;
        } while (handle == CUDPP_INVALID_HANDLE || entries_.count(handle) != 0);
        entries_.emplace(handle, Entry(std::move(object)));
        return handle;
    }

    // The object of type T that the handle names, or null (unknown handle, or another kind).
    template <typename T>
    std::shared_ptr<T> find(CUDPPHandle handle) const {
        std::shared_lock guard(lock_);
        auto it = entries_.find(handle);
        if (it == entries_.end()) return nullptr;
        auto* object = std::get_if<std::shared_ptr<T>>(&it->second);
        return object != nullptr ? *object : nullptr;
    }

    // Forgets the handle when it names an object of type T; false otherwise.
    template <typename T>
    bool remove(CUDPPHandle handle) {
        std::shared_ptr<T> last;  // released after the lock
        std::unique_lock guard(lock_);
        auto it = entries_.find(handle);
        if (it == entries_.end() || !std::holds_alternative<std::shared_ptr<T>>(it->second)) return false;
        last = std::get<std::shared_ptr<T>>(std::move(it->second));
        entries_.erase(it);
        // What was judged at a larger size is judged again as the table grows back.
        roomJudgedUpTo_ = std::min(roomJudgedUpTo_, entries_.size() + kRoomCheck);
        return true;
    }

private:
    using Entry = std::variant<std::shared_ptr<Plan>, std::shared_ptr<SparseMatrix>>;
    static constexpr size_t kRoomCheck = 1024;
    static constexpr uint64_t kEntryBytes = 512;  // a plan and its entry, with room to spare

    const CUDPPHandle lastHandle_;
    const size_t handles_;  // how many there are
    mutable std::shared_mutex lock_;
    std::unordered_map<CUDPPHandle, Entry> entries_;
    CUDPPHandle next_ = 1;
    size_t roomJudgedUpTo_ = 0;  // the table may grow to this size before the room is looked at
};

}  // namespace vexor::cudpp

#endif
