/*
 * Builds the appointment dialog used by both grid screens and keeps its widgets in step with
 * FrandevubilgiLogic. openFor loads a row by key through the logic, fills the status chooser and
 * shows the row, then runs the dialog modally. Edits go to the logic field by field, and each
 * changed signal redraws all fields through showRow. m_loading stops those redraws from being sent
 * back into the logic. done makes sure the logic's closing step runs once, however the dialog
 * ends.
 */
#include "src/appointments/screens/frandevubilgi.h"

#include "fields.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/screennames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace appointments {

namespace R = fields::RANDEVU;

// Delegates to the constructor that takes a setup, with the book dialog's name, caption and size.
Frandevubilgi::Frandevubilgi(core::Session& session, PlannerBook& book, QWidget* parent)
    : Frandevubilgi(session, book, {screenname::frandevubilgi, QStringLiteral("Randevu Bilgisi"), {460, 420}, true},
                    parent)
{}

Frandevubilgi::Frandevubilgi(core::Session& session, PlannerBook& book, const ui::ScreenSetup& setup, QWidget* parent)
    : ui::Screen(setup, parent), m_logic(own<FrandevubilgiLogic>(session, book))
{
    build();
}

// The weekly variant differs only in its screen name and caption.
Frandevubilgihaftalik::Frandevubilgihaftalik(core::Session& session, PlannerBook& book, QWidget* parent)
    : Frandevubilgi(session, book,
                    {screenname::frandevubilgihaftalik, QStringLiteral("Randevu Bilgi"), {460, 420}, true}, parent)
{}

namespace {
QTimeEdit* timeEditor(QWidget* parent, const QString& name)
{
    auto* e = new QTimeEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    // The spin buttons are removed. The arrow buttons beside each editor step the time through the
    // logic instead.
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setMaximumWidth(80);
    return e;
}
QToolButton* stepper(QWidget* parent, Qt::ArrowType arrow)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    // The steppers take no focus, so tabbing skips them.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
QLineEdit* shownOnly(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

void Frandevubilgi::build()
{
    m_tarih = shownOnly(this);
    m_tarih->setMaximumWidth(110);
    m_baslangic = timeEditor(this, QStringLiteral("baslangic"));
    m_bitis = timeEditor(this, QStringLiteral("bitis"));
    m_startUp = stepper(this, Qt::UpArrow);
    m_startDown = stepper(this, Qt::DownArrow);
    m_endUp = stepper(this, Qt::UpArrow);
    m_endDown = stepper(this, Qt::DownArrow);
    m_adi = new QLineEdit(this);
    m_adi->setMaxLength(30);
    m_soyadi = new QLineEdit(this);
    m_soyadi->setMaxLength(30);
    m_aciklama = new QPlainTextEdit(this);
    // Tab leaves the notes box instead of typing a tab into it.
    m_aciklama->setTabChangesFocus(true);
    m_durum = new QComboBox(this);
    m_ranAlan = shownOnly(this);
    m_ranVerilis = shownOnly(this);
    m_ranVerilis->setMaximumWidth(110);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("uyari"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));

    auto withSteppers = [this](QTimeEdit* e, QToolButton* up, QToolButton* down) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(e);
        row->addWidget(up);
        row->addWidget(down);
        row->addStretch();
        return box;
    };
    auto* grid = new QGridLayout;
    int line = 0;
    // Each call puts a caption in column 0 and its widget in column 1 on the next line.
    auto add = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), line, 0);
        grid->addWidget(w, line++, 1);
    };
    add(QStringLiteral("Tarih"), m_tarih);
    add(QStringLiteral("Başlangıç Saat"), withSteppers(m_baslangic, m_startUp, m_startDown));
    add(QStringLiteral("Bitiş Saat"), withSteppers(m_bitis, m_endUp, m_endDown));
    add(QStringLiteral("Adı"), m_adi);
    add(QStringLiteral("Soyadı"), m_soyadi);
    add(QStringLiteral("Açıklama"), m_aciklama);
    add(QStringLiteral("Randevu Durum"), m_durum);
    add(QStringLiteral("Randevu Alan"), m_ranAlan);
    add(QStringLiteral("RanVeriliş Tarihi"), m_ranVerilis);

    m_iptal = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_kaydet = new QPushButton(QStringLiteral("&Kaydet"), this);
    m_kapat = new QPushButton(QStringLiteral("Kapa&t"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_warning);
    layout->addLayout(ui::buttonRow({m_iptal, m_kaydet, m_kapat}));
    setTabOrder(m_baslangic, m_bitis);
    setTabOrder(m_bitis, m_adi);
    setTabOrder(m_adi, m_soyadi);
    setTabOrder(m_soyadi, m_aciklama);
    setTabOrder(m_aciklama, m_durum);

    connect(m_startUp, &QToolButton::clicked, this, [this] { m_logic.stepStart(+1); });
    connect(m_startDown, &QToolButton::clicked, this, [this] { m_logic.stepStart(-1); });
    connect(m_endUp, &QToolButton::clicked, this, [this] { m_logic.stepEnd(+1); });
    connect(m_endDown, &QToolButton::clicked, this, [this] { m_logic.stepEnd(-1); });
    // showRow also calls setTime, so only changes made while m_loading is false reach the logic.
    connect(m_baslangic, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (!m_loading)
            m_logic.setStart(t);
    });
    connect(m_bitis, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (!m_loading)
            m_logic.setEnd(t);
    });
    // textEdited fires only on user edits, so unlike the time and notes handlers it needs no
    // m_loading guard.
    connect(m_adi, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic.setText(R::GAD, t); });
    connect(m_soyadi, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic.setText(R::SOYAD, t); });
    connect(m_aciklama, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_logic.setText(R::RNOT, m_aciklama->toPlainText());
    });
    // activated fires only on a user choice. The item data is the status number, empty for the
    // first item.
    connect(m_durum, &QComboBox::activated, this, [this](int i) { m_logic.setDurum(m_durum->itemData(i).toString()); });
    connect(&m_logic, &FrandevubilgiLogic::changed, this, &Frandevubilgi::showRow);
    // The dialog closes only when the logic's save returns true. Otherwise it stays open with its
    // warning.
    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (m_logic.kaydet())
            accept();
    });
    connect(m_iptal, &QPushButton::clicked, this, [this] {
        if (m_logic.iptal())
            accept();
    });
    connect(m_kapat, &QPushButton::clicked, this, [this] {
        if (m_logic.kapat())
            accept();
    });
}

void Frandevubilgi::showRow()
{
    m_loading = true;
    m_tarih->setText(m_logic.tarih().toString(QStringLiteral("dd.MM.yyyy")));
    m_baslangic->setTime(m_logic.baslangic());
    m_bitis->setTime(m_logic.bitis());
    // Text is set only when it differs, so a redraw caused by typing in a field doesn't reset that
    // field's cursor.
    if (m_adi->text() != m_logic.text(R::GAD))
        m_adi->setText(m_logic.text(R::GAD));
    if (m_soyadi->text() != m_logic.text(R::SOYAD))
        m_soyadi->setText(m_logic.text(R::SOYAD));
    if (m_aciklama->toPlainText() != m_logic.text(R::RNOT))
        m_aciklama->setPlainText(m_logic.text(R::RNOT));
    // A status not among the choices gives findData -1, which falls back to the empty first item.
    m_durum->setCurrentIndex(std::max(0, m_durum->findData(m_logic.durum())));
    m_ranAlan->setText(m_logic.ranAlan());
    m_ranVerilis->setText(m_logic.ranVerilis().toString(QStringLiteral("dd.MM.yyyy")));
    m_warning->setText(m_logic.warning());
    m_warning->setVisible(!m_logic.warning().isEmpty());
    m_loading = false;
}

bool Frandevubilgi::load(const QString& key)
{
    // The closing flag is reset at each load, so a dialog opened again still runs its closing
    // step.
    m_closing = false;
    // A row the logic can't start on returns false, and openFor then shows nothing.
    if (!m_logic.start(key))
        return false;
    m_loading = true;
    // The chooser is refilled on each load, with an empty first item holding an empty number.
    m_durum->clear();
    m_durum->addItem(QString(), QString());
    for (const StatusChoice& s : m_logic.statuses())
        m_durum->addItem(s.name, s.number);
    m_loading = false;
    showRow();
    return true;
}

void Frandevubilgi::formShow() { m_adi->setFocus(); }

void Frandevubilgi::openFor(const QString& key)
{
    if (load(key))
        exec();
}

void Frandevubilgi::done(int r)
{
    // Whatever closes the dialog, the closing rule runs once.
    if (!m_closing) {
        m_closing = true;
        // The flag is set before closing runs, so a second done during or after it won't run
        // closing again.
        m_logic.closing();
    }
    QDialog::done(r);
}

} // namespace appointments
