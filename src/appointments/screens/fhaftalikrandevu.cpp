/*
 * Lays out the weekly planner screen: a doctor chooser, a start date, an optional typed end date,
 * the count and the shared BookView grid. randevular copies the choices into FhaftalikrandevuLogic
 * and reloads. The logic's reloaded signal redraws the grid through showWeek. formShow runs the
 * logic's showing first and then fills the doctor chooser from tdoktor. done lets the logic close
 * before the dialog ends.
 */
#include "src/appointments/screens/fhaftalikrandevu.h"

#include "fields.h"
#include "src/appointments/appointmentsql.h"
#include "src/appointments/screens/frandevubilgi.h"
#include "src/core/session.h"
#include "src/platform/planner/plannerwidget.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/screennames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace appointments {

Fhaftalikrandevu::Fhaftalikrandevu(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fhaftalikrandevu, QStringLiteral("Haftalık Randevu Bilgileri"), {1200, 800}, false},
                 parent),
      m_logic(own<FhaftalikrandevuLogic>(session)), m_view(*new BookView(m_logic, this))
{
    m_doktor = new QComboBox(this);
    m_doktor->setObjectName(QStringLiteral("ldoktor"));
    m_doktor->setMinimumWidth(220);
    m_tarih1 = new QDateEdit(this);
    m_tarih1->setObjectName(QStringLiteral("tarih1"));
    m_tarih1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_tarih1->setCalendarPopup(true);
    // The end date may stay empty: typed as dd.mm.yyyy or left blank.
    m_tarih2 = new QLineEdit(this);
    m_tarih2->setObjectName(QStringLiteral("tarih2"));
    // The mask allows digits only and shows blanks as underscores.
    m_tarih2->setInputMask(QStringLiteral("99.99.9999;_"));
    m_tarih2->setMaximumWidth(100);
    m_randevular = new QPushButton(QStringLiteral("&Randevular"), this);
    m_kapat = new QPushButton(QStringLiteral("&Kapat"), this);
    ui::prepareCommandButton(m_randevular);
    ui::prepareCommandButton(m_kapat);
    m_dialog = new Frandevubilgihaftalik(session, m_logic, this);
    m_view.setDialog(m_dialog);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Doktor"), this));
    top->addWidget(m_doktor);
    top->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    top->addWidget(m_tarih1);
    top->addWidget(m_tarih2);
    top->addWidget(m_randevular);
    top->addWidget(new QLabel(QStringLiteral("Toplam Rnd. Hasta"), this));
    top->addWidget(m_view.toplam());
    top->addStretch();
    top->addWidget(m_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view.planner(), 1);
    layout->addWidget(m_view.warningLine());

    // Choosing a doctor reloads at once, without pressing Randevular.
    connect(m_doktor, &QComboBox::activated, this, [this](int) { randevular(); });
    connect(m_randevular, &QPushButton::clicked, this, &Fhaftalikrandevu::randevular);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_logic, &PlannerBook::reloaded, this, &Fhaftalikrandevu::showWeek);
    // doctorRequired moves the focus to the doctor chooser.
    connect(&m_logic, &FhaftalikrandevuLogic::doctorRequired, this, [this] { m_doktor->setFocus(); });
}

void Fhaftalikrandevu::formShow()
{
    m_logic.formShow();
    // Signals from the chooser are blocked while it is cleared and refilled.
    const QSignalBlocker block(m_doktor);
    m_doktor->clear();
    // The empty first item carries a null value, so index 0 stands for no doctor chosen.
    m_doktor->addItem(QString(), QVariant());
    db::Dataset& doctors = m_logic.tdoktor;
    if (doctors.isOpen()) {
        // The shown name is read from the field named by sql::doktor.
        const int no = doctors.fieldIndex(fields::TDOKTOR::DOKTORNO), name = doctors.fieldIndex(sql::doktor);
        for (int row = 0; row < doctors.rowCount(); ++row)
            m_doktor->addItem(doctors.valueAt(row, name).toString(), doctors.valueAt(row, no));
    }
    m_doktor->setCurrentIndex(0);
    m_tarih1->setDate(m_logic.tarih1);
    m_tarih2->clear();
    m_view.toplam()->setText(QStringLiteral("0"));
}

void Fhaftalikrandevu::randevular()
{
    m_logic.doktorNo = m_doktor->currentData();
    m_logic.tarih1 = m_tarih1->date();
    // A blank or partly typed end date does not parse, which leaves tarih2 as an invalid QDate.
    m_logic.tarih2 = QDate::fromString(m_tarih2->text(), QStringLiteral("dd.MM.yyyy"));
    m_logic.reload();
}

void Fhaftalikrandevu::showWeek() { m_view.showBook(m_logic.headers()); }

void Fhaftalikrandevu::done(int r)
{
    // The logic's closing runs before the grid is emptied and the dialog ends.
    m_logic.formClose();
    m_view.planner()->clearBlocks();
    ui::Screen::done(r);
}

} // namespace appointments
