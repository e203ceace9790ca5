#pragma once
// The appointment book "Randevu İşlemleri": one clinic and one day, a column per
// active doctor of the clinic, the clinic's appointments from that day on in the
// list, copy and paste of appointments and the common column width.
#include "src/appointments/plannerbook.h"

#include <QDate>
#include <QStringList>

namespace appointments {

class FrandevuplanLogic : public PlannerBook {
    Q_OBJECT
public:
    explicit FrandevuplanLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset tdoktor;

    // Each showing: count 0, column width, the server's date, the statuses, the
    // clinic the shared clinic list stands on, then reload.
    void formShow();
    bool reload() override;

    QDate day() const { return m_day; }
    // A day chosen in the calendar: the caption becomes the date only, then reload.
    void chooseDay(const QDate& day);
    // The caption under the calendar.
    const QString& tarihText() const { return m_tarihText; }
    QVariant servisNo() const { return m_servisNo; }
    void setServisNo(const QVariant& servisNo) { m_servisNo = servisNo; }

    // The doctor columns of the last reload.
    const QStringList& headers() const { return m_headers; }
    // Shown instead of the grid when the clinic has no active doctor.
    QString emptyText() const;

    // A move is refused; a resize is written.
    static bool allowsMove() { return false; }

    // "Kopyala": the selected block's appointment into the program's copy buffer
    // (nothing selected empties it).
    void kopyala(const QString& selectedKey);
    // "Yapıştır": a new appointment from the buffer at the first selected cell; its key.
    QString yapistir(int column, int firstCell);
    // "Sütun Genişliği": the default text of the question, and the answer.
    static QString columnWidthDefault();
    // A usable answer sets, remembers and stores the width; otherwise the user is told.
    bool setColumnWidthText(const QString& text);
    // The key of a list row's block, or empty when that row has none (another day).
    QString blockOfListRow(int row);

protected:
    planner::RowStamp stamp() const override;
    CountQuery countQuery() const override;

private:
    QVariantHash listParams() const;
    QDate m_day;
    QString m_tarihText;
    QVariant m_servisNo;
    QStringList m_headers;
};

} // namespace appointments
