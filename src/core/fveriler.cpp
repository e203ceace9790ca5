/*
 * Holds the datasets of definition tables that several screens share, all on the one transaction
 * passed in. make creates each one with this object as its parent, together with its select and
 * autocommit. tfirma gets the FIRMA statements, and three tables get write statements plus a
 * generator that numbers their new rows. reloadAtLogin, called by login, closes and reopens the
 * datasets named in reloadedAtLogin.
 */
#include "src/core/fveriler.h"
#include "fields.h"
#include "src/core/firmasql.h"
#include "src/platform/db/dataset.h"

namespace core {

namespace {
// The generators that number new rows of the definition tables.
const QString kHizmetturGenerator = QStringLiteral("HIZMETTURNOSAY");
const QString kHizmetturgrupGenerator = QStringLiteral("HIZMETTURGRUPNO");
const QString kRandevudurumGenerator = QStringLiteral("RANDEVUDURUMNOSAY");
} // namespace

db::Dataset& Fveriler::make(const QString& name, const QString& select)
{
    // Created on the heap with this object as parent; the class members keep only references to
    // the new datasets.
    auto* ds = new db::Dataset(m_ses, this);
    ds->setObjectName(name);
    ds->setSelectSql(select);
    ds->setAutoCommit(true);
    return *ds;
}

// make reads m_ses, and members are initialised in declaration order, so m_ses must be declared
// before the dataset members.
Fveriler::Fveriler(db::Transaction& ses, QObject* parent)
    : QObject(parent), m_ses(ses), tfirma(make(QStringLiteral("tfirma"), firmaSelectSql())),
      til(make(QStringLiteral("til"), QStringLiteral("select * from TIL ORDER BY ILAD"))),
      tilce(make(QStringLiteral("tilce"), QStringLiteral("select * from tilce where ilkod=:ilkod order by ilcead"))),
      thizmettur(make(QStringLiteral("thizmettur"), QStringLiteral("select * from hizmettur order by turno"))),
      thizmetturgrup(
          make(QStringLiteral("thizmetturgrup"), QStringLiteral("select * from hizmetturgrup order by altturno"))),
      tsnettur(make(QStringLiteral("tsnettur"), QStringLiteral("select * from snethizmettur"))),
      trandevudurum(
          make(QStringLiteral("trandevudurum"), QStringLiteral("select * from randevudurum order by durumadi"))),
      trandevudrm(make(QStringLiteral("trandevudrm"), QStringLiteral("select * from randevudurum order by durumadi"))),
      tservis(make(QStringLiteral("tservis"), QStringLiteral("select * from Tservis ORDER BY servisadi"))),
      planservis(make(QStringLiteral("planservis"), QStringLiteral("select * from Tservis ORDER BY servisadi")))
{
    setupFirmaDataset(tfirma);

    thizmettur.setInsertSql(
        QStringLiteral("insert into HIZMETTUR (TURNO, TURADI, TURRENK) values (:TURNO, :TURADI, :TURRENK)"));
    thizmettur.setUpdateSql(
        QStringLiteral("update HIZMETTUR set TURADI = :TURADI, TURRENK = :TURRENK where TURNO = :OLD_TURNO"));
    thizmettur.setDeleteSql(QStringLiteral("delete from HIZMETTUR where TURNO = :OLD_TURNO"));
    // TURNO is tied to its generator, so a new service type can be appended without typing a
    // number.
    thizmettur.setGenerator(kHizmetturGenerator, fields::HIZMETTUR::TURNO);

    thizmetturgrup.setInsertSql(
        QStringLiteral("insert into HIZMETTURGRUP (ALTTURNO, ALTTURADI) values (:ALTTURNO, :ALTTURADI)"));
    thizmetturgrup.setUpdateSql(
        QStringLiteral("update HIZMETTURGRUP set ALTTURADI = :ALTTURADI where ALTTURNO = :OLD_ALTTURNO"));
    thizmetturgrup.setDeleteSql(QStringLiteral("delete from HIZMETTURGRUP where ALTTURNO = :OLD_ALTTURNO"));
    // The same for ALTTURNO of a service group.
    thizmetturgrup.setGenerator(kHizmetturgrupGenerator, fields::HIZMETTURGRUP::ALTTURNO);

    trandevudurum.setInsertSql(QStringLiteral(
        "insert into RANDEVUDURUM (DURUMNO, DURUMADI, DURUMRENK) values (:DURUMNO, :DURUMADI, :DURUMRENK)"));
    trandevudurum.setUpdateSql(QStringLiteral(
        "update RANDEVUDURUM set DURUMADI = :DURUMADI, DURUMRENK = :DURUMRENK where DURUMNO = :OLD_DURUMNO"));
    trandevudurum.setDeleteSql(QStringLiteral("delete from RANDEVUDURUM where DURUMNO = :OLD_DURUMNO"));
    // The same for DURUMNO of an appointment state. trandevudrm reads the same table but gets no
    // write statements, so it only reads.
    trandevudurum.setGenerator(kRandevudurumGenerator, fields::RANDEVUDURUM::DURUMNO);
}

Fveriler::~Fveriler() = default;

QVector<db::Dataset*> Fveriler::reloadedAtLogin() const
{
    // tilce is not in the list: its select needs :ilkod, which nothing here sets.
    return {&tfirma,        &til,         &thizmettur, &thizmetturgrup, &tsnettur,
            &trandevudurum, &trandevudrm, &tservis,    &planservis};
}

void Fveriler::reloadAtLogin()
{
    for (db::Dataset* ds : reloadedAtLogin()) {
        // Each dataset is closed before it is opened, so it is read again even when it was already
        // open.
        ds->close();
        ds->open();
    }
}

} // namespace core
