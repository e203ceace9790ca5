/*
 * Implements the catalogue screens' shared data helpers over db::Dataset and the
 * InterBase/Firebird client error codes from ibase.h. postRow and deleteRow catch DbError and run
 * it through the screen's RefusalText. They show either that text as a warning or the general
 * failure message, so a database refusal reaches the caller only as false.
 */
#include "src/catalogues/cataloguedb.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

#include <ibase.h>

namespace catalogues {

// Both the exception GDS code and a message line that is exactly "-" plus the name are required.
// For example, kIlKullaniliyor matches only a whole "-E_IL_KULLANILIYOR" line, never
// "-E_ILCE_KULLANILIYOR".
bool isRaised(const db::DbError& e, const QString& exceptionName)
{
    // The client names the exception on a line of its own after "exception N".
    return e.hasGdsCode(isc_except) && e.message().split(QLatin1Char('\n')).contains(u'-' + exceptionName);
}

bool isEmptyOrRepeated(const db::DbError& e)
{
    return e.isUniqueViolation() || e.hasGdsCode(isc_check_constraint) || e.hasGdsCode(isc_not_valid)
           || e.hasGdsCode(isc_not_valid_for_var) || e.hasGdsCode(isc_not_valid_for);
}

// Example: fields A and B with keys {A} give "insert into T (A, B) values (:A, :B)", "update T set
// A = :A, B = :B where A = :OLD_A" and "delete from T where A = :OLD_A". Field names are used
// unquoted.
void setTableStatements(db::Dataset& ds, const QString& table, const QStringList& keys)
{
    QStringList columns, params, sets, where;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const QString name = ds.field(i).name;
        columns << name;
        params << u':' + name;
        sets << name + QStringLiteral(" = :") + name;
    }
    for (const QString& k : keys)
        where << k + QStringLiteral(" = :OLD_") + k;
    const QString key = where.join(QStringLiteral(" and "));
    ds.setInsertSql(QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    ds.setUpdateSql(QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")), key));
    ds.setDeleteSql(QStringLiteral("delete from %1 where %2").arg(table, key));
}

namespace {

// With no refusal function, or an empty text from it, the general failure is shown with the action
// text.
void showRefusal(ui::MessageService& messages, const db::DbError& e, const RefusalText& refusal, const QString& action)
{
    const QString text = refusal ? refusal(e) : QString();
    if (text.isEmpty())
        ui::showDatabaseFailure(messages, e, action);
    else
        messages.warning(kUyari, text);
}

} // namespace

bool postRow(db::Dataset& ds, ui::MessageService& messages, const RefusalText& refusal, bool renumbered)
{
    // Each pass first returns true when nothing is being edited. A unique violation on an insert
    // with renumbered set calls ds.post() again for attempts 0 to 2. That makes at most four posts
    // before the refusal is shown.
    for (int attempt = 0;; ++attempt) {
        if (!ds.isEditing())
            return true;
        const bool inserting = ds.state() == db::Dataset::Insert;
        try {
            return ds.post();
        } catch (const db::DbError& e) {
            if (renumbered && inserting && e.isUniqueViolation() && attempt < 3)
                continue;
            showRefusal(messages, e, refusal, QStringLiteral("Kayıt yapılamadı."));
            return false;
        }
    }
}

QString deleteQuestion() { return QStringLiteral("Kayıt silinsin mi?"); }

// A closed dataset or one with no current row returns false without asking. A row still in Insert
// state is cancelled with no question. Otherwise the user confirms, any edit in progress is
// cancelled, and the row is removed.
bool deleteRow(db::Dataset& ds, ui::MessageService& messages, const RefusalText& refusal)
{
    if (!ds.isOpen() || ds.currentRow() < 0)
        return false;
    if (ds.state() == db::Dataset::Insert) {
        ds.cancel();
        return true;
    }
    if (!messages.confirm(QStringLiteral("Onay"), deleteQuestion()))
        return false;
    try {
        if (ds.isEditing())
            ds.cancel();
        return ds.remove();
    } catch (const db::DbError& e) {
        showRefusal(messages, e, refusal, QStringLiteral("Kayıt silinemedi."));
        return false;
    }
}

} // namespace catalogues
