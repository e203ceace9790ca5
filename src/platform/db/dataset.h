#pragma once
// A dataset: a select with named parameters, rows fetched as they are needed,
// a current row, and insert/update/delete/refresh statements whose parameters
// name fields (":HASTANO") or the values the row was read with (":OLD_HASTANO").
// A parameter that names neither is taken from the dataset's own parameters.
// Each post runs one statement and, with auto-commit, commits retaining.
#include "src/platform/db/database.h"
#include "src/platform/db/fieldtype.h"
#include <QObject>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace db {

class Statement;

// Thrown by a hook to stop a post or delete without an error (the hook has told the user why).
struct Abort {};

class Dataset : public QObject, public HandleOwner {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Dataset(Transaction& tr, QObject* parent = nullptr);
    ~Dataset() override;

    Transaction& transaction() const { return m_tr; }

    void setSelectSql(const QString& sql);
    void setInsertSql(const QString& sql) { m_insertSql = sql; }
    void setUpdateSql(const QString& sql) { m_updateSql = sql; }
    void setDeleteSql(const QString& sql) { m_deleteSql = sql; }
    // Re-reads the current row after a post; its parameters name fields.
    void setRefreshSql(const QString& sql) { m_refreshSql = sql; }
    const QString& selectSql() const { return m_selectSql; }
    // The generator whose next value fills `field` just before a new row is first posted.
    void setGenerator(const QString& generator, const QString& field);
    void setAutoCommit(bool on) { m_autoCommit = on; }
    // Rows fetched at open and at each fetchMore().
    void setFetchBlock(int rows) { m_fetchBlock = rows; }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;

    void open();
    void close();
    // Close and open again with the same parameters, keeping the row index where possible.
    void reopen();
    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    // Rows.
    int rowCount() const; // rows fetched so far (plus an inserted one)
    bool canFetchMore() const;
    int fetchMore(int rows = 0); // returns how many arrived; 0 = fetch block
    void fetchAll();
    bool isEmpty() const;
    int currentRow() const { return m_current; } // -1 when empty
    bool moveTo(int row);                        // fetches as needed; false when out of range
    bool first();
    bool next();
    bool prior();
    bool last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose field equals value (fetching as needed).
    bool locate(const QString& field, const QVariant& value);

    // Fields.
    int fieldCount() const;
    const FieldInfo& field(int col) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    QVariant value(const QString& name) const;
    QVariant value(int col) const;
    QVariant valueAt(int row, int col) const;
    QVariant oldValue(const QString& name) const;
    // Puts a browsing dataset into edit first. Values are converted to the field's type;
    // empty text becomes NULL for non-text fields.
    void setValue(const QString& name, const QVariant& value);
    void setValue(int col, const QVariant& value);
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // Editing.
    void edit();
    void append();
    // False when a hook aborted. Throws DbError; on failure the row stays as typed, in its state.
    bool post();
    void cancel();
    // Deletes the current row through the delete statement; false when a hook aborted.
    bool remove();

    // Hooks, run in this order around a post: beforePost, the statement, afterPost.
    std::function<void(Dataset&)> onNewRecord;
    std::function<void(Dataset&)> beforePost;
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> beforeDelete;
    std::function<void(Dataset&)> afterDelete;
    std::function<void(Dataset&)> afterOpen;
    std::function<void(Dataset&)> afterScroll;

    void releaseHandles() override;
    void closeCursor() override;
    // Keeps the rows, the current row and a row being edited or inserted; a
    // cursor not read to its end is gone (reopen() reads the rows again).
    void dropHandles() override;

signals:
    void opened();
    void closed();
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(db::Dataset::State state);
    void fieldChanged(int col);

private:
    struct RowStore;
    void checkOpen() const;
    void setState(State s);
    void setCurrent(int row);
    QVariant paramValueFor(const QString& name) const;
    void runWriteStatement(const QString& sql);
    void refreshCurrent();
    QVariant coerce(int col, const QVariant& v) const;
    QVector<QVariant> rowValues(int row) const;
    void ensurePrepared();
    // The columns are known: the select is prepared, or was while the dataset is open.
    bool hasLayout() const;

    Transaction& m_tr;
    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_refreshSql;
    QString m_generator, m_generatorField;
    bool m_autoCommit = true;
    int m_fetchBlock = 200;
    QVariantHash m_params;
    std::unique_ptr<Statement> m_select;
    std::unique_ptr<Statement> m_spare; // the select text used before the current one, kept prepared
    std::unique_ptr<RowStore> m_rows;
    State m_state = Inactive;
    int m_current = -1;
    bool m_eof = true, m_bof = true;
    QVector<QVariant> m_buffer;   // the row being edited or inserted
    QVector<QVariant> m_original; // its values as read (NULLs for a new row)
    int m_insertRow = -1;         // where a new row stands while inserting
};

} // namespace db
