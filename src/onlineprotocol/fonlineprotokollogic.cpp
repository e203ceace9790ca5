#include "fonlineprotokollogic.h"
#include "onlineprtal.h"
#include "service1soap.h"
#include "core/session.h"
#include "db/dberror.h"
#include "db/query.h"
#include "platform/soap/soaperror.h"
#include "ui/messageservice.h"

namespace onlineprotocol {

namespace {

QString refusal(const Cevap& c) { return c.Cevap_Aciklama + QStringLiteral(" Kodu: ") + QString::number(c.Cevap_Kodu); }

// Clears the local record of a number the service has cancelled: the visit
// of the row when its "Geliş Sıra" is one of our visit numbers, and any other
// visit whose epikriz row still holds the number (none for a number another
// system took).
void clearLocal(db::Transaction& tr, const QString& gelisSira, const QString& no)
{
    QList<int> visits;
    bool isVisit = false;
    const int visit = gelisSira.trimmed().toInt(&isVisit);
    if (isVisit)
        visits << visit;
    db::Query q(tr, QStringLiteral("select distinct hastasira from epikriz where onlineprt = :no"));
    q.setParam(QStringLiteral("no"), no);
    q.exec();
    while (q.next()) {
        const int v = q.value(0).toInt();
        if (!visits.contains(v))
            visits << v;
    }
    q.close();
    for (const int v : visits)
        onlineProtokolYaz(tr, v, no, QStringLiteral("SİL"));
}

} // namespace

// ------------------------------------------------------------------ model

OnlineProtokolListModel::OnlineProtokolListModel(FonlineprotokolLogic& logic) : m_logic(logic) {}

int OnlineProtokolListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_logic.rows().size();
}

int OnlineProtokolListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant OnlineProtokolListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_logic.rows().size())
        return {};
    const FonlineprotokolLogic::Row& r = m_logic.rows().at(index.row());
    const Protokol_No_List_Objesi& p = r.protokol;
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
    case SilmeNedeniCol: return m_logic.silmeNedeniAdi(r.silmeNedeni);
    case SilCol: return QStringLiteral("Sil");
    default: return {};
    }
}

QVariant OnlineProtokolListModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QStringList titles = {QStringLiteral("Protokol No"), QStringLiteral("Prt Tipi"),
                                       QStringLiteral("USVS P ID"),   QStringLiteral("İşlem Tarihi"),
                                       QStringLiteral("MHRS"),        QStringLiteral("Kayit Tarihi"),
                                       QStringLiteral("Geliş Sıra"),  QStringLiteral("Silme Nedeni"),
                                       QStringLiteral("Sil")};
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
    m_logic.setSilmeNedeni(index.row(), value.toInt());
    return true;
}

// ------------------------------------------------------------------ logic

FonlineprotokolLogic::FonlineprotokolLogic(core::Session& session, QObject* parent)
    : QObject(parent), m_s(session), m_model(*this)
{
}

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
    m_rows[row].silmeNedeni = silmeNedeniAdi(kod).isEmpty() ? 0 : kod;
    const QModelIndex i = m_model.index(row, OnlineProtokolListModel::SilmeNedeniCol);
    emit m_model.dataChanged(i, i);
}

void FonlineprotokolLogic::formShow()
{
    m_nedenler = {{1, QStringLiteral("Yanlış Protokol Alınışı")}, {2, QStringLiteral("Hasta Vazgeçti")}};
    m_tarih = QDate::currentDate();
}

bool FonlineprotokolLogic::bul()
{
    Protokol_Listesi_Cevap c;
    try {
        const Facility f = facilityFromFirma(m_s.ses);
        c = Service1Soap(OnlineProtocolSettings::load())
                .Protokol_Listesi(f.credentials, f.kurumKodu, dateText(m_tarih), QString());
    } catch (const soap::SoapError& e) {
        m_s.messages.error(e.message());
        return false;
    } catch (const db::DbError& e) {
        m_s.messages.error(e.message());
        return false;
    }
    if (c.Cvp.Cevap_Kodu != 0) {
        m_s.messages.warning(QStringLiteral("Uyarı"), refusal(c.Cvp));
        return false;
    }
    m_model.beginResetModel();
    m_rows.clear();
    for (const Protokol_No_List_Objesi& p : c.Protokol_Listesi_Objesi)
        m_rows.append({p, 0});
    m_model.endResetModel();
    return true;
}

bool FonlineprotokolLogic::sil(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (!m_s.messages.confirm(QStringLiteral("Uyarı"), QStringLiteral("Silmek İstediğinizden Eminmisiniz?")))
        return false;
    const Row r = m_rows.at(row);
    if (r.silmeNedeni == 0) {
        m_s.messages.warning(QStringLiteral("Uyarı"), QStringLiteral("Silme nedeni boş olamaz!"));
        return false;
    }
    Cevap c;
    try {
        const Facility f = facilityFromTfirma(m_s);
        c = Service1Soap(OnlineProtocolSettings::load())
                .Protokol_Sil(r.protokol.Protokol_Numarasi, r.silmeNedeni, f.credentials);
    } catch (const soap::SoapError& e) {
        m_s.messages.error(e.message());
        return false;
    } catch (const db::DbError& e) {
        m_s.messages.error(e.message());
        return false;
    }
    if (c.Cevap_Kodu != 0) {
        m_s.messages.warning(QStringLiteral("Uyarı"), refusal(c));
        return false;
    }
    // The number is cancelled at the service from here on: the row goes
    // whatever happens to the local record.
    m_model.beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    m_model.endRemoveRows();
    try {
        clearLocal(m_s.ses, r.protokol.Otomasyon_Kayit_ID, r.protokol.Protokol_Numarasi);
    } catch (const db::DbError& e) {
        m_s.messages.error(QStringLiteral("Protokol numarası %1 serviste silindi, ancak gelişteki kaydı "
                                          "temizlenemedi:\n%2")
                               .arg(r.protokol.Protokol_Numarasi, e.message()));
    }
    return true;
}

} // namespace onlineprotocol
