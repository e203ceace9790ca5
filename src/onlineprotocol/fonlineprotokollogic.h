#pragma once
// The logic of the screen fonlineprotokol ("Online Protokol No'lar"): lists the
// protocol numbers the facility took on a day and cancels one with a reason.
// The rows come from the service, not from the database, so they live in a
// small table model of their own.
#include "src/onlineprotocol/onlineprotocolrecords.h"
#include <QAbstractTableModel>
#include <QDate>
#include <QVector>

namespace core {
class Session;
}
namespace soap {
class CallMonitor;
class SoapError;
} // namespace soap

namespace onlineprotocol {

struct Facility;

struct SilmeNedeni {
    int kod;
    QString ad;
};

class FonlineprotokolLogic;

// The grid: the listed protocols (read-only), "Silme Nedeni" (the reason's
// name shown, its code as the edit value; 0 = none chosen) and "Sil".
class OnlineProtokolListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ProtokolNo,
        PrtTipi,
        UsvsPaketId,
        IslemTarihi,
        Mhrs,
        KayitTarihi,
        GelisSira,
        SilmeNedeniCol,
        SilCol,
        ColumnCount
    };
    explicit OnlineProtokolListModel(FonlineprotokolLogic& logic);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    friend class FonlineprotokolLogic;
    FonlineprotokolLogic& m_logic;
};

class FonlineprotokolLogic : public QObject {
    Q_OBJECT
public:
    struct Row {
        Protokol_No_List_Objesi protokol;
        int silmeNedeni = 0; // 0: not chosen
    };

    explicit FonlineprotokolLogic(core::Session& session, QObject* parent = nullptr);

    OnlineProtokolListModel* model() { return &m_model; }
    const QVector<Row>& rows() const { return m_rows; }
    const QVector<SilmeNedeni>& silmeNedenleri() const { return m_nedenler; }
    QString silmeNedeniAdi(int kod) const;

    QDate islemTarihi() const { return m_tarih; }
    void setIslemTarihi(const QDate& d) { m_tarih = d; }
    void setSilmeNedeni(int row, int kod);

    // Each showing: the reasons are rebuilt and the date becomes today; the
    // rows stay until the next successful "Bul".
    void formShow();
    // "Bul": lists the day. True when the list was replaced.
    bool bul();
    // "Sil" in a row: asks, checks the reason, cancels at the service, clears
    // the local record and removes the row. When the cancel's answer is lost,
    // the service's list of the day decides whether the number is gone. True
    // when the number was cancelled.
    bool sil(int row);

    // Shows each service call's wait and lets the user cancel it (the screen's
    // dialog); none: calls wait without showing.
    void setMonitor(soap::CallMonitor* monitor) { m_monitor = monitor; }

private:
    bool removeCancelled(const Row& r);
    bool checkLostCancel(const Row& r, const Facility& f, const soap::SoapError& lost);
    int rowOf(const QString& no) const;

    core::Session& m_s;
    soap::CallMonitor* m_monitor = nullptr;
    QDate m_listedDate; // the day the rows were listed for
    OnlineProtokolListModel m_model;
    QVector<Row> m_rows;
    QVector<SilmeNedeni> m_nedenler;
    QDate m_tarih;
};

} // namespace onlineprotocol
