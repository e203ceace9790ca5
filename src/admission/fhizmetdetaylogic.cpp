/*
 * Edits one service line of the visit outside the lines grid. formShow loads the grid's current
 * line into a separate tdetay dataset by HASTASIRA and HDETAYNO. The leave handlers keep quantity
 * and prices consistent while the user types. kaydet checks the process date, settles the prices
 * and posts the line together with the visit total through FhastaLogic::writeLinesAndTotal. After
 * a failed save, keepTyped reloads the stored line and lays the typed values back over it; after a
 * successful one, the screen's lines are reopened.
 */
#include "src/admission/fhizmetdetaylogic.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/admissionsql.h"
#include "fields.h"
#include "src/admission/fhastalogic.h"
#include "src/admission/pricing.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace admission {

namespace {
// This is shown when the line and the visit total are undone together; keepTyped then puts the
// typed values back on screen.
const QString kLineNotSaved =
    QStringLiteral("Hizmet satırı kaydedilemedi: veritabanı satırı ya da hasta toplamını kabul etmedi, hiçbir şey "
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
    // A grid row still being inserted has no stored key yet, so it counts as no line and both key
    // parameters are set to null.
    const bool onLine = lines.isOpen() && lines.currentRow() >= 0 && lines.state() != db::Dataset::Insert;
    try {
        tdetay.close();
        tdetay.setParam(QStringLiteral("hastasira"),
                        onLine ? lines.value(fields::HASTAKABULDETAY::HASTASIRA) : QVariant());
        tdetay.setParam(QStringLiteral("hdetayno"),
                        onLine ? lines.value(fields::HASTAKABULDETAY::HDETAYNO) : QVariant());
        tdetay.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
    // The date field is asked for focus even when opening failed.
    emit focusIslemTarihi();
}

qint64 FhizmetdetayLogic::intOf(const QString& field) const { return tdetay.value(field).toLongLong(); }

bool FhizmetdetayLogic::isZeroOrEmpty(const QString& field) const
{
    const QVariant v = tdetay.value(field);
    // Both null and 0 count as "no value" for quantity and price checks.
    return v.isNull() || v.toLongLong() == 0;
}

void FhizmetdetayLogic::hadetLeft()
{
    if (!hasLine())
        return;
    tdetay.edit();
    // An empty or zero quantity is stored as null, and both prices become 0.
    if (isZeroOrEmpty(fields::HASTAKABULDETAY::HADET)) {
        tdetay.setValue(fields::HASTAKABULDETAY::HADET, QVariant());
        tdetay.setValue(fields::HASTAKABULDETAY::HHASBIRFIYAT, 0);
        tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT, 0);
    }
}

void FhizmetdetayLogic::birimFiyatLeft()
{
    if (!hasLine())
        return;
    tdetay.edit();
    // With a positive quantity, a missing unit price becomes 0, so the line price is 0 rather than
    // null.
    if (intOf(fields::HASTAKABULDETAY::HADET) > 0 && isZeroOrEmpty(fields::HASTAKABULDETAY::HHASBIRFIYAT)) {
        tdetay.setValue(fields::HASTAKABULDETAY::HHASBIRFIYAT, 0);
        tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT, 0);
    }
    // A nonzero quantity recomputes HHASFIYAT as quantity times unit price; for example, 3 × 25
    // gives 75. Otherwise, both prices become null.
    if (!isZeroOrEmpty(fields::HASTAKABULDETAY::HADET)) {
        tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT,
                        QVariant::fromValue(linePrice(intOf(fields::HASTAKABULDETAY::HADET),
                                                      intOf(fields::HASTAKABULDETAY::HHASBIRFIYAT))));
    } else {
        tdetay.setValue(fields::HASTAKABULDETAY::HHASBIRFIYAT, QVariant());
        tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT, QVariant());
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
        // Only columns that differ are written, and the loop stops at the shorter of the two
        // column counts.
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
    const QDate islem = tdetay.value(fields::HASTAKABULDETAY::HISLEMTAR).toDate();
    const QDate muayene = m_fhasta.visit(fields::HASTAKABUL::HMUATAR).toDate();
    // A missing or unparsable process date is rejected like an early one. For example, with an
    // examination date of 10.03, a process date of 09.03 fails, while 10.03 passes.
    if (!islem.isValid() || islem < muayene) {
        messages.warning(QStringLiteral("Uyarı"), QStringLiteral("İşlem tarihi muayene tarihinden küçük olamaz!"));
        emit focusIslemTarihi();
        return false;
    }
    try {
        tdetay.edit();
        // The saving user's name is written on every save.
        tdetay.setValue(fields::HASTAKABULDETAY::KULADI, m_fhasta.session().kuladi());
        if (!isZeroOrEmpty(fields::HASTAKABULDETAY::HADET)) {
            tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT,
                            QVariant::fromValue(linePrice(intOf(fields::HASTAKABULDETAY::HADET),
                                                          intOf(fields::HASTAKABULDETAY::HHASBIRFIYAT))));
        } else {
            tdetay.setValue(fields::HASTAKABULDETAY::HHASBIRFIYAT, QVariant());
            tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT, QVariant());
        }
        // This runs after the price step. A positive quantity whose unit price is still null (its
        // line price was computed with 0) gets 0 stored for both prices.
        if (intOf(fields::HASTAKABULDETAY::HADET) > 0 && tdetay.value(fields::HASTAKABULDETAY::HHASBIRFIYAT).isNull()) {
            tdetay.setValue(fields::HASTAKABULDETAY::HHASBIRFIYAT, 0);
            tdetay.setValue(fields::HASTAKABULDETAY::HHASFIYAT, 0);
        }
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(messages, e);
        return false;
    }
    // The line and the visit's total are stored together or not at all.
    const QVector<QVariant> typed = rowValues();
    if (!m_fhasta.writeLinesAndTotal(
            tdetay, [this] { tdetay.post(); }, kLineNotSaved)) {
        keepTyped(typed);
        return false;
    }
    // The screen's lines are reopened so the grid shows the stored line and the new totals.
    m_fhasta.reopenLines();
    messages.show(
        {QStringLiteral("Onay"), QStringLiteral("Kayıt yapıldı!"), ui::MessageIcon::Question, ui::MessageButtons::Ok});
    return true;
}

} // namespace admission
