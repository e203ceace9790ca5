/*
 * Implements the patient input checks. checkTcKimlik removes whitespace and applies the identity
 * number's length, digit and check-digit rules. tcKimlikWarning looks again at an invalid value to
 * name the rule that failed and adds the shared note that the number can still be saved.
 * birthDateWarning compares a date with the given today.
 */
#include "src/core/patientchecks.h"

namespace core {

namespace {

QString withoutBlanks(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            s.append(c);
    }
    return s;
}

bool allDigits(const QString& s)
{
    for (const QChar c : s) {
        // Only ASCII 0 to 9 count, so other Unicode digits make the value fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

const QString kOverride = QStringLiteral(" Numara yine de kaydedilebilir (yabancı uyruklu ya da henüz numarası olmayan "
                                         "hasta); lütfen numarayı kontrol ediniz.");

} // namespace

TcKimlik checkTcKimlik(const QString& text)
{
    const QString s = withoutBlanks(text);
    if (s.isEmpty())
        return TcKimlik::Empty;
    if (s.size() != 11 || !allDigits(s) || s.at(0) == QLatin1Char('0'))
        return TcKimlik::Invalid;
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = s.at(i).unicode() - '0';
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // In C++ the result of % takes the sign of the dividend, and odd*7 can be smaller than even.
    // Adding 10 before the second modulo keeps the result in 0..9: for odd 1 and even 36, -29 % 10
    // is -9, and (-9 + 10) % 10 gives 1.
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int firstTen = 0;
    for (int i = 0; i < 10; ++i)
        firstTen += d[i];
    // Example: for 10000000146, odd is 2, even is 0 and tenth is 14 mod 10 = 4, which matches
    // d[9]. The first ten digits add up to 6, which matches d[10], so the number is Valid.
    return d[9] == tenth && d[10] == firstTen % 10 ? TcKimlik::Valid : TcKimlik::Invalid;
}

QString tcKimlikWarning(const QString& text)
{
    if (checkTcKimlik(text) != TcKimlik::Invalid)
        return {};
    const QString s = withoutBlanks(text);
    QString why;
    // The branches follow the order of checkTcKimlik's tests, so the reason given is the first
    // rule broken. Blank input never reaches this point, because checkTcKimlik returns Empty for
    // it.
    if (!allDigits(s))
        why = QStringLiteral("T.C. Kimlik No yalnız rakamlardan oluşur.");
    else if (s.size() != 11)
        why = QStringLiteral("T.C. Kimlik No 11 hanelidir; yazılan %1 hane.").arg(s.size());
    else if (s.at(0) == QLatin1Char('0'))
        why = QStringLiteral("T.C. Kimlik No 0 ile başlamaz.");
    else
        why = QStringLiteral("T.C. Kimlik No geçersiz: son iki hane (kontrol haneleri) tutmuyor.");
    return why + kOverride;
}

QString birthDateWarning(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || !today.isValid())
        return {};
    const QString shown = birth.toString(QStringLiteral("dd.MM.yyyy"));
    if (birth > today)
        return QStringLiteral("Doğum tarihi (%1) bugünden sonra; lütfen kontrol ediniz.").arg(shown);
    // A birth exactly kOldestAgeYears before today is accepted; one day earlier gets the warning.
    if (birth < today.addYears(-kOldestAgeYears))
        return QStringLiteral("Doğum tarihi (%1) %2 yıldan daha eski; lütfen kontrol ediniz.")
            .arg(shown)
            .arg(kOldestAgeYears);
    return {};
}

} // namespace core
