#pragma once
// The arithmetic of service lines and visit totals, in exact decimals.
// Nothing here touches the database.
#include "src/platform/db/decimal.h"
#include <QString>
#include <optional>

namespace admission {

// The patient unit price of a new line: the catalogue price rounded to a whole
// number, a half going to the even neighbour (12.50 -> 12, 13.50 -> 14).
qint64 unitPriceOf(const db::Decimal& ozelfiyat);

// "Kdv'li Toplam": the total times 1.08, rounded half-up to two decimals.
db::Decimal withVat(const db::Decimal& total);

// The price of a line as the dialog stores it: quantity times unit price.
db::Decimal linePrice(qint64 quantity, qint64 unitPrice);

} // namespace admission
