#pragma once
// The service lines of one visit with their prices, and the visit's totals.
// A line change and the visit's stored total are written in one unit of work.
// Needs no screen: the admission screen, the line dialog and anything else that
// changes a visit's lines use it alike.
#include "src/platform/db/dataset.h"
#include "src/platform/db/decimal.h"
#include <QDate>
#include <QObject>
#include <QVariant>
#include <functional>

namespace core {
class Session;
}

namespace admission {

class VisitLines : public QObject {
    Q_OBJECT
public:
    explicit VisitLines(core::Session& session, QObject* parent = nullptr);

    db::Dataset tkabuldetay; // the visit's lines
    db::Dataset toplamlar;   // the stored total of a loaded visit

    // A line for one service of the catalogue, quantity one.
    struct NewLine {
        QVariant hastasira, hastano, hizmetkod, grupkod, hizmetadi, ozelfiyat, doktorno, servisno;
        QDate islemtar;
    };

    // Opens the lines of a visit (null: no visit, no lines).
    void open(const QVariant& hastasira);
    QVariant visitKey() const { return m_hastasira; }
    // Opens the lines (of the opened visit, or of hastasira) again, staying on
    // the same line where possible.
    void reopen() { reopen(m_hastasira); }
    void reopen(const QVariant& hastasira);
    // Stores a new line of its visit with the visit's new total and stays
    // on it; on failure nothing is stored and failureText is shown.
    bool add(const NewLine& line, const QString& failureText);
    // Deletes the current line with the visit's new total.
    bool removeCurrent(const QString& failureText);
    // Runs a change of a service line held in `lines` (post or remove) and
    // stores the visit's new total in the same unit of work; on failure both are
    // undone, the lines show what the database holds and failureText is shown.
    bool writeLinesAndTotal(const QVariant& hastasira, db::Dataset& lines, const std::function<void()>& change,
                            const QString& failureText);
    // Sums the visit's lines again and stores the total.
    void recomputeTotals(const QVariant& hastasira);
    // Reads the stored total of a visit.
    void loadTotals(const QVariant& hastasira);
    void resetTotals();
    db::Decimal toplam() const { return m_toplam; }
    db::Decimal kdvliToplam() const { return m_kdvliToplam; }

    // Run inside the unit of work right after a visit's stored total was
    // written: the admission screen keeps its visit's change stamp in step with
    // its own writes.
    std::function<void(const QVariant& hastasira)> totalStored;

signals:
    // Lines or totals changed.
    void changed();

private:
    void setTotal(const db::Decimal& total);
    // Sums the visit's lines and writes the total to its row; returns the sum.
    db::Decimal storeVisitTotal(const QVariant& hastasira);

    core::Session& m_s;
    QVariant m_hastasira;
    db::Decimal m_toplam, m_kdvliToplam;
};

} // namespace admission
