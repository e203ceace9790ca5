/*
 * Runs the weekly planner on top of PlannerBook. formShow resets the screen's choices and reopens
 * the doctor and status datasets. reload checks the chosen doctor and dates and copies them into
 * the m_ fields; it then finds the doctor's clinic, builds the day headers and opens the list
 * through load. listParams, countQuery and stamp read only that copy, so a change to doktorNo,
 * tarih1 or tarih2 affects nothing until the next reload.
 */
#include "src/appointments/fhaftalikrandevulogic.h"

#include "fields.h"
#include "src/appointments/appointmentsql.h"
#include "src/appointments/columnwidth.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

#include <QLocale>

namespace appointments {

namespace T = fields::TDOKTOR;

namespace {
constexpr int kWeekDays = 7;
constexpr int kWeekCellMinutes = 15;
// A range longer than this is no week view; it would make thousands of columns.
constexpr int kMaxDays = 366;
// A day's column header: date and short day name fit a column of the default width.
const QString kHeaderDate = QStringLiteral("dd.MM.yyyy ddd");
} // namespace

FhaftalikrandevuLogic::FhaftalikrandevuLogic(core::Session& session, QObject* parent)
    : PlannerBook(session, parent), tdoktor(session.ses)
{
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    tdoktor.setSelectSql(sql::allDoctorsSelect());
    // Each grid cell is 15 minutes long; FrandevubilgiLogic's steppers also move by this length.
    binding.setCellMinutes(kWeekCellMinutes);
}

int FhaftalikrandevuLogic::dayCount(const QDate& start, const QDate& end)
{
    // For example, with a start of 3 March, an empty end or an end of 3 March gives 7 days, and an
    // end of 5 March gives 2 + 1 = 3 days.
    if (!end.isValid() || end <= start)
        return kWeekDays;
    return int(start.daysTo(end)) + 1;
}

void FhaftalikrandevuLogic::formShow()
{
    setToplam(0);
    doktorNo = QVariant();
    tarih1 = QDate::currentDate();
    tarih2 = QDate();
    m_blocks.clear();
    m_headers.clear();
    m_columnWidth = ColumnWidth::atOpen();
    try {
        tdoktor.close();
        tdoktor.open();
        tdoktor.fetchAll();
        trandevudurum.close();
        trandevudurum.open();
    } catch (const db::DbError& e) {
        // A failure is shown, but reloaded is still emitted so that the screen redraws in its
        // reset state.
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Haftalık randevu ekranı açılamadı."));
    }
    emit reloaded();
}

void FhaftalikrandevuLogic::formClose()
{
    list.thastalar.close();
    m_blocks.clear();
}

QVariantHash FhaftalikrandevuLogic::listParams() const
{
    // tarih2 is midnight after the last shown day, so weekSelect's tarih<=:tarih2 includes an
    // appointment ending exactly then. For example, a Monday start with 7 days gives Monday 00:00
    // to the next Monday 00:00.
    return {{QStringLiteral("doktorno"), m_doctor},
            {QStringLiteral("tarih1"), QDateTime(m_first, QTime(0, 0))},
            {QStringLiteral("tarih2"), QDateTime(m_first.addDays(m_days), QTime(0, 0))}};
}

bool FhaftalikrandevuLogic::reload()
{
    if (doktorNo.toInt() <= 0 || !tarih1.isValid()) {
        m_session.messages.warning(QStringLiteral("Uyarı"), QStringLiteral("Doktor ve tarih bilgisini belirtiniz"));
        emit doctorRequired();
        return false;
    }
    const int days = dayCount(tarih1, tarih2);
    // For example, an end date 400 days after the start gives 401 days, which is refused.
    if (days > kMaxDays) {
        m_session.messages.warning(QStringLiteral("Uyarı"),
                                   QStringLiteral("En fazla %1 günlük randevu gösterilebilir.").arg(kMaxDays));
        return false;
    }
    // The grid is cleared only after both checks pass, so a refused reload leaves the previous
    // view in place.
    m_blocks.clear();
    setWarning({});
    m_first = tarih1;
    m_days = days;
    m_doctor = doktorNo;
    m_clinic = QVariant();
    // The doctor's own clinic takes his new appointments.
    if (tdoktor.isOpen()) {
        tdoktor.fetchAll();
        const int no = tdoktor.fieldIndex(T::DOKTORNO);
        // Every row is scanned and the last match wins; with no match, m_clinic stays null.
        for (int r = 0; r < tdoktor.rowCount(); ++r) {
            if (tdoktor.valueAt(r, no).toInt() == m_doctor.toInt())
                m_clinic = tdoktor.valueAt(r, tdoktor.fieldIndex(T::SERVISNO));
        }
    }
    m_headers.clear();
    const QLocale turkish(QLocale::Turkish);
    for (int d = 0; d < m_days; ++d)
        m_headers.push_back(turkish.toString(m_first.addDays(d), kHeaderDate));
    // Inside load, the list is opened before the day columns are set, and all rows are fetched at
    // the end.
    return load([this] {
        list.open(sql::weekSelect(), listParams());
        binding.setDayColumns(m_first, m_days);
        list.thastalar.fetchAll();
    });
}

PlannerBook::CountQuery FhaftalikrandevuLogic::countQuery() const { return {sql::weekCount(), listParams()}; }

planner::RowStamp FhaftalikrandevuLogic::stamp() const
{
    // A new row gets the doctor's clinic, the user's name, today's date and the doctor.
    return {m_clinic, m_session.kuladsoy(), QDate::currentDate(), m_doctor};
}

} // namespace appointments
