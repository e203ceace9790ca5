#pragma once
// The arithmetic of service lines and visit totals, in exact decimals, and the
// words the service picker searches for. Nothing here touches the database.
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

// What the user has typed into the service picker, shown in the label `hara`.
class TypeAheadLine {
public:
    // True when the character is one the search collects.
    static bool accepts(QChar c);
    // Appends an accepted character; false (and no change) otherwise.
    bool type(QChar c);
    // Removes the last character, if any.
    void backspace();
    void clear() { m_text.clear(); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The two search words of a typed text: trimmed, a-z made capitals; the first
// then has ı ö ü ş ç ğ made capitals, the second has İ made I.
struct SearchWords {
    QString first, second;
};
SearchWords searchWords(const QString& typed);

// A LIKE pattern that finds the word anywhere in the text ('%' on both sides);
// the user's own % and _ keep their wildcard meaning.
QString containsPattern(const QString& word);

} // namespace admission
