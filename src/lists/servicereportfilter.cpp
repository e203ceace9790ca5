/*
 * Turns a ServiceFilter into SQL conditions on the service lines y, and builds the report title
 * and the choosers' queries. serviceConditions checks the dates first. On a bad range it fills
 * refusal and returns an empty string; otherwise each set filter adds one condition, binding its
 * values into params through Where. A null QVariant filter or an unchecked "Ameliyatlar" adds
 * nothing, and the result is Where's and-clause.
 */
#include "src/lists/servicereportfilter.h"

namespace lists {

QString serviceConditions(const ServiceFilter& f, QVariantHash& params, QString* refusal)
{
    // On a refusal, params is left exactly as it came in, because no Where has been built yet.
    if (const QString e = dateRangeError(f.tar1, f.tar2); !e.isEmpty()) {
        *refusal = e;
        return {};
    }
    Where where(params);
    where.equalsText(QStringLiteral("y.hhizmetkod"), QStringLiteral("hizmet"), f.hizmet);
    // The clinic and the institution group are not columns of the line. They are reached through
    // the patient's admission with an exists subquery, which matches a line without repeating it
    // the way a join could.
    if (!f.poliklinik.isNull())
        where.add(QStringLiteral("exists (select 1 from hastakabul p where p.hastasira = y.hastasira "
                                 "and p.servisno = :pol)"),
                  {{QStringLiteral("pol"), f.poliklinik}});
    if (!f.doktor.isNull())
        where.add(QStringLiteral("y.doktorno = :doktor"), {{QStringLiteral("doktor"), f.doktor}});
    if (!f.grup.isNull())
        where.add(QStringLiteral("y.hhizmetgrupkod = :grup"), {{QStringLiteral("grup"), f.grup}});
    if (!f.tur.isNull()) {
        // Services listed under the group as their first or their second group.
        where.add(QStringLiteral("exists (select 1 from lhizmet s where s.hizmetkod = y.hhizmetkod "
                                 "and (s.altturno = :tur or s.altturno2 = :tur))"),
                  {{QStringLiteral("tur"), f.tur}});
    }
    if (!f.kurumgrup.isNull())
        where.add(QStringLiteral("exists (select 1 from hastakabul k, tkurum m where k.hastasira = y.hastasira "
                                 "and m.kurumno = k.kurumno and m.kurumgrupno = :kurumgrup)"),
                  {{QStringLiteral("kurumgrup"), f.kurumgrup}});
    if (f.ameliyat)
        where.add(QStringLiteral("y.hhizmetgrupkod = %1").arg(kAmeliyatGrup));
    where.dates(QStringLiteral("y.hislemtar"), f.tar1, f.tar2);
    return where.andClause();
}

QString raporBaslik(const QDate& from, const QDate& to)
{
    const QString fmt = QStringLiteral("dd.MM.yyyy");
    // The title depends only on which dates are valid. With no start date the plain title is used
    // even when an end date is set; with only a start date the single-date form is used.
    if (!from.isValid())
        return QStringLiteral("HİZMET RAPORU");
    if (!to.isValid())
        return from.toString(fmt) + QStringLiteral(" TARİHLİ HİZMET RAPORU");
    return from.toString(fmt) + QStringLiteral(" - ") + to.toString(fmt)
           + QStringLiteral(" TARİHLER ARASI HİZMET RAPORU");
}

// The chooser tables hold the distinct values of the lines, kept by a trigger
// on HASTAKABULDETAY, so a chooser opens at once however many lines there are.
QString serviceGroupChooserSql()
{
    // Rows are ordered by the second column, the group name looked up in hizmettur by the group
    // code.
    return QStringLiteral("select distinct g.hhizmetgrupkod, "
                          "(select turadi from hizmettur where turno = g.hhizmetgrupkod) hizmetadi "
                          "from raporgrup g order by 2");
}

QString serviceChooserSql(bool namedOnly, bool byName)
{
    // namedOnly drops services whose name is null. byName orders by name and then code; otherwise
    // the order is code and then name.
    return QStringLiteral("select distinct hhizmetkod, hizmetadi from raporhizmet%1 order by %2")
        .arg(namedOnly ? QStringLiteral(" where hizmetadi is not null") : QString(),
             byName ? QStringLiteral("hizmetadi, hhizmetkod") : QStringLiteral("hhizmetkod, hizmetadi"));
}

QString doctorChooserSql()
{
    // distinct applies to the doctor, name and clinic together. A doctor whose lines fall under
    // two clinics therefore appears twice, once per clinic.
    return QStringLiteral(
        "select distinct r.doktorno, "
        "(select trim(doktorunvan || ' ' || doktoradi) from tdoktor where doktorno = r.doktorno) ad, "
        "(select servisadi from tservis where servisno = r.servisno) servis from rapordoktor r order by 2, 3");
}

} // namespace lists
