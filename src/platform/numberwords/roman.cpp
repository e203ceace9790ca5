/*
 * Builds the numeral greedily: each pair, largest first, is appended while it still fits and its
 * value subtracted. For example, 1994 gives M, CM, XC and IV, so MCMXCIV, and 5000 gives MMMMM.
 */
#include "src/platform/numberwords/roman.h"

namespace numberwords {

QString roman(qint64 value)
{
    struct Pair {
        int value;
        const char* text;
    };
    static constexpr Pair pairs[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                     {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                     {5, "V"},    {4, "IV"},   {1, "I"}};
    QString out;
    for (const Pair& p : pairs) {
        while (value >= p.value) {
            out += QLatin1String(p.text);
            value -= p.value;
        }
    }
    return out;
}

} // namespace numberwords
