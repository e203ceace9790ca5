/*
 * Imports a spreadsheet into one of three catalogue tables: ICD codes, drugs or services.
 * listTable gives each table's columns with their kind, length or scale, and the key is always the
 * first column. importList reads the sheet, maps the header cells to columns, builds one insert
 * and one update for the columns present, and runs every data row in a single transaction,
 * updating rows whose key already exists and inserting the rest. Bad cells, empty or repeated keys
 * and rows the database refuses are collected with their line. A dry run rolls back, and an
 * import-wide error leaves nothing written.
 */
#include "src/catalogues/listimport.h"
#include "fields.h"
#include "src/catalogues/sheetreader.h"
#include "src/platform/db/database.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/decimal.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/dbfailure.h"
#include <QHash>
#include <QSet>
#include <optional>

namespace catalogues {

namespace {

// The column builders: a text column carries a maximum length, a decimal column a scale, and an
// integer column neither.
ListColumn text(const QString& name, int length, const QString& meaning)
{
    return {name, ValueKind::Text, length, 0, meaning};
}
ListColumn integer(const QString& name, const QString& meaning) { return {name, ValueKind::Integer, 0, 0, meaning}; }
ListColumn decimal(const QString& name, int scale, const QString& meaning)
{
    return {name, ValueKind::Decimal, 0, scale, meaning};
}

// A number as clinics write it: "1.234,56", "1234,56" or "1234.56".
std::optional<db::Decimal> parseDecimal(QString s)
{
    // Spaces are removed first. When both separators appear, every occurrence of the one that
    // comes first is removed as a thousands mark. For example, "1.234.567,8" becomes "1234567,8"
    // and "1,234.56" becomes "1234.56".
    s.remove(u' ');
    const qsizetype dot = s.lastIndexOf(u'.');
    const qsizetype comma = s.lastIndexOf(u',');
    if (dot >= 0 && comma >= 0)
        s.remove(dot < comma ? u'.' : u',');
    return db::Decimal::parse(s);
}

// The cell's value for its column, or the reason it cannot be stored.
QVariant valueOf(const ListColumn& c, const QString& cell, QString* reason)
{
    const QString v = cell.trimmed();
    // An empty cell gives a null value with no reason. An empty key is refused later by
    // importList.
    if (v.isEmpty())
        return {};
    switch (c.kind) {
    case ValueKind::Text:
        // A text that is too long is still returned, but the reason is set, and the caller stops
        // on that reason.
        if (v.size() > c.length)
            *reason = QStringLiteral("%1 en çok %2 karakter olabilir (%3 karakter yazılmış)")
                          .arg(c.name)
                          .arg(c.length)
                          .arg(v.size());
        return v;
    case ValueKind::Integer: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // Only values within 32 bits are accepted, so "3000000000" is refused. The message quotes
        // at most 40 characters of the cell.
        if (!ok || n < INT32_MIN || n > INT32_MAX) {
            *reason = QStringLiteral("%1 bir tam sayı olmalı (\"%2\" yazılmış)").arg(c.name, v.left(40));
            return {};
        }
        return int(n);
    }
    case ValueKind::Decimal: {
        const auto d = parseDecimal(v);
        if (!d) {
            *reason = QStringLiteral("%1 bir sayı olmalı (\"%2\" yazılmış)").arg(c.name, v.left(40));
            return {};
        }
        // The value is rounded to the column's scale. For example, 1234.565 at scale 2 becomes
        // 1234.57.
        return QVariant::fromValue(d->roundHalfUp(c.scale));
    }
    }
    return {};
}

} // namespace

const ListTable& listTable(ListKind kind)
{
    namespace I = fields::ICDKOD;
    namespace L = fields::ILACLISTE;
    namespace H = fields::LHIZMET;
    // The tables are function statics built on first use. Every table puts its key column first,
    // and importList depends on that.
    static const ListTable icd{I::kTable,
                               {text(I::ICDKODNO, 10, QStringLiteral("ICD-10 kodu (anahtar)")),
                                integer(I::ICDGRUPNO, QStringLiteral("ICD grup numarası")),
                                text(I::ICDKODACIKLAMA, 200, QStringLiteral("tanının adı")),
                                text(I::RAPOR, 1, QStringLiteral("raporlu tanı (1/0)")),
                                text(I::PASIF, 1, QStringLiteral("pasif (1/0)"))}};
    static const ListTable drugs{
        L::kTable,
        {text(L::ILACNO, 20, QStringLiteral("ilaç kodu / barkod (anahtar)")),
         text(L::ILACADI, 100, QStringLiteral("ilacın adı")), integer(L::SGKILACKODU, QStringLiteral("SGK ilaç kodu")),
         decimal(L::AMBALAJMIKTAR, 2, QStringLiteral("ambalaj miktarı")),
         decimal(L::TEKDOZMIKTAR, 2, QStringLiteral("tek doz miktarı")),
         text(L::AKTIF, 1, QStringLiteral("aktif (1/0)")), text(L::TUR, 10, QStringLiteral("ilaç türü"))}};
    static const ListTable services{H::kTable,
                                    {text(H::HIZMETKOD, 20, QStringLiteral("hizmet kodu (anahtar)")),
                                     text(H::HIZMETADI, 100, QStringLiteral("hizmetin adı")),
                                     integer(H::HIZMETGRUPKOD, QStringLiteral("hizmet türü numarası (TURNO)")),
                                     decimal(H::OZELFIYAT, 3, QStringLiteral("özel (hasta) fiyatı")),
                                     decimal(H::KURFIYAT, 3, QStringLiteral("kurum fiyatı")),
                                     integer(H::ALTTURNO, QStringLiteral("hizmet tür grup -1 numarası")),
                                     integer(H::ALTTURNO2, QStringLiteral("hizmet tür grup -2 numarası")),
                                     integer(H::PUAN, QStringLiteral("puan")),
                                     text(H::AKTIF, 1, QStringLiteral("A işareti (1/0)")),
                                     text(H::HASTABASIFIYATLANDIR, 1, QStringLiteral("H işareti (1/0)")),
                                     text(H::PASIF, 1, QStringLiteral("pasif (1/0); boşsa 0")),
                                     integer(H::SNETTUR, QStringLiteral("Sağlık-Net hizmet türü")),
                                     text(H::SNETGONDER, 1, QStringLiteral("Sağlık-Net gönder işareti")),
                                     text(H::HIZMETACIKLAMA, 400, QStringLiteral("açıklama")),
                                     integer(H::GUNUSTLIM, QStringLiteral("günlük üst sınır; yeni hizmette boşsa 0"))}};
    switch (kind) {
    case ListKind::Icd: return icd;
    case ListKind::Drugs: return drugs;
    // Services, and any other value, return the services table.
    case ListKind::Services: break;
    }
    return services;
}

bool listKindFromName(const QString& name, ListKind* kind)
{
    // Only these exact lower-case names are accepted. An unknown name leaves *kind untouched and
    // returns false.
    if (name == QLatin1String("icd"))
        *kind = ListKind::Icd;
    else if (name == QLatin1String("drugs"))
        *kind = ListKind::Drugs;
    else if (name == QLatin1String("services"))
        *kind = ListKind::Services;
    else
        return false;
    return true;
}

QString ImportResult::summary() const
{
    // An import-wide error is reported alone, without counts.
    if (!error.isEmpty())
        return QStringLiteral("İçe aktarma yapılamadı, hiçbir kayıt yazılmadı: ") + error
               + (errorDetail.isEmpty() ? QString() : QStringLiteral("\nAyrıntı: ") + errorDetail);
    QString s = dryRun ? QStringLiteral("Deneme (hiçbir kayıt yazılmadı): ") : QStringLiteral("İçe aktarma bitti: ");
    s += QStringLiteral("eklenen %1, güncellenen %2, reddedilen %3 satır.")
             .arg(inserted)
             .arg(updated)
             .arg(refused.size());
    if (!ignoredColumns.isEmpty())
        s += QStringLiteral("\nTanınmayan sütunlar okunmadı: ") + ignoredColumns.join(QStringLiteral(", "));
    // Each refused row gets its own line, numbered by its line in the sheet.
    for (const ImportRefusal& r : refused)
        s += QStringLiteral("\nSatır %1: %2").arg(r.line).arg(r.reason);
    return s;
}

ImportResult importList(db::Database& database, ListKind kind, const QString& path, bool dryRun)
{
    ImportResult result;
    result.dryRun = dryRun;
    const Sheet sheet = readSheet(path);
    result.encoding = sheet.encoding;
    // A sheet that cannot be read, or an empty sheet, ends the import before the database is
    // touched.
    if (!sheet.error.isEmpty()) {
        result.error = sheet.error;
        return result;
    }
    if (sheet.rows.isEmpty()) {
        result.error = QStringLiteral("Dosya boş; ilk satırda sütun adları olmalı.");
        return result;
    }
    const ListTable& table = listTable(kind);
    const bool services = kind == ListKind::Services;
    const QString key = table.columns.first().name;

    // The header row: which cell holds which column.
    QVector<int> cellOf(table.columns.size(), -1);
    const QStringList& header = sheet.rows.first().cells;
    for (int i = 0; i < header.size(); ++i) {
        // Header cells are trimmed and upper-cased before the comparison, so " ilacno " matches a
        // column named ILACNO.
        const QString h = header[i].trimmed().toUpper();
        if (h.isEmpty())
            continue;
        int found = -1;
        for (int c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == h)
                found = c;
        }
        // Unknown header cells are recorded (at most 40 characters) and their columns are skipped.
        // A column that appears twice ends the import.
        if (found < 0)
            result.ignoredColumns << header[i].trimmed().left(40);
        else if (cellOf[found] >= 0) {
            result.error = QStringLiteral("%1 sütunu başlıkta iki kez var.").arg(h);
            return result;
        } else
            cellOf[found] = i;
    }
    // The import cannot run without the key column.
    if (cellOf[0] < 0) {
        result.error = QStringLiteral("Başlık satırında %1 sütunu yok; ilk satır sütun adlarını taşımalı.").arg(key);
        return result;
    }
    // The scan follows table order and the key is column 0, so the key always comes first.
    QVector<int> present; // the columns the file has, the key first
    for (int c = 0; c < table.columns.size(); ++c) {
        if (cellOf[c] >= 0)
            present << c;
    }
    const auto hasColumn = [&](const QString& name) {
        return std::any_of(present.cbegin(), present.cend(), [&](int c) { return table.columns[c].name == name; });
    };

    // Statements: an insert of the file's columns (a new service also gets the
    // flags the services screen fills in), an update of them by the key.
    QStringList insertCols, updateSets;
    for (int c : std::as_const(present)) {
        insertCols << table.columns[c].name;
        // The key is inserted but never set by the update, because the update uses it in its where
        // clause.
        if (c != 0)
            updateSets << table.columns[c].name + QStringLiteral(" = :") + table.columns[c].name;
    }
    QStringList extraInsert;
    // For services, PASIF and GUNUSTLIM are added to the insert when the file lacks them, and each
    // new row gets "0" and 0, as the services screen fills in.
    if (services && !hasColumn(fields::LHIZMET::PASIF))
        extraInsert << fields::LHIZMET::PASIF;
    if (services && !hasColumn(fields::LHIZMET::GUNUSTLIM))
        extraInsert << fields::LHIZMET::GUNUSTLIM;
    QStringList insertParams;
    for (const QString& c : insertCols + extraInsert)
        insertParams << u':' + c;
    const QString insertSql = QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(table.table, (insertCols + extraInsert).join(QStringLiteral(", ")),
                                       insertParams.join(QStringLiteral(", ")));
    // When the file holds only the key, there is no update statement.
    const QString updateSql = updateSets.isEmpty() ? QString()
                                                   : QStringLiteral("update %1 set %2 where %3 = :%3")
                                                         .arg(table.table, updateSets.join(QStringLiteral(", ")), key);

    try {
        // Every row runs inside this one transaction, which is committed or rolled back as a whole
        // at the end.
        db::Transaction tr(database);
        QSet<QString> known;
        {
            // Existing keys are read once and trimmed. Keys inserted during this import are not
            // added here, but repeated keys in the file are refused through seen.
            db::Query q(tr, QStringLiteral("select %1 from %2").arg(key, table.table));
            q.exec();
            while (q.next())
                known.insert(q.text(0).trimmed());
        }
        db::Query ins(tr, insertSql);
        std::unique_ptr<db::Query> upd;
        if (!updateSql.isEmpty())
            upd = std::make_unique<db::Query>(tr, updateSql);
        QHash<QString, int> seen; // key -> the line that brought it

        // Row 0 is the header.
        for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
            const SheetRow& row = sheet.rows[r];
            QString reason;
            QVariantHash values;
            for (int c : std::as_const(present)) {
                const int cell = cellOf[c];
                const QVariant v =
                    valueOf(table.columns[c], cell < row.cells.size() ? row.cells[cell] : QString(), &reason);
                // The first bad cell ends the reading of the row, and the row is refused with that
                // reason.
                if (!reason.isEmpty())
                    break;
                values.insert(table.columns[c].name, v);
            }
            const QString code = values.value(key).toString();
            if (reason.isEmpty() && code.isEmpty())
                reason = QStringLiteral("%1 boş").arg(key);
            if (reason.isEmpty() && seen.contains(code))
                reason =
                    QStringLiteral("%1 \"%2\" dosyada tekrarlanıyor (ilk: satır %3)").arg(key, code).arg(seen[code]);
            if (!reason.isEmpty()) {
                result.refused.append({row.line, reason});
                continue;
            }
            seen.insert(code, row.line);
            const bool update = known.contains(code);
            // For services, an empty PASIF cell is stored as "0".
            if (services && values.contains(fields::LHIZMET::PASIF) && values[fields::LHIZMET::PASIF].isNull())
                values.insert(fields::LHIZMET::PASIF, QStringLiteral("0"));
            // With only the key in the file, an existing row counts as updated even though nothing
            // is written.
            if (update && !upd) {
                ++result.updated; // only the key in the file: nothing to change
                continue;
            }
            db::Query& q = update ? *upd : ins;
            // Every present column has a value by now, so each parameter of the chosen statement
            // is set by name.
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                q.setParam(it.key(), it.value());
            if (!update) {
                if (extraInsert.contains(fields::LHIZMET::PASIF))
                    q.setParam(fields::LHIZMET::PASIF, QStringLiteral("0"));
                if (extraInsert.contains(fields::LHIZMET::GUNUSTLIM))
                    q.setParam(fields::LHIZMET::GUNUSTLIM, 0);
            }
            try {
                q.exec();
            } catch (const db::DbError& e) {
                // A lost connection or a lock problem ends the whole import. Any other database
                // error refuses only this row, and the import goes on.
                if (e.isConnectionLost() || e.isLockTimeout() || e.isLockConflict() || e.isDeadlock())
                    throw;
                result.refused.append({row.line, QStringLiteral("veritabanı satırı kabul etmedi: %1 (ayrıntı: %2)")
                                                     .arg(ui::databaseFailureText(e), e.message().simplified())});
                continue;
            }
            if (update)
                ++result.updated;
            else
                ++result.inserted;
        }
        // A dry run rolls back, so the counts show what the import would have done.
        if (dryRun)
            tr.rollback();
        else
            tr.commit();
    } catch (const db::DbError& e) {
        result.error = ui::databaseFailureText(e);
        result.errorDetail = e.message();
        // The counts are reset to zero, but the refusals gathered so far are kept.
        result.inserted = result.updated = 0;
    }
    return result;
}

} // namespace catalogues
