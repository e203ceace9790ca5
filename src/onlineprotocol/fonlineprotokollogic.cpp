/*
 * Lists a day's protocol numbers from the online protocol service and cancels one with a reason.
 * The rows are kept in FonlineprotokolLogic and shown through OnlineProtokolListModel, which reads
 * the logic's rows and writes a chosen reason back through setSilmeNedeni. formShow fills the
 * reason list that setSilmeNedeni checks codes against, so reasons cannot be set before it runs.
 * bul replaces the rows only after an accepted answer. sil asks, cancels at the service, removes
 * the row and clears the local record. When a cancel's answer may be lost, the service's list of
 * the day decides whether the number counts as cancelled.
 */
#include "src/onlineprotocol/fonlineprotokollogic.h"
#include "src/onlineprotocol/onlineprtal.h"
#include "src/onlineprotocol/service1soap.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/soap/soaperror.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/soap/soaptransport.h"

namespace onlineprotocol {

namespace {

// Builds the text shown when the service refuses: its explanation followed by its answer code.
QString refusal(const Cevap& c) { return c.Cevap_Aciklama + QStringLiteral(" Kodu: ") + QString::number(c.Cevap_Kodu); }

// A database failure: what failed in Turkish, the engine's text underneath.
void showDbError(ui::MessageService& m, const QString& what, const db::DbError& e)
{
    m.failure(what + QStringLiteral(" Bağlantıyı denetleyip yeniden deneyin."), e.message());
}

} // namespace

// ------------------------------------------------------------------ model

OnlineProtokolListModel::OnlineProtokolListModel(FonlineprotokolLogic& logic) : m_logic(logic) {}

int OnlineProtokolListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : m_logic.rows().size();
}

int OnlineProtokolListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant OnlineProtokolListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_logic.rows().size())
        return {};
    const FonlineprotokolLogic::Row& r = m_logic.rows().at(index.row());
    const Protokol_No_List_Objesi& p = r.protokol;
    // In the edit role the reason column gives its code, so an editor receives the number while
    // the display role shows the name.
    if (role == Qt::EditRole && index.column() == SilmeNedeniCol)
        return r.silmeNedeni;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case ProtokolNo: return p.Protokol_Numarasi;
    case PrtTipi: return p.Protokol_Tipi;
    case UsvsPaketId: return p.USVS_Paket_ID;
    case IslemTarihi: return p.Islem_Tarihi;
    case Mhrs: return p.MHRS_Islemi;
    case KayitTarihi: return p.Kayit_Tarihi;
    case GelisSira: return p.Otomasyon_Kayit_ID;
    // A code with no name, whether 0 or unknown, shows as empty text.
    case SilmeNedeniCol: return m_logic.silmeNedeniAdi(r.silmeNedeni);
    case SilCol: return QStringLiteral("Sil");
    default: return {};
    }
}

QVariant OnlineProtokolListModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QStringList titles = {
        QStringLiteral("Protokol No"),  QStringLiteral("Prt Tipi"),     QStringLiteral("USVS P ID"),
        QStringLiteral("İşlem Tarihi"), QStringLiteral("MHRS"),         QStringLiteral("Kayit Tarihi"),
        QStringLiteral("Geliş Sıra"),   QStringLiteral("Silme Nedeni"), QStringLiteral("Sil")};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
        return titles.at(section);
    return {};
}

Qt::ItemFlags OnlineProtokolListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == SilmeNedeniCol)
        f |= Qt::ItemIsEditable;
    return f;
}

bool OnlineProtokolListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != SilmeNedeniCol || role != Qt::EditRole)
        return false;
    // A value that does not convert to int becomes 0, which is stored as no reason. The call
    // reports true even for a row the logic ignores.
    m_logic.setSilmeNedeni(index.row(), value.toInt());
    return true;
}

// ------------------------------------------------------------------ logic

FonlineprotokolLogic::FonlineprotokolLogic(core::Session& session, QObject* parent)
    : QObject(parent), m_s(session), m_model(*this)
{}

QString FonlineprotokolLogic::silmeNedeniAdi(int kod) const
{
    for (const SilmeNedeni& n : m_nedenler) {
        if (n.kod == kod)
            return n.ad;
    }
    return {};
}

void FonlineprotokolLogic::setSilmeNedeni(int row, int kod)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A code that is not in the reason list is stored as 0. For example, with the two reasons from
    // formShow, code 3 becomes 0 and sil will refuse that row.
    m_rows[row].silmeNedeni = silmeNedeniAdi(kod).isEmpty() ? 0 : kod;
    const QModelIndex i = m_model.index(row, OnlineProtokolListModel::SilmeNedeniCol);
    // Only the one changed cell is reported to views.
    emit m_model.dataChanged(i, i);
}

void FonlineprotokolLogic::formShow()
{
    // The reasons are fixed here. Until this runs the list is empty, so every code set is stored
    // as 0.
    m_nedenler = {{1, QStringLiteral("Yanlış Protokol Alınışı")}, {2, QStringLiteral("Hasta Vazgeçti")}};
    m_tarih = QDate::currentDate();
}

bool FonlineprotokolLogic::bul()
{
    Protokol_Listesi_Cevap c;
    try {
        // The facility is read inside the try, so a database failure shows its own message and the
        // current rows are kept.
        const Facility f = facilityFromFirma(m_s.ses);
        c = Service1Soap(OnlineProtocolSettings::load(), m_monitor)
                .Protokol_Listesi(f.credentials, f.kurumKodu, dateText(m_tarih), QString());
    } catch (const soap::SoapError& e) {
        m_s.messages.failure(e.message(), e.detail());
        return false;
    } catch (const db::DbError& e) {
        showDbError(m_s.messages, QStringLiteral("Tesisin online protokol bilgileri okunamadı."), e);
        return false;
    }
    // A non-zero answer code is a refusal, and the rows stay as they were.
    if (c.Cvp.Cevap_Kodu != 0) {
        m_s.messages.warning(QStringLiteral("Uyarı"), refusal(c.Cvp));
        return false;
    }
    // The reset wraps the whole replacement so that views drop their old indexes. Every new row
    // starts with no reason chosen.
    m_model.beginResetModel();
    m_rows.clear();
    for (const Protokol_No_List_Objesi& p : c.Protokol_Listesi_Objesi)
        m_rows.append({p, 0});
    // The listed day is kept apart from m_tarih, which may change after listing. This lets
    // checkLostCancel ask for the day the rows came from.
    m_listedDate = m_tarih;
    m_model.endResetModel();
    return true;
}

bool FonlineprotokolLogic::sil(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // The question comes before the reason check, so a row with no reason is refused only after
    // the user confirms.
    if (!m_s.messages.confirm(QStringLiteral("Uyarı"), QStringLiteral("Silmek İstediğinizden Eminmisiniz?")))
        return false;
    // r is a copy because removeCancelled removes the row from m_rows while r is still in use.
    const Row r = m_rows.at(row);
    if (r.silmeNedeni == 0) {
        m_s.messages.warning(QStringLiteral("Uyarı"), QStringLiteral("Silme nedeni boş olamaz!"));
        return false;
    }
    const QString no = r.protokol.Protokol_Numarasi;
    Cevap c;
    // f is declared outside the try so that checkLostCancel can reuse its credentials after a lost
    // answer.
    Facility f;
    try {
        f = facilityFromTfirma(m_s);
        c = Service1Soap(OnlineProtocolSettings::load(), m_monitor).Protokol_Sil(no, r.silmeNedeni, f.credentials);
    } catch (const soap::SoapError& e) {
        // An error whose answer may be lost is settled by the service's list. Other errors leave
        // the row and the local record as they were.
        if (e.answerMayBeLost())
            return checkLostCancel(r, f, e);
        // When the user cancels the call, the outcome is unknown, so nothing local changes and the
        // user is told to list again.
        if (e.kind() == soap::SoapError::Cancelled) {
            m_s.messages.failure(QStringLiteral("Protokol numarası %1 için silme çağrısı iptal edildi. Servisin "
                                                "numarayı silip silmediği bilinmiyor; gelişteki kayıt korundu. "
                                                "\"Bul\" ile listeyi yenileyip denetleyin.")
                                     .arg(no),
                                 e.detail());
            return false;
        }
        m_s.messages.failure(e.message(), e.detail());
        return false;
    } catch (const db::DbError& e) {
        showDbError(m_s.messages, QStringLiteral("Tesisin online protokol bilgileri okunamadı."), e);
        return false;
    }
    if (c.Cevap_Kodu != 0) {
        m_s.messages.warning(QStringLiteral("Uyarı"), refusal(c));
        return false;
    }
    // The result is not checked: the number is cancelled at the service either way, and a failure
    // to clear the record has already shown its message.
    removeCancelled(r);
    return true;
}

// The number is cancelled at the service from here on: the row goes whatever
// happens to the local record.
bool FonlineprotokolLogic::removeCancelled(const Row& r)
{
    const QString no = r.protokol.Protokol_Numarasi;
    // The row is found by its number, so a number missing from the list is skipped and its record
    // is still cleared.
    const int at = rowOf(no);
    if (at >= 0) {
        m_model.beginRemoveRows({}, at, at);
        m_rows.removeAt(at);
        m_model.endRemoveRows();
    }
    try {
        // The record is cleared after the row is removed. A database failure therefore leaves the
        // row gone and only reports that the record remains.
        clearLocalRecord(m_s.ses, r.protokol.Otomasyon_Kayit_ID, no);
        return true;
    } catch (const db::DbError& e) {
        showDbError(
            m_s.messages,
            QStringLiteral("Protokol numarası %1 serviste silindi, ancak gelişteki kaydı temizlenemedi.").arg(no), e);
        return false;
    }
}

int FonlineprotokolLogic::rowOf(const QString& no) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).protokol.Protokol_Numarasi == no)
            return i;
    }
    return -1;
}

// The cancel's answer did not arrive: the service may have cancelled the
// number or not. Its list of the day tells which; the local record is cleared
// only when the number is no longer on it.
bool FonlineprotokolLogic::checkLostCancel(const Row& r, const Facility& f, const soap::SoapError& lost)
{
    const QString no = r.protokol.Protokol_Numarasi;
    // The day the rows were listed for is used; before any successful "Bul", the chosen date is
    // used instead.
    const QDate day = m_listedDate.isValid() ? m_listedDate : m_tarih;
    Protokol_Listesi_Cevap list;
    try {
        list = Service1Soap(OnlineProtocolSettings::load(), m_monitor)
                   .Protokol_Listesi(f.credentials, f.kurumKodu, dateText(day), QString());
    } catch (const soap::SoapError& e) {
        // The user gets both details: the lost cancel's and the failed list's.
        m_s.messages.failure(QStringLiteral("Protokol numarası %1 silinirken servisin yanıtı alınamadı ve servisin "
                                            "listesi de alınamadı. Numaranın silinip silinmediği bilinmiyor; "
                                            "gelişteki kayıt korundu. Daha sonra \"Bul\" ile listeyi yenileyip "
                                            "denetleyin.")
                                 .arg(no),
                             lost.detail() + QStringLiteral("\n") + e.detail());
        return false;
    }
    if (list.Cvp.Cevap_Kodu != 0) {
        m_s.messages.failure(QStringLiteral("Protokol numarası %1 silinirken servisin yanıtı alınamadı ve servis "
                                            "listeyi vermedi (%2). Numaranın silinip silinmediği bilinmiyor; "
                                            "gelişteki kayıt korundu. Daha sonra \"Bul\" ile listeyi yenileyip "
                                            "denetleyin.")
                                 .arg(no, refusal(list.Cvp)),
                             lost.detail());
        return false;
    }
    // If the number is still on the list, the cancel did not happen. The row and the record stay
    // so that the user can try again.
    for (const Protokol_No_List_Objesi& item : list.Protokol_Listesi_Objesi) {
        if (item.Protokol_Numarasi == no) {
            m_s.messages.failure(QStringLiteral("Protokol numarası %1 silinirken servisin yanıtı alınamadı; servis "
                                                "numarayı hâlâ tutuyor, numara silinmedi. Gelişteki kayıt korundu; "
                                                "silmeyi yeniden deneyebilirsiniz.")
                                     .arg(no),
                                 lost.detail());
            return false;
        }
    }
    // A number missing from the list counts as cancelled. A failure to clear the record has
    // already been reported, so no further message is shown.
    if (!removeCancelled(r))
        return false;
    m_s.messages.information(QStringLiteral("Bilgi"),
                             QStringLiteral("Protokol numarası %1 silinirken servisin yanıtı alınamadı; numara "
                                            "servisin listesinde artık bulunmadığından silinmiş sayıldı ve "
                                            "gelişteki kaydı temizlendi.")
                                 .arg(no));
    return true;
}

} // namespace onlineprotocol
