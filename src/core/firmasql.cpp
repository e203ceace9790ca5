#include "firmasql.h"
#include "db/dataset.h"
#include <QStringList>

namespace core {

static const QStringList& firmaColumns()
{
    static const QStringList cols = QStringLiteral(
        "FIRMANO,UNVAN,ISIM,ADRES,VERGIDAR,VERGINO,TEL1,TEL2,FAX,EMAIL,FATURANOKTA,FATURALASER,"
        "VEZNENOKTA,VEZNELASER,KDVORAN,TOPLUNOKTA,TOPLULASER,TESISKOD,KULLANICIAD,KURUMSIFRE,"
        "TESISTUR,TBBKATSAYI,LABNORMAL,LABKULTUR,LABPAT,AYAKTANEPIKRIZ,YATANEPIKRIZ,GOZEPIKRIZ,ST,"
        "BARKOD1,BARKOD2,KONTROL1,KONTROL2,KONTROL3,MAKBUZLASER,MAKBUZNOKTA,RESIM,VEZNEMAKBUZ,"
        "SGKKURUMNO,INGFATURANOKTA,SGKYURTDISIKURUMNO,MESULMUDUR,LABBARKOD,RECETE,HIZMETBARKOD,"
        "BEBEKBARKOD,SKURUMKODU,SBAGLIKURUMKOD,SAGBAKKUL,SAGBAKSIFRE,SAGNETKULLANICI,SAGNETSIFRE,"
        "SAGNETPRTSIFRE").split(QLatin1Char(','));
    return cols;
}

QString firmaSelectSql() { return QStringLiteral("select * from firma"); }

QString firmaInsertSql()
{
    QStringList params;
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

QString firmaDeleteSql() { return QStringLiteral("delete from FIRMA where FIRMANO = :OLD_FIRMANO"); }

void setupFirmaDataset(db::Dataset& ds)
{
    ds.setSelectSql(firmaSelectSql());
    ds.setInsertSql(firmaInsertSql());
    ds.setUpdateSql(firmaUpdateSql());
    ds.setDeleteSql(firmaDeleteSql());
    ds.setAutoCommit(true);
}

} // namespace core
