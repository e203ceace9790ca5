/*
 * Searches visits from the filter typed on the screen and takes online protocol numbers for them.
 * statement turns a VisitFilter into parameterised SQL, and bul runs it into thastagelisliste;
 * formShow and formClose open an empty result instead. protocolForRow and protocolForAll call the
 * service for each visit, skip visits whose computed ONLINEPRT is filled, and reread the list so
 * new numbers show. printRows copies the whole result for printLayout's columns.
 */
#include "src/lists/fhastagelislistelogic.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/onlineprotocol/onlineprtal.h"
#include "src/platform/db/dberror.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/soap/soaperror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace lists {

namespace {

namespace H = fields::HASTAKABUL;

const QString kSelect =
    QStringLiteral("select E.*, (select servisadi from tservis where servisno=e.servisno) servis, "
                   "(select onlineprt from epikriz where hastasira=e.hastasira and doktorno=e.doktorno) onlineprt "
                   "from HASTAKABUL E");
// Newest first from the descending date index, which also bounds a date
// range: the first screenful is read from its top at once. Left to itself the
// server would read the whole range through the ascending index and sort it.
const QString kNewestFirst =
    QStringLiteral(" plan (e order IDX_HASTAKABUL_HMUATAR_D) order by e.hmuatar desc, e.hastasira desc");
const QString kUyari = QStringLiteral("Uyarı");

} // namespace

FhastagelislisteLogic::FhastagelislisteLogic(core::Session& session, QObject* parent)
    : QObject(parent), thastagelisliste(session.ses), m_s(session)
{
    thastagelisliste.setObjectName(QStringLiteral("thastagelisliste"));
    // One screenful at once; the grid asks for more as the user scrolls.
    thastagelisliste.setFetchBlock(100);
}

BoundSql FhastagelislisteLogic::statement(const VisitFilter& f, QString* refusal)
{
    BoundSql b;
    Where where(b.params);
    // When patientNumber rejects the typed number, it has set the refusal, and an empty BoundSql
    // goes back.
    if (!where.patientNumber(QStringLiteral("e.hastano"), f.hno, refusal))
        return {};
    // Only a positive value becomes a condition; zero or below adds none.
    if (const qint64 sira = wholeNumber(f.prtno); sira > 0)
        where.add(QStringLiteral("e.hastasira = :prtno"), {{QStringLiteral("prtno"), sira}});
    where.equalsText(QStringLiteral("e.htckimlik"), QStringLiteral("tcno"), f.tcno);
    where.startsWith(QStringLiteral("e.hsoyad"), QStringLiteral("soyad"), f.soyad);
    where.startsWith(QStringLiteral("e.had"), QStringLiteral("ad"), f.ad);
    if (!f.poliklinik.isNull()) {
        // Visits with a service line of the clinic, whatever the visit's own clinic.
        where.add(QStringLiteral(
                      "exists (select 1 from hastakabuldetay l where l.hastasira = e.hastasira and l.servisno = :pol)"),
                  {{QStringLiteral("pol"), f.poliklinik}});
    }
    // The range is checked before any date condition is added; a bad range sets the refusal and
    // returns an empty statement.
    if (const QString e = dateRangeError(f.tar1, f.tar2); !e.isEmpty()) {
        *refusal = e;
        return {};
    }
    where.dates(QStringLiteral("e.hmuatar"), f.tar1, f.tar2);
    b.sql = kSelect + where.clause();
    const QString byName = orderByName(QStringLiteral("e"), f.ad, f.soyad);
    // The order is newest first whenever a start date is set or orderByName gives nothing, so only
    // a name search without tar1 is sorted by name. For example, surname "Ak" with no tar1 sorts
    // by name, and the same search with tar1 today sorts newest first.
    b.sql += f.tar1.isValid() || byName.isEmpty() ? kNewestFirst : byName;
    return b;
}

void FhastagelislisteLogic::formShow()
{
    // Both dates are today, so the first search covers only today's visits; filterChanged lets the
    // screen show the reset fields.
    filter = VisitFilter();
    filter.tar1 = filter.tar2 = QDate::currentDate();
    emit filterChanged();
    openEmpty();
}

void FhastagelislisteLogic::formClose() { openEmpty(); }

void FhastagelislisteLogic::temizle()
{
    // Unlike formShow, this leaves the dates empty too, and the rows already shown stay.
    filter = VisitFilter();
    emit filterChanged();
}

void FhastagelislisteLogic::openEmpty()
{
    // Opens the list's own select limited to hastasira < 0, so the grid keeps the search's columns
    // while showing no visits.
    openEmptyResult(thastagelisliste, kSelect + QStringLiteral(" where e.hastasira < 0"), m_s.messages);
}

bool FhastagelislisteLogic::bul()
{
    QString refusal;
    return openSearch(thastagelisliste, statement(filter, &refusal), refusal, m_s.messages,
                      QStringLiteral("Hasta gelişleri listelenemedi."));
}

bool FhastagelislisteLogic::hasRows() const { return thastagelisliste.isOpen() && thastagelisliste.currentRow() >= 0; }

qint64 FhastagelislisteLogic::currentVisit() const
{
    return hasRows() ? thastagelisliste.value(H::HASTASIRA).toLongLong() : 0;
}

qint64 FhastagelislisteLogic::currentPatient() const
{
    return hasRows() ? thastagelisliste.value(H::HASTANO).toLongLong() : 0;
}

void FhastagelislisteLogic::reload()
{
    try {
        thastagelisliste.reopen();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Liste yeniden okunamadı."));
    }
}

bool FhastagelislisteLogic::protocolForRow(int row, soap::CallMonitor* monitor)
{
    // Makes the clicked row current; the result is false for a closed list or a row that moveTo
    // rejects.
    if (!thastagelisliste.isOpen() || !thastagelisliste.moveTo(row))
        return false;
    // Whitespace-only ONLINEPRT counts as empty; a filled one blocks a second number for the
    // visit.
    if (!thastagelisliste.value(kOnlinePrt).toString().trimmed().isEmpty()) {
        m_s.messages.warning(kUyari, QStringLiteral("Daha Önceden Bu Hastaya Online Protokol Alınmıştır. Önceki "
                                                    "Silinmeden Yenisi Alınamaz!"));
        return false;
    }
    const int visit = thastagelisliste.value(H::HASTASIRA).toInt();
    QString answer;
    try {
        answer = onlineprotocol::onlineprtal(m_s, visit, onlineprotocol::kKindGliste, monitor);
    } catch (const soap::SoapError& e) {
        // A call the user cancelled ends quietly; any other service error shows its message and
        // detail.
        if (e.kind() != soap::SoapError::Cancelled)
            m_s.messages.failure(e.message(), e.detail());
        return false;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Online protokol numarası alınamadı."));
        return false;
    }
    // An answer starting with '#' is the service's refusal, shown whole as a warning; anything
    // else is the new number.
    if (answer.startsWith(QLatin1Char('#'))) {
        m_s.messages.warning(kUyari, answer);
        return false;
    }
    // The list is reread first, so the row's ONLINEPRT shows the new number before the user is
    // told.
    reload();
    m_s.messages.plain(answer + QStringLiteral("  protokol Alındı"));
    return true;
}

BulkProtocolResult FhastagelislisteLogic::protocolForAll(soap::CallMonitor* monitor, const Progress& progress)
{
    BulkProtocolResult r;
    if (!thastagelisliste.isOpen())
        return r;
    // The rows are walked as they are read; a number taken commits, which keeps the cursor open.
    for (int row = 0; thastagelisliste.moveTo(row); ++row) {
        // The total is the rows read so far, plus one while more can be fetched, so the bar grows
        // as blocks arrive. For example, 100 rows read with more pending gives 101.
        const int total = thastagelisliste.rowCount() + (thastagelisliste.canFetchMore() ? 1 : 0);
        // Progress is asked before each visit; a false answer stops the run with cancelled set,
        // before that row is touched.
        if (progress && !progress(row, total)) {
            r.cancelled = true;
            break;
        }
        // Visits that already have a number are counted in held and not sent.
        if (!thastagelisliste.value(kOnlinePrt).toString().trimmed().isEmpty()) {
            ++r.held;
            continue;
        }
        const int visit = thastagelisliste.value(H::HASTASIRA).toInt();
        try {
            const QString answer = onlineprotocol::onlineprtal(m_s, visit, onlineprotocol::kKindGliste, monitor);
            // Refusals are collected as "visit: text" with the '#' dropped, and the run goes on
            // with the next visit.
            if (answer.startsWith(QLatin1Char('#')))
                r.refused << QStringLiteral("%1: %2").arg(visit).arg(answer.mid(1));
            else
                ++r.taken;
        } catch (const soap::SoapError& e) {
            // Any service or database error ends the whole run. A cancel sets cancelled, and any
            // other error keeps its message in error.
            if (e.kind() == soap::SoapError::Cancelled)
                r.cancelled = true;
            else
                r.error = e.message();
            break;
        } catch (const db::DbError& e) {
            r.error = e.message();
            break;
        }
    }
    // Reports rowCount of rowCount so the bar ends full, also after a stop.
    if (progress)
        progress(thastagelisliste.rowCount(), thastagelisliste.rowCount());
    // Numbers taken before a stop are recorded too: show them.
    reload();
    return r;
}

QString FhastagelislisteLogic::summary(const BulkProtocolResult& r)
{
    // For example, taken 3, held 1 and 25 refusals give three count lines, the first 20 refusals,
    // then "… ve 5 geliş daha".
    QString text = QStringLiteral("Alınan protokol: %1\nÖnceden alınmış: %2\nAlınamayan: %3")
                       .arg(r.taken)
                       .arg(r.held)
                       .arg(r.refused.size());
    constexpr int kShownRefusals = 20;
    for (int i = 0; i < r.refused.size() && i < kShownRefusals; ++i)
        text += QStringLiteral("\n  ") + r.refused.at(i);
    if (r.refused.size() > kShownRefusals)
        text += QStringLiteral("\n  … ve %1 geliş daha").arg(r.refused.size() - kShownRefusals);
    if (r.cancelled)
        text += QStringLiteral("\nİşlem kullanıcı tarafından durduruldu.");
    if (!r.error.isEmpty())
        text += QStringLiteral("\nİşlem durduruldu: ") + r.error;
    return text;
}

std::unique_ptr<report::MemoryTable> FhastagelislisteLogic::printRows(const Progress& progress)
{
    auto table = std::make_unique<report::MemoryTable>(
        QStringList{QStringLiteral("NO"), H::HSOYAD, H::HAD, H::HMUATAR, H::HSICILNO, H::HSERINO, kServis});
    if (!thastagelisliste.isOpen())
        return table;
    // The current row is remembered and restored after the copy, so printing leaves the grid on
    // the same row.
    const int current = thastagelisliste.currentRow();
    try {
        // Every remaining row is read first. False means progress stopped, and null then tells the
        // caller not to print.
        if (!fetchAllRows(thastagelisliste, progress))
            return nullptr;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Liste okunamadı."));
        return nullptr;
    }
    const int rows = thastagelisliste.rowCount();
    table->reserve(rows);
    const int cols[] = {thastagelisliste.fieldIndex(H::HSOYAD),  thastagelisliste.fieldIndex(H::HAD),
                        thastagelisliste.fieldIndex(H::HMUATAR), thastagelisliste.fieldIndex(H::HSICILNO),
                        thastagelisliste.fieldIndex(H::HSERINO), thastagelisliste.fieldIndex(kServis)};
    for (int r = 0; r < rows; ++r) {
        // NO is the 1-based position in list order, so the first row prints 1.
        QVector<QVariant> values{r + 1};
        for (int c : cols)
            values.append(thastagelisliste.valueAt(r, c));
        table->addRow(std::move(values));
    }
    thastagelisliste.moveTo(current);
    return table;
}

report::Layout FhastagelislisteLogic::printLayout()
{
    // The facility's title over an empty second line.
    return report::listLayout(QStringLiteral("thastagelisliste"), QString(),
                              {{QStringLiteral("NO"), QStringLiteral("No"), 12, {}, Qt::AlignRight, false, true},
                               {H::HSOYAD, QStringLiteral("Soyad"), 34, {}, Qt::AlignLeft, false, true},
                               {H::HAD, QStringLiteral("Ad"), 30, {}, Qt::AlignLeft, false, true},
                               {H::HMUATAR, QStringLiteral("Mua. Tar."), 22, {}, Qt::AlignLeft, false, false},
                               {H::HSICILNO, QStringLiteral("Sicil No"), 26, {}, Qt::AlignLeft, false, false},
                               {H::HSERINO, QStringLiteral("Karne No"), 26, {}, Qt::AlignLeft, false, false},
                               {kServis, QStringLiteral("Pol/Servis"), 40, {}, Qt::AlignLeft, false, false}});
}

} // namespace lists
