#include "src/core/screens/fgiris.h"
#include "src/core/screens/terminationsignals.h"
#include "src/core/mainmenu.h"
#include "src/core/session.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screenregistry.h"
#include "src/platform/db/dataset.h"
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace core {

// The facility picture, stretched over the client area.
class PictureView : public QWidget {
public:
    using QWidget::QWidget;
    void setPicture(const QByteArray& bytes)
    {
        m_pixmap = QPixmap();
        if (!bytes.isEmpty())
            m_pixmap.loadFromData(bytes);
        update();
    }
    bool hasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (!m_pixmap.isNull())
            p.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

Fgiris::Fgiris(Session& session, ui::ScreenRegistry& screens, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), m_s(session), m_screens(screens), m_logic(session, programDir)
{
    setObjectName(QStringLiteral("fgiris"));
    setWindowTitle(QStringLiteral("Orvelta"));

    m_picture = new PictureView(this);
    setCentralWidget(m_picture);

    // Login panel, centred over the picture area.
    m_panel = new QFrame(m_picture);
    m_panel->setObjectName(QStringLiteral("loginPanel"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_panel->setMinimumWidth(360);
    auto* form = new QGridLayout(m_panel);
    form->setContentsMargins(18, 18, 18, 18);
    form->setVerticalSpacing(8);

    m_srvedit = new QLineEdit(m_panel);
    m_srvedit->setObjectName(QStringLiteral("srvedit"));
    m_srvButton = new QToolButton(m_panel);
    m_srvButton->setText(QStringLiteral("..."));
    m_srvButton->setToolTip(QStringLiteral("Server kaydet (F2)"));
    m_srvButton->setFocusPolicy(Qt::NoFocus);
    m_kullanici = new QLineEdit(m_panel);
    m_kullanici->setObjectName(QStringLiteral("kullaniciadi"));
    m_sifre = new QLineEdit(m_panel);
    m_sifre->setObjectName(QStringLiteral("sifre"));
    ui::setHashEcho(m_sifre);
    using ui::Editor;
    auto* login = new ui::Form(m_panel, nullptr, m_s.messages);
    login->addRows(form,
                   {
                       {.caption = QStringLiteral("Hedef Makina"),
                        .kind = Editor::Widget,
                        .trailing = m_srvButton,
                        .widget = m_srvedit},
                       {.caption = QStringLiteral("Kullanıcı Adı"), .kind = Editor::Widget, .widget = m_kullanici},
                       {.caption = QStringLiteral("Şifre"), .kind = Editor::Widget, .widget = m_sifre},
                   });

    m_iptal = new QPushButton(QStringLiteral("İ&ptal"), m_panel);
    m_tamam = new QPushButton(QStringLiteral("Tamam"), m_panel);
    m_iptal->setAutoDefault(false);
    m_tamam->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_iptal);
    buttons->addWidget(m_tamam);
    form->addLayout(buttons, 3, 0, 1, 2);

    auto* center = new QGridLayout(m_picture);
    center->addWidget(m_panel, 1, 1);
    center->setRowStretch(0, 1);
    center->setRowStretch(2, 1);
    center->setColumnStretch(0, 1);
    center->setColumnStretch(2, 1);

    setTabOrder(m_sifre, m_iptal);
    setTabOrder(m_iptal, m_tamam);

    // Status bar: the user's full name in a 300-pixel bold panel, then an empty one.
    m_userPanel = new QLabel(this);
    m_userPanel->setObjectName(QStringLiteral("userPanel"));
    m_userPanel->setFixedWidth(300);
    QFont bold = m_userPanel->font();
    bold.setBold(true);
    m_userPanel->setFont(bold);
    m_secondPanel = new QLabel(this);
    statusBar()->addWidget(m_userPanel);
    statusBar()->addWidget(m_secondPanel, 1);
    statusBar()->setSizeGripEnabled(false);

    buildMenu();

    connect(m_tamam, &QPushButton::clicked, this, &Fgiris::tamamClick);
    connect(m_iptal, &QPushButton::clicked, this, &Fgiris::iptalClick);
    connect(m_srvButton, &QToolButton::clicked, this, &Fgiris::saveServer);
    connect(&m_s.fveriler.tfirma, &db::Dataset::opened, this, &Fgiris::updatePicture);
    connect(&m_s.fveriler.tfirma, &db::Dataset::rowChanged, this, &Fgiris::updatePicture);
    connect(&m_s.fveriler.tfirma, &db::Dataset::closed, this, &Fgiris::updatePicture);

    m_keys = new ui::KeyPreview(this, [this](QWidget* target, QKeyEvent* e) { return keyDown(target, e); });

    m_chooser = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Firma Logosu"), QString(),
            QStringLiteral("JPEG resim (*.jpg *.jpeg);;Tüm resimler (*.jpg *.jpeg *.png *.bmp)"));
    };
    menuBar()->setVisible(false);
}

void Fgiris::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    QMenu* menu = nullptr;
    QString menuName;
    for (const MenuItem& item : mainMenuItems()) {
        if (!menu || item.menu != menuName) {
            menu = bar->addMenu(item.menu);
            menuName = item.menu;
            // Screens registered after the menu was built are enabled when it opens.
            connect(menu, &QMenu::aboutToShow, this, &Fgiris::updateMenuStates);
        }
        if (item.lineBefore)
            menu->addSeparator();
        QAction* a = menu->addAction(item.text);
        a->setObjectName(item.screen);
        const QString screen = item.screen;
        if (screen == kYenidenBaglanti) {
            connect(a, &QAction::triggered, this, &Fgiris::yenidenBaglanti);
        } else if (screen == kFirmaLogosu) {
            connect(a, &QAction::triggered, this, &Fgiris::firmaLogosu);
        } else {
            connect(a, &QAction::triggered, this, [this, screen] { m_screens.activate(screen); });
        }
    }
    updateMenuStates();
}

void Fgiris::updateMenuStates()
{
    // A screen not built into this program yet is shown, disabled.
    for (QAction* top : menuBar()->actions()) {
        for (QAction* a : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
            const QString screen = a->objectName();
            if (!a->isSeparator() && screen != kYenidenBaglanti && screen != kFirmaLogosu)
                a->setEnabled(m_screens.has(screen));
        }
    }
}

QAction* Fgiris::menuAction(const QString& text) const
{
    for (QAction* top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->text() == text)
                return a;
        }
    }
    return nullptr;
}

bool Fgiris::hasPicture() const { return m_picture->hasPicture(); }

void Fgiris::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void Fgiris::firstActivation()
{
    menuBar()->setVisible(false);
    m_userPanel->clear();
    m_srvedit->setText(m_logic.storedServer());
    m_kullanici->setFocus();
}

bool Fgiris::keyDown(QWidget* target, QKeyEvent* e)
{
    if (e->modifiers() != Qt::NoModifier && e->modifiers() != Qt::KeypadModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_s.messages.confirm(QStringLiteral("Onay"), QStringLiteral("Çıkmak istiyormusunuz!")))
            close();
        return true;
    case Qt::Key_F2: saveServer(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (target == m_kullanici) {
            m_sifre->setFocus();
            return true;
        }
        if (target == m_sifre) {
            tamamClick();
            return true;
        }
        return false;
    default: return false;
    }
}

void Fgiris::tamamClick()
{
    const LoginResult r = m_logic.login(m_srvedit->text(), m_kullanici->text(), m_sifre->text());
    if (r != LoginResult::LoggedIn) {
        showLoggedOut();
        return;
    }
    m_userPanel->setText(m_s.kuladsoy());
    m_panel->hide();
    menuBar()->setVisible(true);
    updatePicture();
}

void Fgiris::iptalClick()
{
    m_logic.cancel();
    showLoggedOut();
}

void Fgiris::yenidenBaglanti()
{
    m_panel->show();
    m_logic.logout();
    showLoggedOut();
    m_kullanici->setFocus();
}

void Fgiris::showLoggedOut()
{
    m_panel->show();
    m_userPanel->clear();
    menuBar()->setVisible(false);
    updatePicture();
}

void Fgiris::saveServer() { m_logic.saveServer(m_srvedit->text()); }

void Fgiris::firmaLogosu()
{
    m_logic.reloadFirma();
    const QString path = m_chooser ? m_chooser() : QString();
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_s.messages.error(QStringLiteral("%1 okunamadı!").arg(path));
        return;
    }
    m_logic.storePicture(f.readAll());
    updatePicture();
}

void Fgiris::updatePicture() { m_picture->setPicture(m_s.isLoggedIn() ? m_logic.picture() : QByteArray()); }

void Fgiris::endProgram()
{
    QWidget* top = QApplication::activeModalWidget();
    if (top && top != this) {
        top->close();
        if (top->isVisible())
            return;
        // The next one once the closed screen's modal loop has returned.
        QTimer::singleShot(0, this, &Fgiris::endProgram);
        return;
    }
    close();
}

void Fgiris::endOnTerminationSignals()
{
    auto* signals_ = new TerminationSignals(this);
    connect(signals_, &TerminationSignals::requested, this, &Fgiris::endProgram);
    // The database client installs its own handlers when it connects.
    connect(&m_s, &Session::loginChanged, signals_, [signals_](bool in) {
        if (in)
            signals_->install();
    });
}

void Fgiris::closeEvent(QCloseEvent* e)
{
    m_logic.cancel();
    e->accept();
}

} // namespace core
