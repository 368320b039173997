#pragma once

#include "core/db/DbError.h"

namespace qv {

// The server chose this transaction to end a deadlock (1213) and rolled it
// back whole: running the whole unit of work again is safe and is what the
// user expects. (A lock wait that ran out, 1205, is not run again: it has
// already kept the window waiting for the server's whole lock time.)
inline bool isLockConflict(const DbError& e)
{
    return e.nativeCode() == 1213 || e.sqlState() == QLatin1String("40001");
}

// Runs `work` (which opens and commits its own UnitOfWork) again when it
// ends in a deadlock, up to `attempts` times in all; the last failure, and
// every other failure, is thrown as it came. `retried`, when given, counts
// the runs that were started again.
template <typename Work>
auto withLockRetry(Work&& work, int attempts = 4, int* retried = nullptr) -> decltype(work())
{
    for (int i = 1;; ++i) {
        try {
            return work();
        } catch (const DbError& e) {
            if (i >= attempts || !isLockConflict(e))
                throw;
            if (retried)
                ++*retried;
        }
    }
}

} // namespace qv
