#pragma once

#include "core/Money.h"

namespace qv {

// The product's purchase cost re-averaged by a new purchase line. Every step
// is taken to whole satang (quantities to hundredths), a half going away
// from zero: v0 = q0 x c0, v1 = q x p, cost = (v0 + v1) / (q0 + q), where
// c0 is the stored cost (the price when the stored cost is 0) and q0 the
// stored quantity (0 when it is below 0).
struct MovingAverage {
    qint64 oldValueSatang = 0;
    qint64 boughtValueSatang = 0;
    qint64 newQtyHundredths = 0; // q0 + q
    Money newCost;
    // The new quantity is 0 or less, or the result fell below 0: the old
    // cost c0 stays and the posting goes on.
    bool keptOldCost = false;
};

MovingAverage movingAverage(Money storedCost, qint64 storedQtyHundredths, Money price, qint64 qtyHundredths);

} // namespace qv
