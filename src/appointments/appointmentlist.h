#pragma once
// The appointment list `thastalar` both planners work on: RANDEVU rows with their
// writes by key, each committed at once. A save or delete first reads the stored
// row under a lock and compares it with the row as this workstation loaded it, so
// a change or delete made meanwhile by another workstation is never overwritten.
#include "src/platform/db/dataset.h"
#include "src/platform/planner/plannerbinding.h"

#include <QDateTime>
#include <QObject>

namespace core {
class Session;
}

namespace appointments {

// What became of a save or delete.
enum class WriteResult {
    Done,     // written and committed
    Conflict, // another workstation changed or deleted the row; the user was told, the list must be reloaded
    Failed,   // the database refused; the user was told
};

// The copied appointment: five texts and a length in cells (0: nothing to paste).
// Kept for the program's run.
struct CopyBuffer {
    QString gad, soyad, rnot, durum, kurumGrup;
    int cells = 0;
};
CopyBuffer& copyBuffer();

class AppointmentList : public QObject {
    Q_OBJECT
public:
    explicit AppointmentList(core::Session& session, QObject* parent = nullptr);

    db::Dataset thastalar;

    // Closes the list and opens it with this select and its parameters. Throws DbError.
    void open(const QString& select, const QVariantHash& params);
    // Fetches rows (ordered by their end) until one ends after `limit` or none are left.
    void fetchThrough(const QDateTime& limit);
    // The row of an appointment key, fetching further rows as needed; -1 when absent.
    int rowOfKey(const QString& key);
    bool locate(const QString& key);

    // Inserts a new appointment over `block` (a new key, empty names) and makes it
    // the current row. Returns its key, or empty when the database refused (told).
    QString create(const planner::PlannerBlock& block, const planner::PlannerBinding& binding,
                   const planner::RowStamp& stamp);
    // Saves the current row when it is being edited (AD rebuilt from GAD first).
    WriteResult save();
    // Deletes the appointment of this key; Done also when it is not in the list.
    WriteResult remove(const QString& key);

    // A warning line naming another appointment of the same doctor that overlaps
    // the current row's times; empty when there is none.
    QString overlapWarning();

    // The values of the current row, by column name.
    QVariant value(const QString& field) const { return thastalar.value(field); }
    void setValue(const QString& field, const QVariant& v) { thastalar.setValue(field, v); }

private:
    struct Changed {
        bool deleted = false;
    };
    // Throws Changed when the stored row differs from `loaded` or is gone.
    void checkUnchanged(const QString& key, const std::function<QVariant(const QString&)>& loaded);
    void reinsertCurrent();
    QString describeCurrent() const;
    void showFailure(const std::exception& e, const QString& action);

    core::Session& m_session;
};

} // namespace appointments
