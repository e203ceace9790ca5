#pragma once
// Roman numerals in the standard subtractive notation, as printed on
// prescriptions (line numbers and numbers of boxes).
#include <QString>

namespace numberwords {

// The value in Roman numerals built greedily from M, CM, D, CD, C, XC, L, XL,
// X, IX, V, IV, I; 0 gives the empty text. Negative values have no numeral:
// the caller refuses them first (asked anyway, the result is empty).
QString roman(qint64 value);

} // namespace numberwords
