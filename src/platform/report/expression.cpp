/*
 * Parses the text of a report item into literal runs and bracketed terms, and evaluates those
 * terms against an EvalContext to build the printed string. parseExpression splits the text at [
 * ... ] pairs, and parseTerm sorts each bracketed part into one of these: a page, line, date or
 * time keyword, a SUM, COUNT or ROMAN call, a source.FIELD reference, or an Error term. evaluate
 * walks the terms in order, asks termValue for each value and formatValue for its display, and
 * records names it cannot resolve. Aggregate terms compute nothing here: they read running totals
 * that the caller keeps under each term's aggregateKey.
 */
#include "src/platform/report/expression.h"

#include "src/platform/report/datasource.h"
#include "src/platform/ui/numberformat.h"

#include <QDate>
#include <QTime>

namespace report {

namespace {

// Strips whitespace and one pair of enclosing double quotes, then upper-cases, so source."qty" and
// source.QTY name the same field; a lone quote character (size 1) is kept as it is.
QString upperField(QString f)
{
    f = f.trimmed();
    if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
        f = f.mid(1, f.size() - 2);
    return f.toUpper();
}

// source."FIELD" or source.FIELD
bool parseFieldRef(const QString& s, Term* t)
{
    const int dot = s.indexOf(QLatin1Char('.'));
    // No dot, or a dot at position 0 (no source name), is not a field reference; only the first
    // dot splits, so in a.b.c the field part is b.c.
    if (dot <= 0)
        return false;
    t->source = s.left(dot).trimmed().toLower();
    t->field = upperField(s.mid(dot + 1));
    // Both parts must be non-empty after trimming; for example s."" leaves an empty field and
    // fails.
    return !t->source.isEmpty() && !t->field.isEmpty();
}

Term parseTerm(const QString& raw)
{
    const QString s = raw.trimmed();
    Term t;
    // Keywords are matched case-insensitively, so PAGE# and page# both give a Page term.
    const QString lower = s.toLower();
    if (lower == QLatin1String("page#")) {
        t.kind = Term::Page;
        return t;
    }
    if (lower == QLatin1String("totalpages#")) {
        t.kind = Term::TotalPages;
        return t;
    }
    if (lower == QLatin1String("line#")) {
        t.kind = Term::Line;
        return t;
    }
    if (lower == QLatin1String("date")) {
        t.kind = Term::Date;
        return t;
    }
    if (lower == QLatin1String("time")) {
        t.kind = Term::Time;
        return t;
    }
    const int open = s.indexOf(QLatin1Char('('));
    // A call needs a name before the first parenthesis and a closing one at the very end; the
    // argument is everything between them, so ROMAN(SUM(a.X)) passes SUM(a.X) on whole.
    if (open > 0 && s.endsWith(QLatin1Char(')'))) {
        const QString fn = s.left(open).trimmed().toUpper();
        const QString arg = s.mid(open + 1, s.size() - open - 2).trimmed();
        // SUM accepts only a field reference; a SUM with any other argument falls through to the
        // later checks.
        if (fn == QLatin1String("SUM") && parseFieldRef(arg, &t)) {
            t.kind = Term::Sum;
            return t;
        }
        if (fn == QLatin1String("COUNT") && !arg.isEmpty()) {
            t.kind = Term::Count;
            // Only the part before the first dot is kept, so COUNT(src) and COUNT(src."X") count
            // the same rows.
            t.source = arg.section(QLatin1Char('.'), 0, 0).trimmed().toLower();
            return t;
        }
        if (fn == QLatin1String("ROMAN")) {
            t.kind = Term::Roman;
            // The argument is parsed recursively; an unrecognised one becomes an inner Error term,
            // which evaluate reports by its text.
            t.inner = std::make_shared<Term>(parseTerm(arg));
            return t;
        }
    }
    // Anything else with a valid dot form is a plain field; all other text becomes an Error term
    // that keeps the trimmed text for the report.
    if (parseFieldRef(s, &t)) {
        t.kind = Term::Field;
        return t;
    }
    t.kind = Term::Error;
    t.text = s;
    return t;
}

QString termName(const Term& t) { return t.source + QStringLiteral(".\"") + t.field + QLatin1Char('"'); }

// Reports an unknown name once and gives the text shown in its place.
QString problem(const QString& name, QStringList* problems)
{
    const QString msg = QStringLiteral("Raporda bilinmeyen ad: %1").arg(name);
    // The message is added only if the identical text is not yet listed, so a bad name used on
    // every row is reported once; problems may be null.
    if (problems && !problems->contains(msg))
        problems->append(msg);
    return QStringLiteral("[HATA: %1]").arg(name);
}

// Sets *unknown only for names that cannot be resolved, so evaluate can tell a missing name from a
// value that is merely empty.
QVariant termValue(const Term& t, const EvalContext& c, bool* unknown)
{
    *unknown = false;
    switch (t.kind) {
    case Term::Literal: return t.text;
    case Term::Page: return c.page;
    case Term::TotalPages: return c.totalPages;
    case Term::Line: return c.line;
    case Term::Date: return c.now.date();
    case Term::Time: return c.now.time();
    case Term::Field: {
        QVariant v = fieldValue(t, c);
        *unknown = !v.isValid();
        return v;
    }
    case Term::Sum:
    case Term::Count: {
        const DataSource* src = c.sources ? c.sources->find(t.source) : nullptr;
        // SUM needs both the source and the column; COUNT needs only the source.
        if (!src || (t.kind == Term::Sum && src->column(t.field) < 0)) {
            *unknown = true;
            return {};
        }
        // With no totals scope, an aggregate reads as zero of its own type: a Decimal for SUM, a
        // qint64 for COUNT.
        if (!c.totals)
            return t.kind == Term::Sum ? QVariant::fromValue(db::Decimal()) : QVariant(qint64(0));
        // A key not yet accumulated reads as the default Decimal (or 0 for counts) through
        // QHash::value.
        if (t.kind == Term::Sum)
            return QVariant::fromValue(c.totals->sums.value(t.aggregateKey()));
        return c.totals->counts.value(t.aggregateKey());
    }
    case Term::Roman: {
        QVariant v = termValue(*t.inner, c, unknown);
        // Unknown or null inner values pass through unchanged. Otherwise the value is rounded half
        // up to a whole number, so 3.5 becomes 4 and prints IV.
        if (*unknown || v.isNull())
            return v;
        return romanNumeral(ui::toDecimal(v).toInt64HalfUp());
    }
    case Term::Error: *unknown = true; return {};
    }
    return {};
}

} // namespace

QString Term::aggregateKey() const
{
    // The SUM key uses the normalised source."FIELD" name, so SUM(Src.qty) and SUM(src."QTY")
    // share one running total.
    if (kind == Sum)
        return QStringLiteral("SUM(") + termName(*this) + QLatin1Char(')');
    return QStringLiteral("COUNT(") + source + QLatin1Char(')');
}

bool Expression::isConstant() const
{
    // An empty term list also counts as constant.
    for (const Term& t : terms)
        if (t.kind != Term::Literal)
            return false;
    return true;
}

// Collects SUM and COUNT terms, including those directly inside ROMAN. The returned pointers point
// into this Expression and live only as long as it does.
QVector<const Term*> Expression::aggregates() const
{
    QVector<const Term*> out;
    for (const Term& t : terms) {
        if (t.kind == Term::Sum || t.kind == Term::Count)
            out.append(&t);
        else if (t.kind == Term::Roman && (t.inner->kind == Term::Sum || t.inner->kind == Term::Count))
            out.append(t.inner.get());
    }
    return out;
}

Expression parseExpression(const QString& text)
{
    Expression e;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('[')) {
            // A bracket pair needs at least one character inside: "[]", or a [ with no later ],
            // stays literal text. Brackets do not nest, because the first ] closes. For example,
            // "Sayfa [Page#]" gives the literal "Sayfa " followed by a Page term.
            const int close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close > i + 1) {
                // The pending literal is flushed first so terms keep their order in the text.
                if (!literal.isEmpty()) {
                    Term t;
                    t.text = literal;
                    e.terms.append(t);
                    literal.clear();
                }
                e.terms.append(parseTerm(text.mid(i + 1, close - i - 1)));
                i = close + 1;
                continue;
            }
        }
        literal += ch;
        ++i;
    }
    if (!literal.isEmpty()) {
        Term t;
        t.text = literal;
        e.terms.append(t);
    }
    return e;
}

// Reads the source's current row from c.rows, and uses row 0 when no row map is given or the
// source has no entry in it.
QVariant fieldValue(const Term& t, const EvalContext& c)
{
    const DataSource* src = c.sources ? c.sources->find(t.source) : nullptr;
    if (!src)
        return {};
    const int col = src->column(t.field);
    if (col < 0)
        return {};
    const int row = c.rows ? c.rows->value(t.source, 0) : 0;
    const QVariant v = src->value(row, col);
    // A known field of an empty source prints nothing rather than an error.
    return v.isValid() ? v : QVariant(QString());
}

QString romanNumeral(qint64 n)
{
    // Greedy conversion: the largest value that still fits is subtracted repeatedly. For 1994 that
    // gives M (994 left), CM (94), XC (4), IV, so MCMXCIV.
    static const std::pair<int, const char*> values[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                         {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                         {5, "V"},    {4, "IV"},   {1, "I"}};
    // Zero prints nothing. Negative numbers and values above 100000 print as plain digits, which
    // also limits the output to at most 100 M's.
    if (n <= 0 || n > 100000)
        return n == 0 ? QString() : QString::number(n);
    QString out;
    for (const auto& [value, digits] : values) {
        while (n >= value) {
            out += QLatin1String(digits);
            n -= value;
        }
    }
    return out;
}

QString formatValue(const QVariant& v, const QString& format)
{
    if (v.isNull())
        return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDate) {
        // A date format is used only if it contains d or y. A number format such as ",0.00" on a
        // date field falls back to dd.MM.yyyy.
        const QString f = format.contains(QLatin1Char('d')) || format.contains(QLatin1Char('y'))
                              ? format
                              : QStringLiteral("dd.MM.yyyy");
        return v.toDate().toString(f);
    }
    if (type == QMetaType::QTime)
        return v.toTime().toString(format.contains(QLatin1Char('H')) ? format : QStringLiteral("HH:mm"));
    if (type == QMetaType::QDateTime)
        return v.toDateTime().toString(format.contains(QLatin1Char('d')) ? format : QStringLiteral("dd.MM.yyyy HH:mm"));
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short
                        || type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::Double
                        || type == QMetaType::Float || v.metaType() == QMetaType::fromType<db::Decimal>();
    if (number) {
        // A non-empty format without a d is read as a number format; a date-like format on a
        // number is ignored.
        if (!format.isEmpty() && !format.contains(QLatin1Char('d')))
            return ui::formatNumber(v, ui::NumberFormat::parse(format));
        const db::Decimal d = ui::toDecimal(v);
        ui::NumberFormat f;
        // With no usable format, floating types show two decimals and the other numeric types show
        // the Decimal's own scale.
        f.decimals = type == QMetaType::Double || type == QMetaType::Float ? 2 : d.scale();
        return ui::formatDecimal(d, f);
    }
    // Byte arrays, such as picture data, print nothing.
    if (type == QMetaType::QByteArray)
        return {};
    return v.toString();
}

QString evaluate(const Expression& e, const EvalContext& c, const QString& format, QStringList* problems)
{
    QString out;
    for (const Term& t : e.terms) {
        if (t.kind == Term::Literal) {
            out += t.text;
            continue;
        }
        bool unknown = false;
        const QVariant v = termValue(t, c, &unknown);
        if (unknown) {
            // ROMAN is reported by its inner term, since the wrapper has no name of its own. Error
            // terms are named by their text, COUNT by its source and the others by source."FIELD".
            const Term& named = t.kind == Term::Roman ? *t.inner : t;
            out += problem(named.kind == Term::Error   ? named.text
                           : named.kind == Term::Count ? named.source
                                                       : termName(named),
                           problems);
            continue;
        }
        // Page numbers and counts are whole numbers whatever the item's format.
        if (t.kind == Term::Page || t.kind == Term::TotalPages || t.kind == Term::Line || t.kind == Term::Count)
            out += v.toString();
        else
            out += formatValue(v, format);
    }
    return out;
}

} // namespace report
