/*
 * Runs the main window through its login cycle. Before login, only a login panel centred over the
 * facility picture is shown. tamamClick passes the typed values to FgirisLogic; on success it
 * hides the panel, shows the menu and puts the user's name in the status bar. Cancel, reconnect or
 * a failed login return the window to the logged-out view. A menu choice either runs one of two
 * window actions or goes to the screen registry, and a single key filter handles Escape, F2 and
 * Enter for the whole window.
 */
#include "src/core/screens/fgiris.h"
#include "src/platform/os/os.h"
#include "src/core/mainmenu.h"
#include "src/core/session.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/parts.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/menubar.h"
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

namespace {
// The object names of the login fields: server, user name, password.
const QString kLoginFields[] = {QStringLiteral("srvedit"), QStringLiteral("kullaniciadi"), QStringLiteral("sifre")};

// The login panel's fields; the server field has its "..." button after it.
const ui::FormRow kLoginRows[] = {
    {.caption = QStringLiteral("Hedef Makina"), .kind = ui::Editor::Plain, .name = kLoginFields[0]},
    {.caption = QStringLiteral("Kullanıcı Adı"), .kind = ui::Editor::Plain, .name = kLoginFields[1]},
    {.caption = QStringLiteral("Şifre"), .kind = ui::Editor::Plain, .password = true, .name = kLoginFields[2]},
};
} // namespace

// The facility picture, stretched over the client area.
class PictureView : public QWidget {
public:
    using QWidget::QWidget;
    // The old pixmap is dropped first, so empty or unreadable bytes leave a window-coloured area
    // rather than the previous picture.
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
        // Drawing into rect() stretches the picture to the widget's size without keeping its
        // aspect ratio.
        p.fillRect(rect(), palette().window());
        if (!m_pixmap.isNull())
            p.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

Fgiris::Fgiris(Session& session, ui::ScreenRegistry& screens, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), loginPanel(new QFrame(this)),
      srvButton(ui::toolButton(loginPanel, QStringLiteral("..."), QStringLiteral("Server kaydet (F2)"))),
      iptal(new QPushButton(QStringLiteral("İ&ptal"), loginPanel)),
      tamam(new QPushButton(QStringLiteral("Tamam"), loginPanel)), userPanel(new QLabel(this)), m_s(session),
      m_screens(screens), m_logic(session, programDir)
{
    setObjectName(QStringLiteral("fgiris"));
    setWindowTitle(QStringLiteral("Orvelta"));
    m_picture = new PictureView(this);
    setCentralWidget(m_picture);
    loginPanel->setObjectName(QStringLiteral("loginPanel"));
    loginPanel->setMinimumWidth(360);
    ui::centre(m_picture, loginPanel);
    // The row is copied, so the server's "..." button can be attached without changing the shared
    // kLoginRows table.
    ui::FormRow server = kLoginRows[0];
    server.trailing = srvButton;
    ui::Form& login = ui::fillPanel(loginPanel, m_s.messages, {server, kLoginRows[1], kLoginRows[2]}, {iptal, tamam});
    // The editors are found by the object names set in kLoginRows. The key filter and the login
    // itself read these three pointers.
    m_srvedit = login.editorAs<QLineEdit>(kLoginFields[0]);
    m_kullanici = login.editorAs<QLineEdit>(kLoginFields[1]);
    m_sifre = login.editorAs<QLineEdit>(kLoginFields[2]);
    userPanel->setObjectName(QStringLiteral("userPanel"));
    ui::boldStatusPanel(statusBar(), userPanel, 300);
    ui::fillMenuBar(
        menuBar(), mainMenuItems(), this, [this](const QString& item) { menuChosen(item); },
        [this] { updateMenuStates(); });
    updateMenuStates();
    connect(tamam, &QPushButton::clicked, this, &Fgiris::tamamClick);
    connect(iptal, &QPushButton::clicked, this, &Fgiris::iptalClick);
    connect(srvButton, &QToolButton::clicked, this, &Fgiris::saveServer);
    // The picture is redrawn whenever the facility dataset changes, not only after this window
    // stores a new one.
    ui::followDataset(m_s.fveriler.tfirma, this, [this] { updatePicture(); });
    m_keys = new ui::KeyPreview(this, [this](QWidget* target, QKeyEvent* e) { return keyDown(target, e); });
    // The menu stays hidden until a login succeeds; tamamClick shows it.
    menuBar()->setVisible(false);
}

void Fgiris::menuChosen(const QString& item)
{
    if (item == kYenidenBaglanti)
        yenidenBaglanti();
    else if (item == kFirmaLogosu)
        firmaLogosu();
    else
        m_screens.activate(item);
}

void Fgiris::updateMenuStates()
{
    // A screen not built into this program yet is shown, disabled.
    for (QAction* top : menuBar()->actions()) {
        for (QAction* a : top->menu() ? top->menu()->actions() : QList<QAction*>()) {
            const QString screen = a->objectName();
            // Separators and the two window actions are skipped. Every other entry is enabled only
            // while the registry has a screen under the entry's object name.
            if (!a->isSeparator() && screen != kYenidenBaglanti && screen != kFirmaLogosu)
                a->setEnabled(m_screens.has(screen));
        }
    }
}

// Looks only inside top menus, in menu order, and returns the first item whose text equals `text`
// exactly, or null.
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
    // firstActivation runs only on the first show. Later shows leave the login fields as they are.
    if (!m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void Fgiris::firstActivation()
{
    menuBar()->setVisible(false);
    userPanel->clear();
    m_srvedit->setText(m_logic.storedServer());
    m_kullanici->setFocus();
}

bool Fgiris::keyDown(QWidget* target, QKeyEvent* e)
{
    // Keys held with Ctrl, Alt or Shift pass through. Enter on the keypad comes with
    // KeypadModifier, so it is still handled.
    if (e->modifiers() != Qt::NoModifier && e->modifiers() != Qt::KeypadModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_s.messages.confirm(QStringLiteral("Onay"), QStringLiteral("Çıkmak istiyormusunuz!")))
            close();
        // Escape is consumed even when the user answers no.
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
        // Enter in any other widget, including the server field, is left to that widget.
        return false;
    default: return false;
    }
}

void Fgiris::tamamClick()
{
    const LoginResult r = m_logic.login(m_srvedit->text(), m_kullanici->text(), m_sifre->text());
    // Any result other than LoggedIn resets the window to the logged-out view.
    if (r != LoginResult::LoggedIn) {
        showLoggedOut();
        return;
    }
    userPanel->setText(m_s.kuladsoy());
    loginPanel->hide();
    menuBar()->setVisible(true);
    // Runs after a successful login, so updatePicture sees a logged-in session and shows the
    // stored picture.
    updatePicture();
}

void Fgiris::iptalClick()
{
    m_logic.cancel();
    showLoggedOut();
}

void Fgiris::yenidenBaglanti()
{
    // Returns to the login panel. The typed user name and password are not cleared.
    loginPanel->show();
    m_logic.logout();
    showLoggedOut();
    m_kullanici->setFocus();
}

void Fgiris::showLoggedOut()
{
    loginPanel->show();
    userPanel->clear();
    menuBar()->setVisible(false);
    updatePicture();
}

void Fgiris::saveServer() { m_logic.saveServer(m_srvedit->text()); }

void Fgiris::firmaLogosu()
{
    // Refused before a file is asked for.
    if (!m_s.checkAdministrator())
        return;
    m_logic.reloadFirma();
    // A chooser set with setPictureChooser replaces the file dialog. An empty path from either one
    // means the user cancelled.
    const QString path = m_chooser
                             ? m_chooser()
                             : QFileDialog::getOpenFileName(
                                 this, QStringLiteral("Firma Logosu"), QString(),
                                 QStringLiteral("JPEG resim (*.jpg *.jpeg);;Tüm resimler (*.jpg *.jpeg *.png *.bmp)"));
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

// While logged out an empty array is passed, which clears the picture.
void Fgiris::updatePicture() { m_picture->setPicture(m_s.isLoggedIn() ? m_logic.picture() : QByteArray()); }

void Fgiris::endProgram()
{
    // Modal screens are closed one at a time, starting with the active one. If a screen is still
    // visible after close, its own closing logic kept it open, and the ending stops there.
    QWidget* top = QApplication::activeModalWidget();
    if (top && top != this) {
        top->close();
        if (top->isVisible())
            return;
        // The next one once the closed screen's modal loop has returned.
        QTimer::singleShot(0, this, &Fgiris::endProgram);
        return;
    }
    // The main window closes only when no other modal screen is active, and closeEvent then
    // cancels the logic.
    close();
}

void Fgiris::endOnTerminationSignals()
{
    auto* signals_ = new os::TerminationSignals(this);
    connect(signals_, &os::TerminationSignals::requested, this, &Fgiris::endProgram);
    // The database client installs its own handlers when it connects.
    connect(&m_s, &Session::loginChanged, signals_, [signals_](bool in) {
        // Installing on each login, rather than once, installs these handlers again after the
        // database client has set up its own when it connects.
        if (in)
            signals_->install();
    });
}

void Fgiris::closeEvent(QCloseEvent* e)
{
    // The close is always accepted, after the logic is cancelled, the same step the İptal button
    // takes first.
    m_logic.cancel();
    e->accept();
}

} // namespace core
