#pragma once
// The appointment dialog "Randevu Bilgisi" (and its twin "Randevu Bilgi" of the
// weekly planner): one appointment of a planner's list, its times moved by the
// cell length, its names, note and status, and the rule that an appointment
// without names does not outlive the dialog.
#include "src/appointments/plannerbook.h"

#include <QDate>
#include <QObject>
#include <QTime>
#include <QVector>

namespace appointments {

// A status the chooser offers: its number as stored in GERCEKLESTI and its name.
struct StatusChoice {
    QString number;
    QString name;
};

class FrandevubilgiLogic : public QObject {
    Q_OBJECT
public:
    FrandevubilgiLogic(core::Session& session, PlannerBook& book, QObject* parent = nullptr);

    // The dialog opens for this appointment; false when it is not in the list.
    bool start(const QString& key);
    const QString& key() const { return m_key; }

    QDate tarih() const;
    QTime baslangic() const;
    QTime bitis() const;
    QString text(const QString& field) const;
    QString ranAlan() const;
    QDate ranVerilis() const;
    QString durum() const;
    // The double-booking line, or empty.
    const QString& warning() const { return m_warning; }

    // Steppers: one cell length up (+1) or down (-1), within the same date.
    void stepStart(int direction);
    void stepEnd(int direction);
    void setStart(const QTime& t);
    void setEnd(const QTime& t);
    // GAD, SOYAD or RNOT as typed (cut at the column's length).
    void setText(const QString& field, const QString& value);
    void setDurum(const QString& number);
    // Statuses 1 to 99 (what GERCEKLESTI can hold), as the dialog's list reads them.
    QVector<StatusChoice> statuses() const;

    // The buttons; each returns true when the dialog is to close.
    bool kaydet();
    bool iptal();
    bool kapat();
    // Every closing of the dialog: an appointment left without both names goes.
    void closing();

signals:
    // A time, a name or the warning changed: the editors read the row again.
    void changed();

private:
    void stepField(const QString& field, int direction);
    void setTime(const QString& field, const QTime& t);
    void updateWarning();
    bool isCurrent();
    bool namesEmpty() const;

    core::Session& m_session;
    PlannerBook& m_book;
    QString m_key;
    QString m_warning;
};

} // namespace appointments
