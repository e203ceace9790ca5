/*
 * Drives the book screen for one clinic and one day on top of PlannerBook. formShow sets the count
 * to zero and the column width, reads the server date, the statuses and the clinic, and then
 * reloads. reload reads the clinic's doctors as the columns and the appointments from the chosen
 * day on. It does this inside PlannerBook::load, so a database error is shown and the count still
 * runs. Copy and paste go through the program's copy buffer: paste makes a block with create, then
 * fills and saves its row and ends in afterWrite.
 */
#include "src/appointments/frandevuplanlogic.h"

#include "fields.h"
#include "src/appointments/appointmentsql.h"
#include "src/appointments/columnwidth.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace appointments {

namespace R = fields::RANDEVU;
namespace T = fields::TDOKTOR;

// tdoktor runs on the session's connection. Its servisno parameter is set again at every reload.
FrandevuplanLogic::FrandevuplanLogic(core::Session& session, QObject* parent)
    : PlannerBook(session, parent), tdoktor(session.ses)
{
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    tdoktor.setSelectSql(sql::clinicDoctorsSelect());
}

void FrandevuplanLogic::formShow()
{
    // setToplam emits toplamChanged, so the field shows 0 until reload recounts.
    setToplam(0);
    m_columnWidth = ColumnWidth::atOpen();
    emit columnWidthChanged(m_columnWidth);
    // A DbError while reading the date, the statuses or the clinic stops the showing here, before
    // reload, with the failure shown.
    try {
        m_day = db::serverDate(m_session.ses);
        // The first caption is the server date in dd.MM.yyyy with " 00:00" after it. chooseDay
        // later writes the date alone.
        m_tarihText =
            QLocale(QLocale::Turkish).toString(m_day, QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 00:00");
        // Closing before opening makes the status chooser read the table again at each showing.
        trandevudurum.close();
        trandevudurum.open();
        db::Dataset& planservis = m_session.fveriler.planservis;
        // The clinic is taken only when the shared clinic list is open and has a row. Otherwise
        // m_servisNo keeps its previous value.
        if (planservis.isOpen() && !planservis.isEmpty())
            m_servisNo = planservis.value(fields::TSERVIS::SERVISNO);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Randevu ekranı açılamadı."));
        return;
    }
    reload();
}

void FrandevuplanLogic::chooseDay(const QDate& day)
{
    m_day = day;
    m_tarihText = QLocale(QLocale::Turkish).toString(day, QStringLiteral("dd.MM.yyyy"));
    reload();
}

QString FrandevuplanLogic::emptyText() const
{
    return QStringLiteral("Bu poliklinikte randevu verilecek etkin doktor yok.");
}

// The list select and the count statement both take these parameters, so the count covers the same
// rows: the clinic, and the day at midnight.
QVariantHash FrandevuplanLogic::listParams() const
{
    return {{QStringLiteral("servisno"), m_servisNo}, {QStringLiteral("tarih"), QDateTime(m_day, QTime(0, 0))}};
}

bool FrandevuplanLogic::reload()
{
    // Blocks and headers are emptied first, so a failed load shows no columns or blocks from the
    // previous day.
    m_blocks.clear();
    m_headers.clear();
    setWarning({});
    return load([this] {
        tdoktor.close();
        tdoktor.setParam(QStringLiteral("servisno"), m_servisNo);
        tdoktor.open();
        list.open(sql::bookSelect(), listParams());
        // The cell length comes from the clinic's interval, read as one value and converted by
        // cellMinutesFor.
        binding.setCellMinutes(planner::rules::cellMinutesFor(
            db::Query::scalar(m_session.ses, sql::intervalSelect(), {{QStringLiteral("servisno"), m_servisNo}})));
        QVector<int> doctors;
        tdoktor.fetchAll();
        const int no = tdoktor.fieldIndex(T::DOKTORNO), name = tdoktor.fieldIndex(T::DOKTORADI);
        // Doctor numbers and header names are pushed in the same loop, so column n of the binding
        // has header n.
        for (int row = 0; row < tdoktor.rowCount(); ++row) {
            doctors.push_back(tdoktor.valueAt(row, no).toInt());
            m_headers.push_back(tdoktor.valueAt(row, name).toString());
        }
        binding.setDoctorColumns(doctors, m_day);
        // Rows come in the order of their end: the day's appointments are the first
        // ones; later rows arrive as the list is scrolled.
        list.fetchThrough(QDateTime(m_day.addDays(1), QTime(0, 0)));
    });
}

PlannerBook::CountQuery FrandevuplanLogic::countQuery() const { return {sql::bookCount(), listParams()}; }

planner::RowStamp FrandevuplanLogic::stamp() const
{
    return {m_servisNo, m_session.kuladsoy(), QDate::currentDate(), {}};
}

void FrandevuplanLogic::kopyala(const QString& selectedKey)
{
    CopyBuffer& buf = copyBuffer();
    const auto block = selectedKey.isEmpty() ? std::nullopt : blockOf(selectedKey);
    // Nothing selected, no block for the key, or a row that can't be located all leave cells at 0.
    // yapistir treats 0 as an empty buffer.
    if (!block || !list.locate(selectedKey)) {
        buf.cells = 0;
        return;
    }
    // Null fields are held as empty strings in the buffer.
    auto text = [this](const QString& f) { return list.value(f).isNull() ? QString() : list.value(f).toString(); };
    buf.gad = text(R::GAD);
    buf.soyad = text(R::SOYAD);
    buf.rnot = text(R::RNOT);
    buf.durum = text(R::GERCEKLESTI);
    buf.kurumGrup = text(R::KURUMGRUPNO);
    // The buffer keeps the block's length in cells. A 3-cell block pasted at cell 10 covers cells
    // 10 to 12.
    buf.cells = block->cells.count();
}

QString FrandevuplanLogic::yapistir(int column, int firstCell)
{
    const CopyBuffer& buf = copyBuffer();
    if (buf.cells <= 0 || column < 0)
        return {};
    // With the 3-cell example, firstCell 10 gives the span {10, 12}.
    QString key = create(column, {firstCell, firstCell + buf.cells - 1});
    // If create made nothing, or the new row can't be located, the key is returned as it is:
    // empty, or a row left with create's empty names.
    if (key.isEmpty() || !list.locate(key))
        return key;
    list.setValue(R::GAD, buf.gad);
    list.setValue(R::SOYAD, buf.soyad);
    list.setValue(R::RNOT, buf.rnot);
    list.setValue(R::GERCEKLESTI, buf.durum);
    bool ok = false;
    // A group text that does not parse as an integer, such as the empty string from a null, is
    // written back as null.
    const int group = buf.kurumGrup.toInt(&ok);
    list.setValue(R::KURUMGRUPNO, ok ? QVariant(group) : QVariant());
    const WriteResult r = list.save();
    // The overlap warning is set only after a successful save. afterWrite then brings the block in
    // line, or reloads on a conflict.
    if (r == WriteResult::Done)
        setWarning(list.overlapWarning());
    afterWrite(r, key);
    return key;
}

QString FrandevuplanLogic::columnWidthDefault() { return QString::number(ColumnWidth::remembered()); }

bool FrandevuplanLogic::setColumnWidthText(const QString& text)
{
    // parse gives either a width or the error text to show.
    const auto parsed = ColumnWidth::parse(text);
    if (!parsed.width) {
        m_session.messages.warning(QStringLiteral("Uyarı"), parsed.error);
        return false;
    }
    setColumnWidth(*parsed.width);
    return true;
}

QString FrandevuplanLogic::blockOfListRow(int row)
{
    // Rows outside the fetched range give an empty key.
    if (row < 0 || row >= list.thastalar.rowCount())
        return {};
    // blockFromRow gives nothing for a row the grid has no place for. That row then yields an
    // empty key.
    const auto b = binding.blockFromRow(list.thastalar, row);
    return b ? b->key : QString();
}

} // namespace appointments
