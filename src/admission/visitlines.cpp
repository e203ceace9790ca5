/*
 * Keeps one visit's service lines in tkabuldetay and its stored total in toplamlar. add and
 * removeCurrent pass their post or remove to writeLinesAndTotal, which runs it together with
 * storeVisitTotal in one db::runAtomically call while the lines' own auto-commit is off.
 * recomputeTotals stores only the total. The cached m_toplam and m_kdvliToplam change only through
 * setTotal, so the VAT figure follows the plain total, and only after a commit. After a failed
 * write the lines are reopened to match the database, and changed is emitted whether the write
 * worked or not.
 */
#include "src/admission/visitlines.h"
#include "src/admission/admissionsql.h"
#include "fields.h"
#include "src/admission/pricing.h"
#include "src/admission/unitofwork.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include <QElapsedTimer>

namespace admission {

namespace {
// The generator that numbers new lines.
const QString kLineGenerator = QStringLiteral("HDETAYNOSAY");
// Shown in place of the caller's failure text when isStall judges the refusal a row held for the
// whole lock time-out rather than a race.
const QString kLinesHeld =
    QStringLiteral("Hizmet satırları değiştirilemedi: hasta kaydı başka bir iş istasyonunda kullanımda, hiçbir şey "
                   "değişmedi. Biraz sonra tekrar deneyin.");
} // namespace

VisitLines::VisitLines(core::Session& session, QObject* parent)
    : QObject(parent), tkabuldetay(session.ses), toplamlar(session.ses), m_s(session)
{
    tkabuldetay.setObjectName(QStringLiteral("tkabuldetay"));
    tkabuldetay.setSelectSql(QString::fromLatin1(sql::linesOfVisit));
    tkabuldetay.setInsertSql(sql::lineInsert());
    tkabuldetay.setUpdateSql(sql::lineUpdate());
    tkabuldetay.setDeleteSql(sql::lineDelete());
    tkabuldetay.setGenerator(kLineGenerator, fields::HASTAKABULDETAY::HDETAYNO);
    // Each line posted through this dataset is stamped with the session's user name just before it
    // is written.
    tkabuldetay.beforePost = [this](db::Dataset& ds) { ds.setValue(fields::HASTAKABULDETAY::KULADI, m_s.kuladi()); };
    toplamlar.setObjectName(QStringLiteral("toplamlar"));
    toplamlar.setSelectSql(QString::fromLatin1(sql::visitTotals));
    // A zero total from the start, so toplam and kdvliToplam are defined before any visit is
    // loaded.
    resetTotals();
}

void VisitLines::open(const QVariant& hastasira)
{
    // The key is stored before opening, so removeCurrent and reopen() use the new visit even when
    // the open throws.
    m_hastasira = hastasira;
    tkabuldetay.close();
    tkabuldetay.setParam(fields::HASTAKABULDETAY::HASTASIRA, hastasira);
    tkabuldetay.open();
}

void VisitLines::reopen(const QVariant& hastasira)
{
    // The current line's number is read first because open closes the dataset and loses the
    // position; with no open dataset or no current row nothing is relocated afterwards.
    const QVariant current = tkabuldetay.isOpen() && tkabuldetay.currentRow() >= 0
                                 ? tkabuldetay.value(fields::HASTAKABULDETAY::HDETAYNO)
                                 : QVariant();
    try {
        open(hastasira);
        if (!current.isNull())
            tkabuldetay.locate(fields::HASTAKABULDETAY::HDETAYNO, current);
    } catch (const db::DbError& e) {
        // The failure is reported here and not rethrown, so callers of reopen never receive a
        // DbError.
        m_s.messages.failure(ui::databaseFailureText(e), e.message());
    }
}

void VisitLines::resetTotals() { setTotal(db::Decimal(0, 2)); }

void VisitLines::setTotal(const db::Decimal& total)
{
    m_toplam = total;
    m_kdvliToplam = withVat(total);
}

void VisitLines::loadTotals(const QVariant& hastasira)
{
    // Reset first, so a visit without a totals row, or an open that throws, leaves zero rather
    // than the previous visit's total.
    resetTotals();
    toplamlar.close();
    toplamlar.setParam(QStringLiteral("hastasira"), hastasira);
    toplamlar.open();
    if (!toplamlar.isEmpty())
        setTotal(decimalOf(toplamlar.value(sql::kTotalOfLines)));
}

bool VisitLines::add(const NewLine& line, const QString& failureText)
{
    const QVariant hastasira = line.hastasira;
    try {
        // The lines are reopened only when closed or holding another visit, so adding to the visit
        // already shown keeps the dataset as it is.
        if (!tkabuldetay.isOpen() || tkabuldetay.param(fields::HASTAKABULDETAY::HASTASIRA) != hastasira)
            open(hastasira);
        tkabuldetay.append();
        auto set = [this](const QString& f, const QVariant& v) { tkabuldetay.setValue(f, v); };
        set(fields::HASTAKABULDETAY::HASTANO, line.hastano);
        set(fields::HASTAKABULDETAY::HASTASIRA, hastasira);
        set(fields::HASTAKABULDETAY::HHIZMETKOD, line.hizmetkod);
        set(fields::HASTAKABULDETAY::HHIZMETGRUPKOD, line.grupkod);
        set(fields::HASTAKABULDETAY::HIZMETADI, line.hizmetadi);
        set(fields::HASTAKABULDETAY::HISLEMTAR, line.islemtar);
        set(fields::HASTAKABULDETAY::HADET, 1);
        // A special price, when given, is stored as the line's price and also gives the unit price
        // through unitPriceOf; without one, neither price field is set here.
        if (!line.ozelfiyat.isNull()) {
            set(fields::HASTAKABULDETAY::HHASFIYAT, line.ozelfiyat);
            set(fields::HASTAKABULDETAY::HHASBIRFIYAT, qlonglong(unitPriceOf(decimalOf(line.ozelfiyat))));
        }
        set(fields::HASTAKABULDETAY::DOKTORNO, line.doktorno);
        set(fields::HASTAKABULDETAY::SERVISNO, line.servisno);
    } catch (const db::DbError& e) {
        // Nothing has been posted yet, so cancelling the half-filled insert is enough to leave no
        // stray row.
        if (tkabuldetay.isEditing())
            tkabuldetay.cancel();
        m_s.messages.failure(ui::failureTextFor(e, failureText), e.message());
        return false;
    }
    // On false the helper has already reported the failure and reopened the lines.
    if (!writeLinesAndTotal(
            hastasira, tkabuldetay, [this] { tkabuldetay.post(); }, failureText))
        return false;
    try {
        // Reopening shows the new line with its generated number; the cursor then moves to a line
        // carrying the added service code.
        open(hastasira);
        if (!tkabuldetay.isEmpty())
            tkabuldetay.locate(fields::HASTAKABULDETAY::HHIZMETKOD, line.hizmetkod);
    } catch (const db::DbError& e) {
        // Only reported: the line and total are already committed, so add still returns true.
        m_s.messages.failure(ui::databaseFailureText(e), e.message());
    }
    emit changed();
    return true;
}

bool VisitLines::removeCurrent(const QString& failureText)
{
    // Returns false without a message when there is no open dataset, no current row, or an insert
    // is pending.
    if (!tkabuldetay.isOpen() || tkabuldetay.currentRow() < 0 || tkabuldetay.state() == db::Dataset::Insert)
        return false;
    return writeLinesAndTotal(
        m_hastasira, tkabuldetay, [this] { tkabuldetay.remove(); }, failureText);
}

bool VisitLines::writeLinesAndTotal(const QVariant& hastasira, db::Dataset& lines, const std::function<void()>& change,
                                    const QString& failureText)
{
    db::Decimal total;
    QElapsedTimer clock;
    clock.start();
    try {
        // Declared inside the try, so its destructor restores auto-commit before the catch runs,
        // on success and on failure alike.
        NoAutoCommit guard{&lines};
        db::runAtomically(m_s.ses, [&] {
            change();
            // With a null visit key only the change runs; no total is stored or set.
            if (!hastasira.isNull())
                total = storeVisitTotal(hastasira);
        });
    } catch (const db::DbError& e) {
        // A post that failed leaves its insert or edit pending; it is cancelled before the reopen.
        if (tkabuldetay.isEditing())
            tkabuldetay.cancel();
        // The lines show what the database holds after the undo.
        try {
            // A failed reopen is swallowed so the error shown is the one from the write.
            open(hastasira);
        } catch (const db::DbError&) {
        }
        // The attempt's duration picks the text: a refusal after a few milliseconds is a race and
        // shows failureText, while a lock time-out, or a refusal lasting almost the whole
        // time-out, shows kLinesHeld.
        m_s.messages.failure(ui::failureTextFor(e, isStall(e, clock.elapsed()) ? kLinesHeld : failureText),
                             e.message());
        emit changed();
        return false;
    }
    // The cached totals change only here, after the commit, so they never show an uncommitted sum.
    if (!hastasira.isNull())
        setTotal(total);
    emit changed();
    return true;
}

db::Decimal VisitLines::storeVisitTotal(const QVariant& hastasira)
{
    const QVariant tt =
        db::Query::scalar(m_s.ses, QString::fromLatin1(sql::lineSum), {{QStringLiteral("P_hastasira"), hastasira}});
    // A null sum counts as zero; the row gets the sum rounded half up to two places, while the
    // caller receives the unrounded sum.
    const db::Decimal total = decimalOf(tt);
    const qint64 rows = db::Query::execute(m_s.ses, QString::fromLatin1(sql::storeVisitTotal),
                                           {{QStringLiteral("htoplam"), QVariant::fromValue(total.roundHalfUp(2))},
                                            {QStringLiteral("p_hastasira"), hastasira}});
    // Lines of a visit that is gone would be lines of nobody.
    if (rows != 1)
        throw db::DbError(QStringLiteral("Hasta kabul satırı bulunamadı (HASTASIRA %1), toplam yazılamadı.")
                              .arg(hastasira.toString()));
    // Called inside the unit of work, so a DbError thrown from it undoes both the line change and
    // the total.
    if (totalStored)
        totalStored(hastasira);
    return total;
}

void VisitLines::recomputeTotals(const QVariant& hastasira)
{
    // No visit: returns without storing anything or emitting changed.
    if (hastasira.isNull())
        return;
    try {
        db::Decimal total;
        // A unit of work of its own that holds only the total.
        db::runAtomically(m_s.ses, [&] { total = storeVisitTotal(hastasira); });
        setTotal(total);
    } catch (const db::DbError& e) {
        m_s.messages.failure(ui::failureTextFor(e, QStringLiteral("Hasta toplamı güncellenemedi. Tekrar deneyin.")),
                             e.message());
    }
    // Emitted after a failure too, so views refresh their totals either way.
    emit changed();
}

} // namespace admission
