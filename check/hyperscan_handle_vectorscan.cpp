/*
 * Frees the scanner's database and scratch space through the library's own release calls.
 */
#include "check/hyperscan_handle.h"

#include <hs/hs.h>

namespace articlecheck {

void HsDatabaseFree::operator()(hs_database* database) const { hs_free_database(database); }
void HsScratchFree::operator()(hs_scratch* scratch) const { hs_free_scratch(scratch); }

}  // namespace articlecheck
