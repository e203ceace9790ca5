#pragma once
// Expressions in the text of report items: fixed text with bracketed parts.
//   [source."FIELD"]   a field of the source's current row
//   [Page#] [TotalPages#] [Line#]   page number, page count, running row number
//   [Date] [Time]      the print date (dd.MM.yyyy) and time (HH:mm)
//   [SUM(source."FIELD")] [COUNT(source)]   per group in a group footer, else per report
//   [ROMAN(...)]       a whole number in Roman numerals
// An unknown name shows "[HATA: name]" in the cell and is reported by name.
#include "src/platform/db/decimal.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace report {

class DataSources;

struct Term {
    enum Kind { Literal, Field, Page, TotalPages, Line, Date, Time, Sum, Count, Roman, Error };
    Kind kind = Literal;
    QString text;                // literal text, or the name an error is about
    QString source;              // lower-case source name
    QString field;               // upper-case field name
    std::shared_ptr<Term> inner; // ROMAN's argument
    // The name of an aggregate, the same for every use of it ("SUM(src.FIELD)").
    QString aggregateKey() const;
};

struct Expression {
    QVector<Term> terms;
    bool isConstant() const;
    QVector<const Term*> aggregates() const;
};

Expression parseExpression(const QString& text);

// Running sums and counts of one scope (a group or the whole report).
struct Totals {
    QHash<QString, db::Decimal> sums;
    QHash<QString, qint64> counts;
};

struct EvalContext {
    const DataSources* sources = nullptr;
    const QHash<QString, int>* rows = nullptr; // current row per lower-case source name
    const Totals* totals = nullptr;
    int page = 0, totalPages = 0, line = 0;
    QDateTime now;
};

// Evaluates every term and joins them; unknown names are appended to problems
// (once each) and shown as an error text.
QString evaluate(const Expression& e, const EvalContext& c, const QString& format, QStringList* problems);
// The value of one field reference (for pictures and group keys); invalid when unknown.
QVariant fieldValue(const Term& t, const EvalContext& c);

// Display of a value: numbers in Turkish form ("1.234,50" with ",0.00"), dates dd.MM.yyyy.
QString formatValue(const QVariant& v, const QString& format);
QString romanNumeral(qint64 n);

} // namespace report
