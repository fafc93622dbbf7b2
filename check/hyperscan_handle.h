// Owners of the scanner's compiled database and scratch space: each frees its
// object when it goes out of scope. The scanner's own header stays out of
// this one, so users of the matcher need not see it.
#ifndef ARTICLECHECK_CHECK_HYPERSCAN_HANDLE_H_
#define ARTICLECHECK_CHECK_HYPERSCAN_HANDLE_H_

#include <memory>

struct hs_database;
struct hs_scratch;

namespace articlecheck {

struct HsDatabaseFree {
  void operator()(hs_database* database) const;
};
struct HsScratchFree {
  void operator()(hs_scratch* scratch) const;
};

using HsDatabase = std::unique_ptr<hs_database, HsDatabaseFree>;
using HsScratch = std::unique_ptr<hs_scratch, HsScratchFree>;

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_HYPERSCAN_HANDLE_H_
