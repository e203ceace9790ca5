#pragma once
// A free-standing statement with named parameters: selects read forward only,
// anything else executes. Prepared once, executed as often as needed.
#include "src/platform/db/database.h"
#include "src/platform/db/decimal.h"
#include "src/platform/db/fieldtype.h"
#include <QHash>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Statement;

class Query : public HandleOwner {
public:
    explicit Query(Transaction& tr, const QString& sql = {});
    ~Query() override;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql);
    const QString& sql() const;

    // Case-insensitive; sets every occurrence of the name.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    QStringList paramNames() const;
    void clearParams();

    // Executes; for a select the cursor is then open and next() reads the rows.
    void exec();
    bool next();
    void close();
    bool isActive() const;

    int fieldCount() const;
    const FieldInfo& field(int i) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    QVariant value(int i) const;
    QVariant value(const QString& name) const;
    // Typed reads of the current row, for loops over many rows (no QVariant).
    // NULL reads as an empty string, 0 or an invalid date; isNull() tells them apart.
    bool isNull(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;
    Decimal decimal(int i) const;
    QDate date(int i) const;
    // Rows inserted, updated or deleted by the last exec().
    qint64 rowsAffected() const;

    // One-shot helpers.
    static QVariant scalar(Transaction& tr, const QString& sql, const QVariantHash& params = {});
    static qint64 execute(Transaction& tr, const QString& sql, const QVariantHash& params = {});
    // Sends the text as written, without looking for parameters: for scripts, where a
    // colon in a procedure body names a variable.
    static void executeRaw(Transaction& tr, const QString& sql);

    void releaseHandles() override;
    void closeCursor() override;

private:
    Transaction& m_tr;
    std::unique_ptr<Statement> m_stmt;
};

} // namespace db
