#pragma once

#include "core/Money.h"

#include <QString>

namespace qv {

// An amount in Thai words, baht then satang, for printed documents:
// 121.50 reads "หนึ่งร้อยยี่สิบเอ็ดบาทห้าสิบสตางค์", 15 reads "สิบห้าบาทถ้วน".
// Amounts from 0.01 to 9,999,999.99 are spelled; anything else gives the
// empty text.
QString bahtText(Money amount);
// A number of baht is rounded to whole satang first (half away from zero), so
// 1.999 reads as 2.00.
QString bahtText(double amount);

} // namespace qv
