#include "src/admission/pricing.h"

namespace admission {

qint64 unitPriceOf(const db::Decimal& ozelfiyat) { return ozelfiyat.toInt64HalfEven(); }

db::Decimal withVat(const db::Decimal& total)
{
    static const db::Decimal factor(108, 2);
    return (total * factor).roundHalfUp(2);
}

db::Decimal linePrice(qint64 quantity, qint64 unitPrice) { return db::Decimal::fromInt(quantity * unitPrice); }

bool TypeAheadLine::accepts(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    static const QString turkish = QStringLiteral("ÇĞÖÜİŞçğöüış");
    static const QString marks = QStringLiteral(" %()*,-./:;_");
    return turkish.contains(c) || marks.contains(c);
}

bool TypeAheadLine::type(QChar c)
{
    if (!accepts(c))
        return false;
    m_text.append(c);
    return true;
}

void TypeAheadLine::backspace()
{
    if (!m_text.isEmpty())
        m_text.chop(1);
}

static QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

SearchWords searchWords(const QString& typed)
{
    const QString t = asciiUpper(typed.trimmed());
    SearchWords w{t, t};
    static const QString from = QStringLiteral("ıöüşçğ");
    static const QString to = QStringLiteral("IÖÜŞÇĞ");
    for (QChar& c : w.first) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    w.second.replace(QChar(u'İ'), QChar(u'I'));
    return w;
}

QString containsPattern(const QString& word) { return QLatin1Char('%') + word + QLatin1Char('%'); }

} // namespace admission
