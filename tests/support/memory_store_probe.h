// What the tests of the size bound read of a MemoryStore: the bytes its
// entries take (addresses, digests, titles).
#ifndef ARTICLECHECK_TESTS_SUPPORT_MEMORY_STORE_PROBE_H_
#define ARTICLECHECK_TESTS_SUPPORT_MEMORY_STORE_PROBE_H_

#include <cstdint>

#include "storage/memory_store.h"
#include "threads/mutex.h"

namespace articlecheck {

class MemoryStoreProbe {
 public:
  static std::int64_t StoredBytes(MemoryStore& store) {
    MutexLock hold(store.mutex_);
    return store.StoredBytesLocked();
  }
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_MEMORY_STORE_PROBE_H_
