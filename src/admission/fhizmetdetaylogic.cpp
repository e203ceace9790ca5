#include "fhizmetdetaylogic.h"
#include "ui/dbfailure.h"
#include "admissionsql.h"
#include "fhastalogic.h"
#include "pricing.h"
#include "core/session.h"
#include "db/dberror.h"
#include "ui/messageservice.h"

namespace admission {

namespace {
const QString kLineNotSaved = QStringLiteral(
    "Hizmet satırı kaydedilemedi: veritabanı satırı ya da hasta toplamını kabul etmedi, hiçbir şey "
    "değişmedi. Yazdıklarınız ekranda duruyor; tekrar kaydedin.");
}

FhizmetdetayLogic::FhizmetdetayLogic(FhastaLogic& fhasta, QObject* parent)
    : QObject(parent), tdetay(fhasta.session().ses), m_fhasta(fhasta)
{
    tdetay.setObjectName(QStringLiteral("tdetay"));
    tdetay.setSelectSql(QString::fromLatin1(sql::lineByKey));
    tdetay.setInsertSql(sql::lineInsert());
    tdetay.setUpdateSql(sql::lineUpdate());
    tdetay.setDeleteSql(sql::lineDelete());
}

bool FhizmetdetayLogic::hasLine() const { return tdetay.isOpen() && tdetay.currentRow() >= 0; }

void FhizmetdetayLogic::formShow()
{
    db::Dataset& lines = m_fhasta.tkabuldetay;
    const bool onLine = lines.isOpen() && lines.currentRow() >= 0 && lines.state() != db::Dataset::Insert;
    try {
        tdetay.close();
        tdetay.setParam(QStringLiteral("hastasira"), onLine ? lines.value(QStringLiteral("HASTASIRA")) : QVariant());
        tdetay.setParam(QStringLiteral("hdetayno"), onLine ? lines.value(QStringLiteral("HDETAYNO")) : QVariant());
        tdetay.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
    emit focusIslemTarihi();
}

qint64 FhizmetdetayLogic::intOf(const char* field) const
{
    return tdetay.value(QString::fromLatin1(field)).toLongLong();
}

bool FhizmetdetayLogic::isZeroOrEmpty(const char* field) const
{
    const QVariant v = tdetay.value(QString::fromLatin1(field));
    return v.isNull() || v.toLongLong() == 0;
}

void FhizmetdetayLogic::hadetLeft()
{
    if (!hasLine())
        return;
    tdetay.edit();
    if (isZeroOrEmpty("HADET")) {
        tdetay.setValue(QStringLiteral("HADET"), QVariant());
        tdetay.setValue(QStringLiteral("HHASBIRFIYAT"), 0);
        tdetay.setValue(QStringLiteral("HHASFIYAT"), 0);
    }
}

void FhizmetdetayLogic::birimFiyatLeft()
{
    if (!hasLine())
        return;
    tdetay.edit();
    if (intOf("HADET") > 0 && isZeroOrEmpty("HHASBIRFIYAT")) {
        tdetay.setValue(QStringLiteral("HHASBIRFIYAT"), 0);
        tdetay.setValue(QStringLiteral("HHASFIYAT"), 0);
    }
    if (!isZeroOrEmpty("HADET")) {
        tdetay.setValue(QStringLiteral("HHASFIYAT"), QVariant::fromValue(linePrice(intOf("HADET"), intOf("HHASBIRFIYAT"))));
    } else {
        tdetay.setValue(QStringLiteral("HHASBIRFIYAT"), QVariant());
        tdetay.setValue(QStringLiteral("HHASFIYAT"), QVariant());
    }
}

QVector<QVariant> FhizmetdetayLogic::rowValues() const
{
    QVector<QVariant> values;
    for (int col = 0; col < tdetay.fieldCount(); ++col)
        values.append(tdetay.value(col));
    return values;
}

void FhizmetdetayLogic::keepTyped(const QVector<QVariant>& typed)
{
    // After an undone save the dialog shows the stored line again with what the
    // user typed on top, so nothing typed is lost and a retry stores it.
    try {
        formShow();
        if (!hasLine())
            return;
        tdetay.edit();
        for (int col = 0; col < typed.size() && col < tdetay.fieldCount(); ++col) {
            if (tdetay.value(col) != typed[col])
                tdetay.setValue(col, typed[col]);
        }
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
}

bool FhizmetdetayLogic::kaydet()
{
    // No line to store (the visit has none): nothing to do.
    if (!hasLine())
        return false;
    ui::MessageService& messages = m_fhasta.session().messages;
    const QDate islem = tdetay.value(QStringLiteral("HISLEMTAR")).toDate();
    const QDate muayene = m_fhasta.visit(QStringLiteral("HMUATAR")).toDate();
    if (!islem.isValid() || islem < muayene) {
        messages.warning(QStringLiteral("Uyarı"), QStringLiteral("İşlem tarihi muayene tarihinden küçük olamaz!"));
        emit focusIslemTarihi();
        return false;
    }
    try {
        tdetay.edit();
        tdetay.setValue(QStringLiteral("KULADI"), m_fhasta.session().kuladi());
        if (!isZeroOrEmpty("HADET")) {
            tdetay.setValue(QStringLiteral("HHASFIYAT"),
                            QVariant::fromValue(linePrice(intOf("HADET"), intOf("HHASBIRFIYAT"))));
        } else {
            tdetay.setValue(QStringLiteral("HHASBIRFIYAT"), QVariant());
            tdetay.setValue(QStringLiteral("HHASFIYAT"), QVariant());
        }
        if (intOf("HADET") > 0 && tdetay.value(QStringLiteral("HHASBIRFIYAT")).isNull()) {
            tdetay.setValue(QStringLiteral("HHASBIRFIYAT"), 0);
            tdetay.setValue(QStringLiteral("HHASFIYAT"), 0);
        }
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(messages, e);
        return false;
    }
    // The line and the visit's total are stored together or not at all.
    const QVector<QVariant> typed = rowValues();
    if (!m_fhasta.writeLinesAndTotal(tdetay, [this] { tdetay.post(); }, kLineNotSaved)) {
        keepTyped(typed);
        return false;
    }
    m_fhasta.reopenLines();
    messages.show({QStringLiteral("Onay"), QStringLiteral("Kayıt yapıldı!"), ui::MessageIcon::Question,
                   ui::MessageButtons::Ok});
    return true;
}

} // namespace admission
