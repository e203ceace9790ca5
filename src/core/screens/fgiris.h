#pragma once
// The main window: login panel, facility picture, status bar and main menu.
// It owns the key handling of the window (Esc, F2, Enter in the login fields).
#include "src/core/fgirislogic.h"
#include <QMainWindow>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class KeyPreview;
class ScreenRegistry;
} // namespace ui

namespace core {

class Session;
class PictureView;

class Fgiris : public QMainWindow {
    Q_OBJECT
public:
    Fgiris(Session& session, ui::ScreenRegistry& screens, const QString& programDir, QWidget* parent = nullptr);

    FgirisLogic& logic() { return m_logic; }
    QLineEdit* srvedit() const { return m_srvedit; }
    QLineEdit* kullaniciEdit() const { return m_kullanici; }
    QLineEdit* sifreEdit() const { return m_sifre; }
    // The login panel, its buttons, and the status bar's panel with the user's name.
    QFrame* const loginPanel;
    QToolButton* const srvButton;
    QPushButton* const iptal;
    QPushButton* const tamam;
    QLabel* const userPanel;
    // The menu action of a menu item text (for tests and for the screens that add themselves).
    QAction* menuAction(const QString& text) const;
    // Where "Firma Logosu" gets its file from (the file dialog unless set);
    // returns an empty path when cancelled.
    void setPictureChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }
    bool hasPicture() const;

    void tamamClick();
    void iptalClick();
    void yenidenBaglanti();
    void saveServer();
    void firmaLogosu();
    // Ends the program as closing the window does: the open screens close first,
    // each with its own closing logic; a screen that keeps its input (the user
    // chose so) stops the ending.
    void endProgram();
    // From now on SIGTERM, SIGINT and SIGHUP call endProgram().
    void endOnTerminationSignals();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void menuChosen(const QString& item);
    void updateMenuStates();
    void firstActivation();
    bool keyDown(QWidget* target, QKeyEvent* e);
    void showLoggedOut();
    void updatePicture();

    Session& m_s;
    ui::ScreenRegistry& m_screens;
    FgirisLogic m_logic;
    QLineEdit* m_srvedit;
    QLineEdit* m_kullanici;
    QLineEdit* m_sifre;
    PictureView* m_picture;
    ui::KeyPreview* m_keys;
    std::function<QString()> m_chooser;
    bool m_activated = false;
};

} // namespace core
