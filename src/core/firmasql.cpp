/*
 * Builds the SQL of the FIRMA facility row from one fixed column list. The insert binds one named
 * parameter per column; the update sets every column from its parameter and finds the row by
 * OLD_FIRMANO; the delete uses the same key; the select reads all columns. setupFirmaDataset puts
 * all four statements on a dataset and turns on autocommit, so FfirmaLogic and Fveriler write the
 * row the same way.
 */
#include "src/core/firmasql.h"
#include "fields.h"
#include "src/platform/db/dataset.h"
#include <QStringList>

namespace core {

// Built once and shared. Its order sets the order of the columns and parameters in both write
// statements, and a column missing from it is read by select but never written.
static const QStringList& firmaColumns()
{
    static const QStringList cols = {fields::FIRMA::FIRMANO,
                                     fields::FIRMA::UNVAN,
                                     fields::FIRMA::ISIM,
                                     fields::FIRMA::ADRES,
                                     fields::FIRMA::VERGIDAR,
                                     fields::FIRMA::VERGINO,
                                     fields::FIRMA::TEL1,
                                     fields::FIRMA::TEL2,
                                     fields::FIRMA::FAX,
                                     fields::FIRMA::EMAIL,
                                     fields::FIRMA::FATURANOKTA,
                                     fields::FIRMA::FATURALASER,
                                     fields::FIRMA::VEZNENOKTA,
                                     fields::FIRMA::VEZNELASER,
                                     fields::FIRMA::KDVORAN,
                                     fields::FIRMA::TOPLUNOKTA,
                                     fields::FIRMA::TOPLULASER,
                                     fields::FIRMA::TESISKOD,
                                     fields::FIRMA::KULLANICIAD,
                                     fields::FIRMA::KURUMSIFRE,
                                     fields::FIRMA::TESISTUR,
                                     fields::FIRMA::TBBKATSAYI,
                                     fields::FIRMA::LABNORMAL,
                                     fields::FIRMA::LABKULTUR,
                                     fields::FIRMA::LABPAT,
                                     fields::FIRMA::AYAKTANEPIKRIZ,
                                     fields::FIRMA::YATANEPIKRIZ,
                                     fields::FIRMA::GOZEPIKRIZ,
                                     fields::FIRMA::ST,
                                     fields::FIRMA::BARKOD1,
                                     fields::FIRMA::BARKOD2,
                                     fields::FIRMA::KONTROL1,
                                     fields::FIRMA::KONTROL2,
                                     fields::FIRMA::KONTROL3,
                                     fields::FIRMA::MAKBUZLASER,
                                     fields::FIRMA::MAKBUZNOKTA,
                                     fields::FIRMA::RESIM,
                                     fields::FIRMA::VEZNEMAKBUZ,
                                     fields::FIRMA::SGKKURUMNO,
                                     fields::FIRMA::INGFATURANOKTA,
                                     fields::FIRMA::SGKYURTDISIKURUMNO,
                                     fields::FIRMA::MESULMUDUR,
                                     fields::FIRMA::LABBARKOD,
                                     fields::FIRMA::RECETE,
                                     fields::FIRMA::HIZMETBARKOD,
                                     fields::FIRMA::BEBEKBARKOD,
                                     fields::FIRMA::SKURUMKODU,
                                     fields::FIRMA::SBAGLIKURUMKOD,
                                     fields::FIRMA::SAGBAKKUL,
                                     fields::FIRMA::SAGBAKSIFRE,
                                     fields::FIRMA::SAGNETKULLANICI,
                                     fields::FIRMA::SAGNETSIFRE,
                                     fields::FIRMA::SAGNETPRTSIFRE};
    return cols;
}

// "select *" also brings back columns that are not in the list; they are shown but left out of
// every write.
QString firmaSelectSql() { return QStringLiteral("select * from firma"); }

QString firmaInsertSql()
{
    QStringList params;
    // For the columns FIRMANO and UNVAN this gives "insert into FIRMA (FIRMANO, UNVAN) values
    // (:FIRMANO, :UNVAN)".
    for (const QString& c : firmaColumns())
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into FIRMA (%1) values (%2)")
        .arg(firmaColumns().join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString firmaUpdateSql()
{
    QStringList sets;
    for (const QString& c : firmaColumns())
        sets << QStringLiteral("%1 = :%1").arg(c);
    return QStringLiteral("update FIRMA set %1 where FIRMANO = :OLD_FIRMANO").arg(sets.join(QStringLiteral(", ")));
}

// The key is the old value, so a row whose FIRMANO was edited but not posted is still deleted by
// its stored number.
QString firmaDeleteSql() { return QStringLiteral("delete from FIRMA where FIRMANO = :OLD_FIRMANO"); }

void setupFirmaDataset(db::Dataset& ds)
{
    ds.setSelectSql(firmaSelectSql());
    ds.setInsertSql(firmaInsertSql());
    ds.setUpdateSql(firmaUpdateSql());
    ds.setDeleteSql(firmaDeleteSql());
    // Autocommit is set last, together with the statements, so every dataset set up here stores
    // each post without a separate commit.
    ds.setAutoCommit(true);
}

} // namespace core
