#pragma once
// The weekly planner "Haftalık Randevu Bilgileri": one doctor's appointments over
// a run of days, a column per day, 15-minute cells. Blocks may be moved to other
// times and days and resized.
#include "src/appointments/plannerbook.h"

#include <QDate>
#include <QStringList>

namespace appointments {

class FhaftalikrandevuLogic : public PlannerBook {
    Q_OBJECT
public:
    explicit FhaftalikrandevuLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset tdoktor; // active doctors of every clinic

    // The days a range shows: 7 from the start when the end is empty or not later,
    // else through the end date.
    static int dayCount(const QDate& start, const QDate& end);

    // Each showing: count 0, no doctor, today to an empty end, doctors and statuses reread.
    void formShow();
    // The choices of the screen.
    QVariant doktorNo;
    QDate tarih1, tarih2;

    // Refuses without a doctor or start date ("Doktor ve tarih bilgisini belirtiniz").
    bool reload() override;
    // Closing the screen closes the list; the grid is empty until the next reload.
    void formClose();

    const QStringList& headers() const { return m_headers; }
    QVariant rememberedDoctor() const { return m_doctor; }
    QVariant rememberedClinic() const { return m_clinic; }

signals:
    // The reload was refused for want of a doctor: the focus goes to the selector.
    void doctorRequired();

protected:
    planner::RowStamp stamp() const override;
    CountQuery countQuery() const override;

private:
    QVariantHash listParams() const;
    QVariant m_doctor, m_clinic;
    QDate m_first;
    int m_days = 0;
    QStringList m_headers;
};

} // namespace appointments
