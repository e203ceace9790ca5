/*
 * Builds the appointment book screen. The left side holds a calendar, a clinic box and the
 * "Randevular" button. The right side holds the day's appointment list over a BookView's planner,
 * with its warning line below. User actions go into FrandevuplanLogic (chooseDay, setServisNo,
 * reload). The logic's reloaded signal comes back through showBook, which brings the calendar,
 * clinic box, date label and planner into line with the logic. The same logic object is also the
 * PlannerBook of the appointment dialog. formShow fills the clinic box before calling the logic's
 * formShow, so the box already holds the clinics when the logic's state is shown.
 */
#include "src/appointments/screens/frandevuplan.h"

#include "fields.h"
#include "src/appointments/appointmentsql.h"
#include "src/appointments/screens/frandevubilgi.h"
#include "src/core/session.h"
#include "src/platform/planner/plannerwidget.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace appointments {

namespace R = fields::RANDEVU;

// m_planner is initialised from m_view in the initialiser list. This works only because m_view is
// declared before m_planner. The BookView is created with this screen as its parent.
Frandevuplan::Frandevuplan(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::frandevuplan, QStringLiteral("Randevu İşlemleri"), {1200, 800}, false}, parent),
      m_session(session), m_logic(own<FrandevuplanLogic>(session)), m_view(*new BookView(m_logic, this)),
      m_planner(m_view.planner())
{
    m_takvim = new QCalendarWidget(this);
    m_takvim->setObjectName(QStringLiteral("tgoster"));
    m_takvim->setLocale(QLocale(QLocale::Turkish));
    m_takvim->setFirstDayOfWeek(Qt::Monday);
    m_takvim->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* bugun = new QPushButton(QStringLiteral("Bugün"), this);
    m_tarih = new QLabel(this);
    m_tarih->setObjectName(QStringLiteral("tarih"));
    m_servis = new QComboBox(this);
    m_servis->setObjectName(QStringLiteral("lservis"));
    m_servis->setToolTip(QStringLiteral("Servis Adı"));
    m_randevular = new QPushButton(QStringLiteral("&Randevular"), this);
    m_randevular->setAutoDefault(false);

    m_liste = new ui::DatasetGrid(m_logic.list.thastalar, this);
    m_liste->setObjectName(QStringLiteral("cliste"));
    // Builds a Lookup column that names the dataset plus its key and display fields. The dataset
    // is passed by address, so it is kept as a pointer, not copied.
    auto lookup = [](const QString& field, const QString& title, db::Dataset& ds, const QString& key,
                     const QString& display, int width) {
        ui::GridColumn c = ui::GridColumn::text(field, title, width);
        c.kind = ui::ColumnKind::Lookup;
        c.lookup = &ds;
        c.keyField = key;
        c.displayField = display;
        return c;
    };
    m_liste->setColumns({
        // Wide enough for a title and a name ("Uzm. Dr. MEHMET KARAKAYA").
        lookup(R::DOKTORNO, QStringLiteral("Doktor"), m_logic.tdoktor, fields::TDOKTOR::DOKTORNO, sql::doktor, 190),
        ui::GridColumn::text(R::RANDEVUALISTAR, QStringLiteral("Rand. Baş."), 120),
        ui::GridColumn::text(R::TARIH, QStringLiteral("Ran. Bitiş"), 120),
        ui::GridColumn::text(R::GAD, QStringLiteral("Adı"), 110),
        ui::GridColumn::text(R::SOYAD, QStringLiteral("Soyadı"), 110),
        ui::GridColumn::text(R::RNOT, QStringLiteral("Açıklama"), 160),
        lookup(R::GERCEKLESTI, QStringLiteral("Durum"), m_logic.trandevudurum, fields::RANDEVUDURUM::DURUMNO,
               fields::RANDEVUDURUM::DURUMADI, 0),
    });

    // Resizes are always accepted. Moves are accepted only when the static
    // FrandevuplanLogic::allowsMove() allows them; that check never looks at the change itself.
    m_planner->changeRequest = [](const planner::BlockChange& c) {
        return c.kind == planner::BlockChange::Resize || FrandevuplanLogic::allowsMove();
    };
    // The dialog gets this screen's logic as its book, so its edits go to the same book the
    // planner shows. BookView learns of the dialog through setDialog.
    m_dialog = new Frandevubilgi(session, m_logic, this);
    m_view.setDialog(m_dialog);

    auto* left = new QVBoxLayout;
    left->addWidget(m_takvim);
    left->addWidget(bugun);
    left->addWidget(m_tarih);
    left->addWidget(new QLabel(QStringLiteral("Servis Adı"), this));
    left->addWidget(m_servis);
    left->addWidget(m_randevular);
    left->addWidget(new QLabel(QStringLiteral("Toplam Rnd. Hasta"), this));
    left->addWidget(m_view.toplam());
    left->addStretch();
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_liste);
    splitter->addWidget(m_planner);
    // A stretch factor of 3 on the planner (splitter index 1) gives it most of any extra height.
    splitter->setStretchFactor(1, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(splitter, 1);
    right->addWidget(m_view.warningLine());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(bugun, &QPushButton::clicked, this, [this] { m_takvim->setSelectedDate(QDate::currentDate()); });
    // Both a click and an activation on the calendar pass the date to chooseDay.
    connect(m_takvim, &QCalendarWidget::clicked, this, [this](const QDate& d) { m_logic.chooseDay(d); });
    connect(m_takvim, &QCalendarWidget::activated, this, [this](const QDate& d) { m_logic.chooseDay(d); });
    // The logic receives the item's data, which is the SERVISNO stored by fillClinics, not its
    // text. fillClinics and showBook block this signal, so only a user's choice reaches
    // setServisNo.
    connect(m_servis, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_logic.setServisNo(m_servis->itemData(i)); });
    connect(m_randevular, &QPushButton::clicked, this, [this] { m_logic.reload(); });
    connect(&m_logic, &PlannerBook::reloaded, this, &Frandevuplan::showBook);
    connect(m_planner, &planner::PlannerWidget::contextMenuRequested, this,
            [this](const QPoint& pos, const QString&) { popup(pos); });
    // Double-clicking a list row selects and scrolls to the planner block the logic maps to that
    // row. An empty key does nothing.
    connect(m_liste, &ui::DatasetGrid::rowDoubleClicked, this, [this](int row) {
        const QString key = m_logic.blockOfListRow(row);
        if (!key.isEmpty()) {
            m_planner->setSelectedBlock(key);
            m_planner->scrollToBlock(key);
        }
    });
}

// Signals are blocked while the box is rebuilt, so clear() and the first addItem do not call
// setServisNo. When planservis is not open, the box stays empty.
void Frandevuplan::fillClinics()
{
    const QSignalBlocker block(m_servis);
    m_servis->clear();
    db::Dataset& planservis = m_session.fveriler.planservis;
    if (!planservis.isOpen())
        return;
    planservis.fetchAll();
    const int no = planservis.fieldIndex(fields::TSERVIS::SERVISNO);
    const int name = planservis.fieldIndex(fields::TSERVIS::SERVISADI);
    for (int row = 0; row < planservis.rowCount(); ++row)
        m_servis->addItem(planservis.valueAt(row, name).toString(), planservis.valueAt(row, no));
}

void Frandevuplan::formShow()
{
    fillClinics();
    m_logic.formShow();
}

// The calendar and the clinic box are set under their own blockers, so mirroring the logic's state
// emits nothing back to it. findData returns -1 when the logic's clinic is not in the box, which
// leaves the box with no selection. The planner's empty text is set only when there are no
// headers, and cleared otherwise.
void Frandevuplan::showBook()
{
    {
        const QSignalBlocker block(m_takvim);
        m_takvim->setSelectedDate(m_logic.day());
    }
    {
        const QSignalBlocker block(m_servis);
        m_servis->setCurrentIndex(m_servis->findData(m_logic.servisNo()));
    }
    m_tarih->setText(m_logic.tarihText());
    m_planner->setEmptyText(m_logic.headers().isEmpty() ? m_logic.emptyText() : QString());
    m_view.showBook(m_logic.headers());
}

// The planner's selected block key is passed to the logic as it is, even when empty.
void Frandevuplan::kopyala() { m_logic.kopyala(m_planner->selectedBlock()); }

// Pastes at the start of the selected cell range in its column. An empty selection does nothing.
void Frandevuplan::yapistir()
{
    const planner::CellSelection& sel = m_planner->cellSelection();
    if (sel.isEmpty())
        return;
    m_logic.yapistir(sel.column, sel.cells.first);
}

// The prompt starts from the fixed default text, not the current width. Cancel leaves the width
// untouched.
void Frandevuplan::sutunGenisligi()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("AYAR"), QStringLiteral("Sütun Ayarı"),
                                               QLineEdit::Normal, FrandevuplanLogic::columnWidthDefault(), &ok);
    if (ok)
        m_logic.setColumnWidthText(text);
}

// The menu is a local object and exec blocks until it closes. Each action acts on the planner's
// selection at the time it runs. The block key sent with the context-menu signal is not used.
void Frandevuplan::popup(const QPoint& globalPos)
{
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Kopyala")), &QAction::triggered, this, &Frandevuplan::kopyala);
    connect(menu.addAction(QStringLiteral("Yapıştır")), &QAction::triggered, this, &Frandevuplan::yapistir);
    connect(menu.addAction(QStringLiteral("Sütun Genişliği")), &QAction::triggered, this,
            &Frandevuplan::sutunGenisligi);
    menu.exec(globalPos);
}

} // namespace appointments
