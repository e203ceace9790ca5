/*
 * Price arithmetic for service lines: unit prices rounded half-even to whole numbers, a line price
 * as quantity times unit price, and a total scaled by a fixed factor, rounded half up to two
 * decimals.
 */
#include "src/admission/pricing.h"

namespace admission {

qint64 unitPriceOf(const db::Decimal& ozelfiyat) { return ozelfiyat.toInt64HalfEven(); }

db::Decimal withVat(const db::Decimal& total)
{
    static const db::Decimal factor(108, 2);
    return (total * factor).roundHalfUp(2);
}

db::Decimal linePrice(qint64 quantity, qint64 unitPrice) { return db::Decimal::fromInt(quantity * unitPrice); }

} // namespace admission
