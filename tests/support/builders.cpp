/*
 * Builds single rows in the clinic tables for tests and returns the keys of the new rows. Each
 * builder takes its key in one of three ways: one past the column's stored maximum, from a
 * database generator, or by searching for a free service code. It then lays the caller's `extra`
 * columns over its defaults and stores the row through the shared `insert`, which commits while
 * keeping the transaction open. `visit` and `catalogue` call the other builders, so a single call
 * can create a clinic, its doctors and its services along with the main row.
 */
#include "tests/support/builders.h"
#include "src/platform/db/query.h"

namespace build {

namespace {

// Returns one past the largest stored value, or 1 for an empty table, because coalesce turns the
// null maximum into 0. For example, a stored maximum of 41 gives 42. The table and column names
// are pasted into the SQL text rather than bound, so they must be plain identifiers.
qint64 nextKey(db::Transaction& tr, const char* column, const char* table)
{
    return db::Query::scalar(tr, QStringLiteral("select coalesce(max(%1), 0) + 1 from %2")
                                     .arg(QLatin1String(column), QLatin1String(table)))
        .toLongLong();
}

// An insert of the given columns, each bound as a parameter of its own name.
void insert(db::Transaction& tr, const char* table, const QVariantHash& values)
{
    // Both lists are filled in the same pass over the hash, so the nth column always pairs with
    // the nth parameter even though the hash order is unspecified. For example, {HAD, HSOYAD}
    // gives "(HAD, HSOYAD) values (:HAD, :HSOYAD)", or the same pair in the other order.
    QStringList cols, params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db::Query::execute(
        tr,
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
        values);
    // Commits the row but keeps `tr` usable, so the caller can go on to the next builder or query
    // with the same transaction.
    tr.commitRetaining();
}

} // namespace

qint64 patient(db::Transaction& tr, const QString& soyad, const QString& ad, const QVariantHash& extra)
{
    const qint64 hastano = nextKey(tr, "HASTANO", "LHASTA");
    QVariantHash values{{"HASTANO", hastano}, {"HSOYAD", soyad}, {"HAD", ad},
                        {"HCINSIYET", "K"},   {"KURUMNO", 0},    {"HGELISTAR", QDate::currentDate()}};
    // QVariantHash::insert replaces an existing key, so each `extra` entry overrides a default and
    // any new key adds a column.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(tr, "LHASTA", values);
    return hastano;
}

qint64 visit(db::Transaction& tr, qint64 hastano, const QVariantHash& extra)
{
    const qint64 hastasira = nextKey(tr, "HASTASIRA", "HASTAKABUL");
    // Copies the surname from the patient row, so the visit carries the same HSOYAD as its
    // patient.
    const QVariant soyad = db::Query::scalar(tr, QStringLiteral("select hsoyad from lhasta where hastano = :n"),
                                             {{QStringLiteral("n"), hastano}});
    QVariantHash values{
        {"HASTASIRA", hastasira}, {"HASTANO", hastano},       {"HSOYAD", soyad},   {"HAD", "AYŞE"},
        {"HCINSIYET", "K"},       {"HEVTEL", "(212)5551234"}, {"HTIP", "MUAYENE"}, {"HMUATAR", QDate::currentDate()},
        {"HHASTATOPLAM", 0}};
    // The doctor is built in the clinic created on the line before, so the two numbers stored on
    // the visit belong together.
    if (!extra.contains(QStringLiteral("SERVISNO")) && !extra.contains(QStringLiteral("DOKTORNO"))) {
        const qint64 servisno = clinic(tr);
        values.insert(QStringLiteral("SERVISNO"), servisno);
        values.insert(QStringLiteral("DOKTORNO"), doctor(tr, servisno));
    }
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(tr, "HASTAKABUL", values);
    return hastasira;
}

qint64 line(db::Transaction& tr, qint64 hastasira, qint64 price, const QString& hizmetkod, const QVariantHash& extra)
{
    // gen_id with a step of 1 advances the generator and returns its new value. rdb$database has a
    // single row, so the query yields exactly one number.
    const qint64 hdetayno =
        db::Query::scalar(tr, QStringLiteral("select gen_id(HDETAYNOSAY, 1) from rdb$database")).toLongLong();
    // Reads the patient number from the visit, so the line's HASTANO always matches the HASTANO of
    // its visit.
    const QVariant hastano = db::Query::scalar(
        tr, QStringLiteral("select hastano from hastakabul where hastasira = :s"), {{QStringLiteral("s"), hastasira}});
    QVariantHash values{{"HDETAYNO", hdetayno},
                        {"HASTASIRA", hastasira},
                        {"HASTANO", hastano},
                        {"HHIZMETKOD", hizmetkod},
                        {"HIZMETADI", QStringLiteral("TEST HİZMETİ")},
                        {"HADET", 1},
                        {"HHASBIRFIYAT", price},
                        {"HHASFIYAT", price},
                        {"HISLEMTAR", QDate::currentDate()}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(tr, "HASTAKABULDETAY", values);
    return hdetayno;
}

qint64 clinic(db::Transaction& tr, const QString& servisadi, const QVariantHash& extra)
{
    const qint64 servisno = nextKey(tr, "SERVISNO", "TSERVIS");
    QVariantHash values{{"SERVISNO", servisno}, {"SERVISADI", servisadi}, {"SERVISTIP", "P"}, {"FIYAT", 0}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(tr, "TSERVIS", values);
    return servisno;
}

qint64 doctor(db::Transaction& tr, qint64 servisno, const QString& doktoradi, const QVariantHash& extra)
{
    const qint64 doktorno = nextKey(tr, "DOKTORNO", "TDOKTOR");
    QVariantHash values{{"DOKTORNO", doktorno}, {"DOKTORADI", doktoradi}, {"SERVISNO", servisno},
                        {"DOKTORUNVAN", "Dr."}, {"AKTIF", "0"},           {"TIP", "D"}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(tr, "TDOKTOR", values);
    return doktorno;
}

QString service(db::Transaction& tr, qint64 price, const QString& hizmetadi, const QVariantHash& extra)
{
    // Codes are text of any shape; count upwards from the number of services
    // to the first code of this form that no service has.
    const auto taken = [&tr](const QString& code) {
        return db::Query::scalar(tr, QStringLiteral("select count(*) from lhizmet where hizmetkod = :k"),
                                 {{QStringLiteral("k"), code}})
                   .toInt()
               > 0;
    };
    // Starts the search at the service count plus one and steps up until a code is free. For
    // example, with 3 services, "DNM4" is tried first; if it is taken, "DNM5" is tried next, and
    // so on. Each attempt costs one count query.
    qint64 n = db::Query::scalar(tr, QStringLiteral("select count(*) + 1 from lhizmet")).toLongLong();
    while (taken(QStringLiteral("DNM%1").arg(n)))
        ++n;
    QString hizmetkod = QStringLiteral("DNM%1").arg(n);
    QVariantHash values{{"HIZMETKOD", hizmetkod}, {"HIZMETGRUPKOD", 1}, {"HIZMETADI", hizmetadi},
                        {"OZELFIYAT", price},     {"KURFIYAT", price},  {"AKTIF", "1"},
                        {"PASIF", "0"},           {"GUNUSTLIM", 0},     {"HASTABASIFIYATLANDIR", "0"}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(tr, "LHIZMET", values);
    return hizmetkod;
}

// The step is the gap from the generator to the stored maximum, but never below 0, plus one. With
// a maximum of 7 and the generator at 5, the step is 3 and the new TURNO is 8. With the generator
// already at 10, the step is 1 and the new TURNO is 11.
qint64 serviceType(db::Transaction& tr, const QString& turadi, const QString& turrenk)
{
    // Moves the generator past every stored type in one step and takes its value.
    const qint64 turno =
        db::Query::scalar(tr, QStringLiteral("select gen_id(HIZMETTURNOSAY, maxvalue(0, (select coalesce(max(turno), "
                                             "0) from hizmettur) - gen_id(HIZMETTURNOSAY, 0)) + 1) from rdb$database"))
            .toLongLong();
    insert(tr, "HIZMETTUR", {{"TURNO", turno}, {"TURADI", turadi}, {"TURRENK", turrenk}});
    return turno;
}

Catalogue catalogue(db::Transaction& tr, const QString& clinicName)
{
    Catalogue c;
    c.clinicName = clinicName;
    c.clinic = clinic(tr, clinicName);
    // Both doctors go into the clinic just built. The second service's code search runs after the
    // first service has been stored, so the two codes always differ.
    c.doctor = doctor(tr, c.clinic, QStringLiteral("AHMET DENEME"));
    c.otherDoctor = doctor(tr, c.clinic, QStringLiteral("BERNA DENEME"));
    c.service = service(tr, 450, QStringLiteral("DENEME MUAYENESİ"));
    c.otherService = service(tr, 650, QStringLiteral("DENEME UZMAN MUAYENESİ"));
    return c;
}

} // namespace build
