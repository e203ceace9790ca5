#pragma once
// What the appointment book and the weekly planner share: the appointment list,
// the binding of its rows to grid blocks, the dialog's status list, and the
// writes a grid makes (a new appointment, a block moved or resized). A write
// that finds the row changed by another workstation reloads the whole list.
#include "src/appointments/appointmentlist.h"
#include "src/appointments/backgroundcount.h"
#include "src/platform/planner/plannerbinding.h"

#include <QObject>
#include <functional>
#include <optional>

namespace core {
class Session;
}

namespace appointments {

class PlannerBook : public QObject {
    Q_OBJECT
public:
    explicit PlannerBook(core::Session& session, QObject* parent = nullptr);
    ~PlannerBook() override;

    AppointmentList list;
    db::Dataset trandevudurum; // the dialog's status chooser, reread at every open
    planner::PlannerBinding binding;

    // Loads the list and the blocks again; false when nothing could be loaded.
    virtual bool reload() = 0;
    // The list is open: blocks may be made and opened.
    bool isLoaded() const { return list.thastalar.isOpen(); }

    // The blocks of the last reload, as the grid shows them.
    const QVector<planner::PlannerBlock>& blocks() const { return m_blocks; }
    // The block of an appointment as its row now stands; nothing when it has no block.
    std::optional<planner::PlannerBlock> blockOf(const QString& key);
    // The list's row count; kUnknown while it is being counted, kCountFailed
    // when the server could not count it.
    static constexpr int kUnknown = -1;
    static constexpr int kCountFailed = -2;
    int toplam() const { return m_toplam; }
    // The count as the screen shows it ("…" until known, "?" when it failed).
    static QString toplamText(int toplam);
    // Why the last count failed (the engine's words), for the field's tool tip.
    const QString& countFailure() const { return m_countFailure; }
    int cellMinutes() const { return binding.cellMinutes(); }

    // A new appointment over free cells of a column: inserted at once with empty
    // names; its key, or empty when nothing was made.
    QString create(int column, const planner::CellSpan& cells);
    // Writes a block the grid changed into its row and saves it.
    WriteResult writeBlock(const planner::PlannerBlock& block);
    // Deletes an appointment (the dialog's "İptal", the closing rule).
    WriteResult remove(const QString& key);

    // After a write: a conflict reloads everything, otherwise the one block is
    // brought in line with its row.
    void afterWrite(WriteResult r, const QString& key);

    // The grid's common column width: the stored one at open.
    int columnWidth() const { return m_columnWidth; }
    // A width the user set (typed or dragged, already within bounds): used,
    // remembered for the program's run and stored; the user is told when the
    // settings file cannot be written.
    void setColumnWidth(int width);

    // The warning line of the last change made on the grid (a double booking), or empty.
    const QString& lastWarning() const { return m_warning; }

signals:
    // The list was loaded again: columns, cell length and every block may differ.
    void reloaded();
    void blockUpdated(const planner::PlannerBlock& block);
    void blockRemoved(const QString& key);
    void toplamChanged(int toplam);
    void warningChanged(const QString& text);
    void columnWidthChanged(int width);

protected:
    // Who and where a new or changed row is stamped with.
    virtual planner::RowStamp stamp() const = 0;
    // The statement counting the list's rows on the server, and its parameters.
    struct CountQuery {
        QString sql;
        QVariantHash params;
    };
    virtual CountQuery countQuery() const = 0;
    // Counts the list and tells the screen: a list fetched to its end is counted
    // as it stands; otherwise the server counts in the background and the count
    // is unknown until it answers (a count over years of rows takes seconds).
    void recount();
    void setToplam(int n);
    // The part of a reload both screens share: runs the screen's own reading of
    // the list (which throws DbError), takes the status colours, builds the
    // blocks of the fetched rows and counts; a failure is shown. Then tells the
    // screen. False when the list could not be read.
    bool load(const std::function<void()>& readList);
    void setWarning(const QString& text);

private:
    // Status colours from the shared list read at login.
    void loadStatusColours();
    void buildBlocks();

protected:
    core::Session& m_session;
    QVector<planner::PlannerBlock> m_blocks;
    int m_toplam = 0;
    QString m_countFailure;
    int m_columnWidth = 110;
    QString m_warning;
    BackgroundCount m_counter;
};

} // namespace appointments
