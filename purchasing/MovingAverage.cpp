#include "purchasing/MovingAverage.h"

namespace qv {

namespace {

using Wide = __int128;

// n / d rounded to a whole number, a half going away from zero (d > 0).
Wide divRound(Wide n, Wide d)
{
    const Wide magnitude = n < 0 ? -n : n;
    const Wide q = (2 * magnitude + d) / (2 * d);
    return n < 0 ? -q : q;
}

} // namespace

MovingAverage movingAverage(Money storedCost, qint64 storedQtyHundredths, Money price, qint64 qtyHundredths)
{
    const qint64 c0 = storedCost.isZero() ? price.satang() : storedCost.satang();
    const qint64 q0 = storedQtyHundredths < 0 ? 0 : storedQtyHundredths;
    MovingAverage a;
    // A quantity in hundredths times a cost in satang, divided by 100, is satang.
    a.oldValueSatang = qint64(divRound(Wide(q0) * c0, 100));
    a.boughtValueSatang = qint64(divRound(Wide(qtyHundredths) * price.satang(), 100));
    const Wide value = Wide(a.oldValueSatang) + a.boughtValueSatang;
    a.newQtyHundredths = q0 + qtyHundredths;
    if (a.newQtyHundredths <= 0) {
        a.newCost = Money::fromSatang(c0);
        a.keptOldCost = true;
        return a;
    }
    // Satang over hundredths of a unit, times 100: satang per unit.
    const Wide cost = divRound(value * 100, a.newQtyHundredths);
    if (cost < 0) {
        a.newCost = Money::fromSatang(c0);
        a.keptOldCost = true;
        return a;
    }
    a.newCost = Money::fromSatang(qint64(cost));
    return a;
}

} // namespace qv
