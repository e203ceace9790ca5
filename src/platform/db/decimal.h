#pragma once
// Exact decimal for NUMERIC columns: a scaled 64-bit integer. Money never passes
// through a double.
#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace db {

class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 units, int scale) : m_units(units), m_scale(scale) {}
    static Decimal fromInt(qint64 v) { return Decimal(v, 0); }
    // Accepts "12", "-12.5", "12,50" (Turkish comma), surrounding blanks.
    static std::optional<Decimal> parse(const QString& text);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }

    // Same value with another number of decimals; fewer decimals round half away from zero.
    Decimal rescaled(int scale) const;
    Decimal roundHalfUp(int decimals) const { return rescaled(decimals); }
    // Half to even (banker's rounding), as used for whole-number unit prices.
    Decimal roundHalfEven(int decimals) const;
    qint64 toInt64HalfUp() const { return rescaled(0).m_units; }
    qint64 toInt64HalfEven() const { return roundHalfEven(0).m_units; }
    double toDouble() const;
    // "12.50" with exactly scale() decimals and '.' as separator.
    QString toString() const;

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const; // scale = sum of scales
    Decimal operator*(qint64 n) const { return Decimal(m_units * n, m_scale); }
    Decimal operator-() const { return Decimal(-m_units, m_scale); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator!=(const Decimal& o) const { return compare(o) != 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }
    bool operator>(const Decimal& o) const { return compare(o) > 0; }
    bool isZero() const { return m_units == 0; }
    int compare(const Decimal& o) const;

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
