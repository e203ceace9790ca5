#pragma once
// Checks of what the receptionist types about a patient. They only warn: a
// foreign national or a newborn may have no valid identity number yet, and an
// old record may carry an odd birth date, so the value is always kept.
#include <QDate>
#include <QString>

namespace core {

enum class TcKimlik { Empty, Valid, Invalid };

// The T.C. identity number's own rule: 11 digits, the first not 0, the 10th
// ((digits 1,3,5,7,9) * 7 - (digits 2,4,6,8)) mod 10, the 11th the sum of the
// first ten mod 10. Blanks are ignored (the field shows the number in two
// groups); anything else than digits makes the number invalid.
TcKimlik checkTcKimlik(const QString& text);
// The warning for a typed identity number; empty when it is valid or empty.
QString tcKimlikWarning(const QString& text);

// Birth dates a person cannot have: in the future or more than this many years back.
inline constexpr int kOldestAgeYears = 130;
// The warning for a typed birth date as of `today`; empty when it is plausible
// or no date was typed.
QString birthDateWarning(const QDate& birth, const QDate& today);

} // namespace core
