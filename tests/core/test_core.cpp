// The application core on a real database under the offscreen platform: the
// main window's login, log out, keys and menu; the lookup module and rights;
// the users screen; the facility screen.
#include "tests/support/testdatabase.h"
#include "tests/support/typing.h"
#include "tests/support/fetched.h"
#include "src/core/accountfile.h"
#include "src/core/connectionini.h"
#include "src/core/mainmenu.h"
#include "src/core/passwordhash.h"
#include "src/core/screens/corescreens.h"
#include "src/core/screens/ffirma.h"
#include "src/core/screens/fgiris.h"
#include "src/core/screens/fkullanicitanim.h"
#include "src/core/session.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/programaccount.h"
#include "tools/dbcreate/dbcreate.h"
#include "tools/dbcreate/schemaupgrade.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "fields.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screenregistry.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>
#include <QDir>
#include <QToolButton>
#include <memory>

using core::LoginResult;
using db::Dataset;
using db::Query;
using ui::MessageAnswer;

namespace {

// Clears the field through key events (select all, then Delete) before typing, so the new text
// replaces the old one instead of being appended; usersScreenEditsAndDeletes relies on this path,
// expecting the dataset to be in Edit right after a retype.
void retype(QLineEdit* w, const QString& text)
{
    w->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
    typeInto(w, text);
}

// Compared as the whole message text, so any change to the wording on the login side fails every
// row that expects it; an unknown user and a wrong password both get this same text.
const QString kWrong = QStringLiteral("Kullanıcı adı yada şifre yanlış kontrol ediniz!");
// Shown only for a user whose AKTIF is '0'; login_data also expects the connection to be closed in
// that case, unlike a wrong password.
const QString kInactive = QStringLiteral("Aktif kullanıcı değilsiniz!");

} // namespace

// One program as it runs: session, screens and main window, on a fresh database.
struct Program {
    // Records every message the program shows and hands out the answers queued with answerNext;
    // the tests read it back with texts(), last() and shown().
    ui::ScriptedMessageService msg;
    // Built from msg, so msg must stay declared before it: members are initialised in declaration
    // order.
    core::Session session{msg};
    // Filled by registerCoreScreens in the constructor; tests fetch screens from it by name with
    // screen() and screenAs().
    ui::ScreenRegistry screens;
    // Passed to the window as the program's directory; baglanti.ini and the account file are
    // looked for here, which is why programSignsInOnTheServerAsItsOwnUser writes its password file
    // into programDir.path().
    QTemporaryDir programDir;
    // Held by pointer so the destructor can destroy the window at a chosen moment, before the
    // connection is closed.
    std::unique_ptr<core::Fgiris> fgiris;
    // Written into the server field on every login() call, so a test may assign a new value
    // between attempts (unreachableDatabaseShowsClientError does).
    QString server;

    // Screens are registered before the window is built, and the registry gets the window as
    // parent only once it exists; core_endchild uses the same order.
    explicit Program(const QString& databaseName) : server(databaseName)
    {
        core::registerCoreScreens(screens, session);
        fgiris = std::make_unique<core::Fgiris>(session, screens, programDir.path());
        screens.setParent(fgiris.get());
    }
    // The window goes first, then the session's connection is closed explicitly, so no test leaves
    // a connection open when its Program goes out of scope.
    ~Program()
    {
        fgiris.reset();
        session.dbase.disconnect();
    }
    // Also makes the window the active one, so key clicks sent to QApplication::focusWidget()
    // under the offscreen platform reach the login fields.
    void show()
    {
        fgiris->show();
        QApplication::setActiveWindow(fgiris.get());
    }
    // Fills the three fields with setText rather than key events and calls tamamClick directly;
    // the result is read from the session afterwards. Any refusal gives Failed, and the reason is
    // visible only in msg.
    LoginResult login(const QString& user, const QString& password)
    {
        fgiris->srvedit()->setText(server);
        fgiris->kullaniciEdit()->setText(user);
        fgiris->sifreEdit()->setText(password);
        fgiris->tamamClick();
        return session.isLoggedIn() ? LoginResult::LoggedIn : LoginResult::Failed;
    }
    // The session's own transaction, used by the tests for direct SQL checks and for inserting
    // rows the screens should see after commitRetaining.
    db::Transaction& ses() { return session.ses; }
};

class TestCore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_fixture;

    // Users of the login cases, next to the reference user admin/admin.
    static void addUsers(const QString& databaseName)
    {
        // A connection of its own, so the users exist before any Program connects; it is committed
        // and closed here.
        db::Database d;
        d.connect(TestDatabase::paramsFor(databaseName));
        db::Transaction t(d);
        // User 2 with AKTIF NULL; login_data expects this user to be admitted, so NULL counts as
        // active.
        Query::execute(t, "insert into TKULLANICI (KULNO, KULADSOY, KULADI, KULSIFRE, AKTIF) "
                          "values (2, 'Ayşe Yılmaz', 'ayse', 'Şifre1', null)");
        // User 3 with AKTIF '0': the only one of these users that login_data expects to be refused
        // as inactive.
        Query::execute(t, "insert into TKULLANICI (KULNO, KULADSOY, KULADI, KULSIFRE, AKTIF) "
                          "values (3, 'Pasif Kullanıcı', 'pasif', 'pasif', '0')");
        // User 4 with AKTIF as an empty string, which login_data also expects to be admitted.
        Query::execute(t, "insert into TKULLANICI (KULNO, KULADSOY, KULADI, KULSIFRE, AKTIF) "
                          "values (4, 'Boş Aktif', 'bos', 'bos', '')");
        // Committed before the disconnect, or the three rows would not be visible to the program's
        // connection.
        t.commit();
        d.disconnect();
    }

    // Every test starts from its own new database plus these three users, so no test sees rows
    // another test changed.
    QString freshDatabase()
    {
        QString name = m_fixture->fresh().databaseName;
        addUsers(name);
        return name;
    }

private slots:
    // One fixture for the whole run; each test asks it for a fresh database through freshDatabase.
    void initTestCase() { m_fixture = std::make_unique<TestDatabase>(); }

    // ---------------------------------------------------------------- login

    void login_data()
    {
        // Each row gives the credentials, whether login succeeds, the one message expected on
        // refusal, and whether the connection should still be open afterwards.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("connected");
        // The reference user; its row is the baseline for the admitted checks in login().
        QTest::newRow("active user") << "admin"
                                     << "admin" << true << "" << true;
        QTest::newRow("AKTIF is NULL") << "ayse"
                                       << "Şifre1" << true << "" << true;
        QTest::newRow("AKTIF is empty") << "bos"
                                        << "bos" << true << "" << true;
        QTest::newRow("wrong password") << "admin"
                                        << "yanlis" << false << kWrong << true;
        // Differs from the stored password only in the case of its first letter, so matching must
        // be case-sensitive.
        QTest::newRow("password case matters") << "ayse"
                                               << "şifre1" << false << kWrong << true;
        // The program sends the text as typed; the database ignores only trailing blanks.
        QTest::newRow("leading blank kept") << "admin"
                                            << " admin" << false << kWrong << true;
        // An unknown name gets exactly the wrong-password text, so the message does not reveal
        // whether the name exists.
        QTest::newRow("unknown user") << "kimse"
                                      << "admin" << false << kWrong << true;
        // Refused with its own message, and unlike every other failing row the connection is
        // expected to be closed afterwards.
        QTest::newRow("AKTIF is 0") << "pasif"
                                    << "pasif" << false << kInactive << false;
    }
    // Each row gets a new Program on a new database, so rows do not affect each other through the
    // stored password or an open connection.
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, admitted);
        QFETCH(QString, message);
        QFETCH(bool, connected);
        Program p(freshDatabase());
        p.show();
        // The comparison to admitted covers both directions: a wrong admission and a wrong refusal
        // both fail.
        QCOMPARE(p.login(user, password) == LoginResult::LoggedIn, admitted);
        core::Fgiris& w = *p.fgiris;
        QCOMPARE(p.session.dbase.isConnected(), connected);
        // The menu bar and the login panel swap visibility: exactly one of them is visible,
        // depending on the outcome.
        QCOMPARE(w.menuBar()->isVisible(), admitted);
        QCOMPARE(w.loginPanel->isVisible(), !admitted);
        if (admitted) {
            QVERIFY(p.msg.isEmpty());
            // After a login the user panel shows the full name read from the session, not the
            // login name.
            QCOMPARE(w.userPanel->text(), p.session.kuladsoy());
            QCOMPARE(p.session.kuladi(), user);
            QVERIFY(p.session.tkullanici.isOpen());
        } else {
            // Exactly one message, with the expected text; a second message, such as a connection
            // error on top of the warning, would fail here.
            QCOMPARE(p.msg.texts(), QStringList{message});
            QCOMPARE(p.msg.last().caption, QString("Uyarı"));
            // The refusal is shown with the Question icon under the "Uyarı" caption; both are
            // checked exactly.
            QCOMPARE(p.msg.last().icon, ui::MessageIcon::Question);
            QVERIFY(w.userPanel->text().isEmpty());
            QVERIFY(p.session.kuladi().isEmpty());
        }
        // The field keeps the text typed, so the user may retry at once.
        QCOMPARE(w.sifreEdit()->text(), password);
    }

    // A failed attempt leaves the window ready: the second login() on the same Program is accepted
    // with no reset in between.
    void retryAfterWrongPasswordLogsIn()
    {
        Program p(freshDatabase());
        p.show();
        QCOMPARE(p.login("admin", "x"), LoginResult::Failed);
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // The user panel shows the reference user's full name after the retry.
        QCOMPARE(p.fgiris->userPanel->text(), QString("Sistem Yöneticisi"));
    }

    // The database path points into a "yok" folder that does not exist under the fixture
    // directory, so the connection itself fails before any user check.
    void unreachableDatabaseShowsClientError()
    {
        Program p(QDir(m_fixture->directory()).filePath("yok/yok.fdb"));
        p.show();
        QCOMPARE(p.login("admin", "admin"), LoginResult::Failed);
        // Exactly one message, shown with the Error icon, unlike the Question icon of a refused
        // password.
        QCOMPARE(p.msg.shown().size(), 1);
        QCOMPARE(p.msg.last().icon, ui::MessageIcon::Error);
        // A Turkish sentence saying what failed; the client's English text only as detail.
        QVERIFY2(p.msg.last().text.startsWith("Veritabanına bağlanılamadı."), qPrintable(p.msg.last().text));
        QVERIFY(!p.msg.last().text.contains("I/O"));
        // Either the file name or the client's I/O text is accepted in the detail, as long as the
        // main text stays in Turkish.
        QVERIFY2(p.msg.last().detail.contains("yok.fdb") || p.msg.last().detail.contains("I/O"),
                 qPrintable(p.msg.last().detail));
        QVERIFY(!p.session.dbase.isConnected());
        QVERIFY(p.fgiris->loginPanel->isVisible());
        QVERIFY(!p.fgiris->menuBar()->isVisible());
        // Correcting the server field and retrying works.
        p.server = freshDatabase();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
    }

    // Yeniden Bağlantı ends the session: the connection is closed, the login panel returns, and
    // the fields keep what was typed.
    void yenidenBaglantiThenAnotherUser()
    {
        Program p(freshDatabase());
        p.show();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // Menu items are looked up by their text; a null result means the item is not in the menu
        // at all.
        QAction* again = p.fgiris->menuAction("Yeniden Bağlantı");
        QVERIFY(again);
        again->trigger();
        QVERIFY(!p.session.dbase.isConnected());
        QVERIFY(!p.session.isLoggedIn());
        QVERIFY(p.fgiris->loginPanel->isVisible());
        QVERIFY(!p.fgiris->menuBar()->isVisible());
        QVERIFY(p.fgiris->userPanel->text().isEmpty());
        QCOMPARE(p.fgiris->kullaniciEdit()->text(), QString("admin")); // fields keep their text

        // A different user logs in on the same Program, and every session value (login name, full
        // name, number) follows the new user.
        QCOMPARE(p.login("ayse", "Şifre1"), LoginResult::LoggedIn);
        QCOMPARE(p.fgiris->userPanel->text(), QString("Ayşe Yılmaz"));
        QCOMPARE(p.session.kuladi(), QString("ayse"));
        QCOMPARE(p.session.kuladsoy(), QString("Ayşe Yılmaz"));
        QCOMPARE(p.session.kulno().toInt(), 2);
    }

    // After a failed login the connection stays open; the İptal button closes only that connection
    // and leaves the window and its login panel on screen.
    void iptalDisconnectsOnly()
    {
        Program p(freshDatabase());
        p.show();
        QCOMPARE(p.login("admin", "yanlis"), LoginResult::Failed);
        QVERIFY(p.session.dbase.isConnected()); // a wrong password leaves the connection
        p.fgiris->iptal->click();
        QVERIFY(!p.session.dbase.isConnected());
        QVERIFY(p.fgiris->isVisible());
        QVERIFY(p.fgiris->loginPanel->isVisible());
    }

    // Rights and lookup datasets are filled at login and filled again at the next login, so
    // changes made by another connection appear then.
    void rightsAndLookupsAreLoadedAtLogin()
    {
        const QString name = freshDatabase();
        Program p(name);
        p.show();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // Right 39 is held by the reference user and right 40 is not, so hasRight reads the user's
        // own rights rather than answering true for everyone.
        QVERIFY(p.session.hasRight(39)); // the reference user holds right 39
        QVERIFY(!p.session.hasRight(40));
        core::Fveriler& v = p.session.fveriler;
        for (Dataset* ds : v.reloadedAtLogin())
            QVERIFY2(ds->isOpen(), qPrintable(ds->objectName()));
        // tilce is one dataset that is not opened at login, unlike every dataset in
        // reloadedAtLogin().
        QVERIFY(!v.tilce.isOpen());
        // The order of reloadedAtLogin() is fixed: it starts with tfirma and ends with planservis.
        QCOMPARE(v.reloadedAtLogin().first(), &v.tfirma);
        QCOMPARE(v.reloadedAtLogin().last(), &v.planservis);
        // fetchAll is called before each rowCount, so the counts compared below cover every row
        // rather than only those already fetched.
        v.tservis.fetchAll();
        const int clinics = v.tservis.rowCount();

        // Another workstation adds a clinic; the next login shows it.
        {
            // A second connection stands for another workstation; its insert is committed before
            // the program logs in again.
            db::Database other;
            other.connect(TestDatabase::paramsFor(name));
            db::Transaction t(other);
            // Clinic 990 is added; with the count before it, say N, both tservis and planservis
            // must show N + 1 rows after the next login.
            Query::execute(t, "insert into TSERVIS (SERVISNO, SERVISADI) values (990, 'YENİ KLİNİK')");
            t.commit();
            other.disconnect();
        }
        // Ends the session as the menu item would; the following login then reloads the lookups.
        p.fgiris->yenidenBaglanti();
        QCOMPARE(p.login("ayse", "Şifre1"), LoginResult::LoggedIn);
        QVERIFY(!p.session.hasRight(39)); // rights follow the user
        v.tservis.fetchAll();
        QCOMPARE(v.tservis.rowCount(), clinics + 1);
        v.planservis.fetchAll();
        // planservis grows by the same one row, so it is filled from the same clinics.
        QCOMPARE(v.planservis.rowCount(), clinics + 1);
    }

    // ---------------------------------------------------------------- keys and settings

    void escAsksBeforeQuitting_data()
    {
        // Every combination of window state and answer: on the login panel or logged in, then
        // Cancel or OK to the quit question.
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("ok");
        QTest::newRow("login panel, cancel") << false << false;
        QTest::newRow("login panel, ok") << false << true;
        QTest::newRow("logged in, cancel") << true << false;
        QTest::newRow("logged in, ok") << true << true;
    }
    // Escape always asks before quitting; only OK closes the window, and closing also closes the
    // connection.
    void escAsksBeforeQuitting()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, ok);
        Program p(freshDatabase());
        p.show();
        if (loggedIn)
            QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // The answer is queued before the key is pressed, because the question is asked while
        // keyClick is still running.
        p.msg.answerNext(ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
        QWidget* focused = QApplication::focusWidget();
        // Under the offscreen platform nothing may have focus, so the window itself receives the
        // key in that case.
        QTest::keyClick(focused ? focused : p.fgiris.get(), Qt::Key_Escape);
        QCOMPARE(p.msg.texts(), QStringList{"Çıkmak istiyormusunuz!"});
        QCOMPARE(p.msg.last().caption, QString("Onay"));
        QCOMPARE(p.msg.last().buttons, ui::MessageButtons::OkCancel);
        // The window is hidden only after OK; after Cancel it stays visible.
        QCOMPARE(p.fgiris->isVisible(), !ok);
        if (ok)
            QVERIFY(!p.session.dbase.isConnected()); // closing disconnects
        else
            QCOMPARE(p.session.dbase.isConnected(), loggedIn);
    }

    // baglanti.ini beside the program supplies the server field when the window is first shown,
    // and F2 or the ellipsis button saves the field back after a question.
    void serverFieldIsReadAndSavedBesideTheProgram()
    {
        QTemporaryDir dir;
        {
            // The QSettings object is scoped so the file is written before the window reads it.
            QSettings ini(dir.filePath("baglanti.ini"), QSettings::IniFormat);
            ini.setValue("ayar/baglanti", "sunucu:/veri/klinik.fdb");
        }
        ui::ScriptedMessageService msg;
        core::Session session(msg);
        ui::ScreenRegistry screens;
        core::Fgiris w(session, screens, dir.path());
        w.show();
        // Read only when the window is shown, so the text is compared after show().
        QCOMPARE(w.srvedit()->text(), QString("sunucu:/veri/klinik.fdb")); // read at first showing

        // F2 asks; Cancel writes nothing.
        retype(w.srvedit(), "/yeni/yol.fdb");
        // Cancel is queued for the F2 question that follows.
        msg.answerNext(MessageAnswer::Cancel);
        QTest::keyClick(w.srvedit(), Qt::Key_F2);
        QCOMPARE(msg.texts(), QStringList{"Server kaydedilsin mi?"});
        QCOMPARE(msg.last().caption, QString("Uyarı"));
        // After Cancel the file still holds the old value.
        QCOMPARE(core::ConnectionIni(dir.path()).read(), QString("sunucu:/veri/klinik.fdb"));
        // F2 with OK writes at once.
        QTest::keyClick(w.kullaniciEdit(), Qt::Key_F2);
        // Read back with QSettings rather than ConnectionIni, so the file is readable by a plain
        // INI reader as well.
        QCOMPARE(QSettings(dir.filePath("baglanti.ini"), QSettings::IniFormat).value("ayar/baglanti").toString(),
                 QString("/yeni/yol.fdb"));
        // The ellipsis button does the same; an empty field is saved as empty.
        w.srvedit()->clear();
        // The ellipsis button asks the same question and saves an empty field as an empty value.
        w.srvButton->click();
        // Three questions in all: the cancelled F2, the F2 from the user field and the button.
        QCOMPARE(msg.shown().size(), 3);
        QCOMPARE(core::ConnectionIni(dir.path()).read(), QString());
        // Saving an empty value keeps the file instead of removing it.
        QVERIFY(QFile::exists(dir.filePath("baglanti.ini")));
    }

    // Without baglanti.ini the server field stays empty, no message is shown and the menu bar
    // stays hidden.
    void missingIniLeavesServerEmpty()
    {
        QTemporaryDir dir;
        ui::ScriptedMessageService msg;
        core::Session session(msg);
        ui::ScreenRegistry screens;
        core::Fgiris w(session, screens, dir.path());
        w.show();
        QVERIFY(w.srvedit()->text().isEmpty());
        QVERIFY(msg.isEmpty());
        QVERIFY(!w.menuBar()->isVisible());
    }

    // Return in the user field only moves focus to the password field; Return there performs the
    // login.
    void enterMovesToPasswordThenLogsIn()
    {
        Program p(freshDatabase());
        p.show();
        core::Fgiris& w = *p.fgiris;
        w.srvedit()->setText(p.server);
        w.kullaniciEdit()->setFocus();
        typeInto(w.kullaniciEdit(), "admin");
        QTest::keyClick(w.kullaniciEdit(), Qt::Key_Return);
        QVERIFY(w.sifreEdit()->hasFocus());
        // No connection yet, so Return in the user field does not start a login attempt.
        QVERIFY(!p.session.dbase.isConnected()); // no login attempt yet
        typeInto(w.sifreEdit(), "admin");
        // The password field echoes one '#' per character: five typed characters give "#####".
        QCOMPARE(w.sifreEdit()->displayText(), QString("#####"));
        QTest::keyClick(w.sifreEdit(), Qt::Key_Return);
        QVERIFY(p.session.isLoggedIn());
        QVERIFY(w.menuBar()->isVisible());
    }

    // ---------------------------------------------------------------- menu

    void menuHasEveryItemInOrder()
    {
        // The menu is built with the window, before any login or show, and lists items whose
        // screens are not registered as disabled.
        Program p(freshDatabase());
        QStringList shown;
        for (QAction* top : p.fgiris->menuBar()->actions()) {
            shown << "[" + top->text() + "]";
            for (QAction* a : top->menu()->actions())
                shown << (a->isSeparator() ? QString("---") : a->text() + (a->isEnabled() ? "" : " (kapalı)"));
        }
        // Only Yeniden Bağlantı and the three administration items are enabled; their screens are
        // the ones registerCoreScreens provides.
        const QStringList expected{"[&Sistem]",
                                   "Yeniden Bağlantı",
                                   "[Hasta Kabul]",
                                   "Hasta Kabul/Kayıt (kapalı)",
                                   "Hasta Gelişleri (kapalı)",
                                   "Hasta Listeleri (kapalı)",
                                   "---",
                                   "Online Protokol Nolar (kapalı)",
                                   "---",
                                   "Hizmet Raporları (kapalı)",
                                   "Hasta / Hizmet Raporları (kapalı)",
                                   "[Randevu]",
                                   "Randevu İşlemleri (kapalı)",
                                   "Haftalık Randevu Takibi (kapalı)",
                                   "[Tanımlamalar]",
                                   "Firma Tanımı",
                                   "Firma Logosu",
                                   "---",
                                   "Kullanıcı Tanımı",
                                   "---",
                                   "Hizmet Tanımları (kapalı)",
                                   "---",
                                   "Icd Kod Listesi (kapalı)",
                                   "---",
                                   "Hizmet Tür Grup (kapalı)",
                                   "Hizmet Türleri (kapalı)",
                                   "---",
                                   "Servis/Poliklinik (kapalı)",
                                   "Doktor (kapalı)",
                                   "---",
                                   "Randevu Durum (kapalı)",
                                   "---",
                                   "İl / İlçe (kapalı)"};
        QCOMPARE(shown, expected);

        // A screen registered later is enabled when its menu opens.
        p.screens.add("fhizmet", [](QWidget* parent) { return new QDialog(parent); });
        QAction* hizmet = p.fgiris->menuAction("Hizmet Tanımları");
        QVERIFY(!hizmet->isEnabled());
        // The menu's aboutToShow is emitted by hand, as opening the menu would, and the item
        // becomes enabled.
        emit qobject_cast<QMenu*>(hizmet->parent())->aboutToShow();
        QVERIFY(hizmet->isEnabled());
    }

    // Each trigger opens the screen modally; the zero-delay timer runs inside that modal loop,
    // checks the screen and closes it with Escape so trigger returns.
    void menuOpensTheSameScreenEachTime()
    {
        Program p(freshDatabase());
        p.show();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        QDialog* first = nullptr;
        for (int i = 0; i < 2; ++i) {
            // Queued before trigger, so it runs only once the modal loop of the screen has
            // started.
            QTimer::singleShot(0, [&] {
                QDialog* d = p.screens.screen("ffirma");
                QVERIFY(d && d->isVisible() && d->isModal());
                QCOMPARE(d->windowTitle(), QString("İşletme Tanımı"));
                // The first run records the dialog; the second run must see the same object, so
                // the screen is created once and reused.
                if (!first)
                    first = d;
                QCOMPARE(d, first);
                // Escape closes the modal screen; without it trigger would never return and the
                // loop would hang.
                QTest::keyClick(d, Qt::Key_Escape);
            });
            p.fgiris->menuAction("Firma Tanımı")->trigger();
        }
        // After both rounds the screen exists but is hidden.
        QVERIFY(first && !first->isVisible());
    }

    // The picture is chosen through a replaceable chooser, so no file dialog appears; an empty
    // path stands for a cancelled dialog.
    void firmaLogosuStoresThePicture()
    {
        Program p(freshDatabase());
        p.show();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        QVERIFY(!p.fgiris->hasPicture());
        // Cancelling the dialog changes nothing.
        p.fgiris->setPictureChooser([] { return QString(); });
        p.fgiris->menuAction("Firma Logosu")->trigger();
        QVERIFY(Query::scalar(p.ses(), "select resim from firma").isNull());

        QTemporaryDir dir;
        QString file = dir.filePath("logo.jpg");
        // A 40 by 20 image saved as JPG; the column must then hold the file's exact bytes, so the
        // picture is stored as read, not re-encoded.
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        QVERIFY(img.save(file, "JPG"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        p.fgiris->setPictureChooser([file] { return file; });
        p.fgiris->menuAction("Firma Logosu")->trigger();
        QVERIFY(p.msg.isEmpty());
        // Compared byte for byte with the file read above.
        QCOMPARE(Query::scalar(p.ses(), "select resim from firma where firmano = 1").toByteArray(), bytes);
        QVERIFY(p.fgiris->hasPicture());
        // Still there after logging in again.
        p.fgiris->yenidenBaglanti();
        QVERIFY(!p.fgiris->hasPicture());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        QVERIFY(p.fgiris->hasPicture());
    }

    // ---------------------------------------------------------------- users screen

    void firstUserInEmptyTableGetsNumberOne()
    {
        // With TKULLANICI emptied, the users screen starts with no rows and numbers the first new
        // user 1; the next one gets the highest number plus one.
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // commitRetaining follows so the screen's own queries see the empty table.
        Query::execute(p.ses(), "delete from TKULLANICI");
        p.ses().commitRetaining();
        auto* s = p.screens.screenAs<core::Fkullanicitanim>("fkullanicitanim");
        QVERIFY(s);
        s->show();
        QCOMPARE(s->windowTitle(), QString("Kullanıcı Tanımları"));
        QCOMPARE(s->logic().tkullanici.rowCount(), 0);
        s->yeni->click();
        QVERIFY(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI)->isEnabled());
        // A new row starts with AKTIF checked; the save below stores it as '1'.
        QVERIFY(s->editorAs<ui::DbCheckBox>(fields::TKULLANICI::AKTIF)->isChecked()); // a new user starts active
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Mehmet Öztürk");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI), "mehmet");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULSIFRE), "gizli");
        typeInto(s->yenidenSifre, "gizli");
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Kullanıcı oluşturuldu"});
        QCOMPARE(p.msg.last().caption, QString("Onay"));
        // In an empty table the first number is 1.
        QCOMPARE(Query::scalar(p.ses(), "select kulno from tkullanici where kuladi = 'mehmet'").toInt(), 1);
        QCOMPARE(Query::scalar(p.ses(), "select aktif from tkullanici where kulno = 1").toString(), QString("1"));
        // Once saved, the login name can no longer be edited.
        QVERIFY(!s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI)->isEnabled());
        QCOMPARE(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULNO)->text(), QString("1"));
        // The next one is numbered after the highest.
        s->yeni->click();
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Zeynep Kaya");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI), "zeynep");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULSIFRE), "z");
        typeInto(s->yenidenSifre, "z");
        // One click clears the box that a new row starts with, so this user is saved inactive.
        s->editorAs<ui::DbCheckBox>(fields::TKULLANICI::AKTIF)->click(); // created inactive
        s->kaydet->click();
        QCOMPARE(Query::scalar(p.ses(), "select kulno from tkullanici where kuladi = 'zeynep'").toInt(), 2);
        s->hide();

        // The new users log in, the inactive one is refused.
        p.fgiris->yenidenBaglanti();
        QCOMPARE(p.login("mehmet", "gizli"), LoginResult::LoggedIn);
        p.fgiris->yenidenBaglanti();
        p.msg.clear();
        QCOMPARE(p.login("zeynep", "z"), LoginResult::Failed);
        QCOMPARE(p.msg.texts(), QStringList{kInactive});
    }

    // Each row breaks one rule of the save: passwords differing only in case, no login name, and
    // no password at all; the last two share one message.
    void usersScreenRefusesAndKeepsTheRow_data()
    {
        QTest::addColumn<QString>("kuladi");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<QString>("yeniden");
        QTest::addColumn<QString>("message");
        QTest::newRow("passwords differ") << "ali"
                                          << "Abc"
                                          << "abc"
                                          << "Şifrenizi kontrol ediniz, Eşlenemiyor!";
        QTest::newRow("no user name") << ""
                                      << "abc"
                                      << "abc"
                                      << "Kullanıcı adı ve servis boş olamaz!";
        QTest::newRow("no password") << "ali"
                                     << ""
                                     << ""
                                     << "Kullanıcı adı ve servis boş olamaz!";
    }
    // A refused save leaves the row in Insert with the typed text in place and writes nothing;
    // Vazgeç then returns to Browse with the row count unchanged.
    void usersScreenRefusesAndKeepsTheRow()
    {
        QFETCH(QString, kuladi);
        QFETCH(QString, sifre);
        QFETCH(QString, yeniden);
        QFETCH(QString, message);
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        auto* s = p.screens.screenAs<core::Fkullanicitanim>("fkullanicitanim");
        s->show();
        // Counted before the attempt so the check below proves no row was written.
        const int before = Query::scalar(p.ses(), "select count(*) from tkullanici").toInt();
        s->yeni->click();
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Ali Veli");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI), kuladi);
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULSIFRE), sifre);
        typeInto(s->yenidenSifre, yeniden);
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{message});
        QCOMPARE(p.msg.last().caption, QString("Uyarı"));
        // Still in Insert, so the user can correct the entry and save again.
        QCOMPARE(s->logic().tkullanici.state(), Dataset::Insert); // still being entered
        QCOMPARE(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY)->text(), QString("Ali Veli"));
        QCOMPARE(Query::scalar(p.ses(), "select count(*) from tkullanici").toInt(), before);
        // Vazgeç drops the unsaved row; the dataset is back in Browse with the same row count as
        // before.
        s->vazgec->click();
        QCOMPARE(s->logic().tkullanici.state(), Dataset::Browse);
        QCOMPARE(s->logic().tkullanici.rowCount(), before);
        s->hide();
    }

    // Two clinics with one doctor each are added, and user 2 is placed in the first;
    // commitRetaining makes them visible to the screen.
    void usersScreenEditsAndDeletes()
    {
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        Query::execute(p.ses(), "insert into TSERVIS (SERVISNO, SERVISADI) values (801, 'GÖZ')");
        Query::execute(p.ses(), "insert into TSERVIS (SERVISNO, SERVISADI) values (802, 'KBB')");
        Query::execute(p.ses(), "insert into TDOKTOR (DOKTORNO, DOKTORADI, SERVISNO) values (901, 'Dr. Göz', 801)");
        Query::execute(p.ses(), "insert into TDOKTOR (DOKTORNO, DOKTORADI, SERVISNO) values (902, 'Dr. Kulak', 802)");
        Query::execute(p.ses(), "update TKULLANICI set SERVISNO = 801, DOKTORNO = 901 where KULNO = 2");
        p.ses().commitRetaining();
        auto* s = p.screens.screenAs<core::Fkullanicitanim>("fkullanicitanim");
        s->show();
        Dataset& users = s->logic().tkullanici;
        // Ordered by full name: Ayşe Yılmaz, Boş Aktif, Pasif Kullanıcı, Sistem Yöneticisi.
        QCOMPARE(users.value("KULADI").toString(), QString("ayse"));
        // The stored password is never shown, not even as "#".
        QVERIFY(s->yenidenSifre->text().isEmpty());
        QVERIFY(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULSIFRE)->text().isEmpty());
        QVERIFY(!s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI)->isEnabled());
        QCOMPARE(s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::SERVISNO)->currentText(), QString("GÖZ"));
        // The doctor list holds only the doctors of the current user's clinic: one here, since
        // each clinic has one doctor.
        QCOMPARE(s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::DOKTORNO)->count(),
                 1); // the doctors of that clinic
        QCOMPARE(s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::DOKTORNO)->currentText(), QString("Dr. Göz"));
        // The grid's third column is empty for the first row.
        QVERIFY(s->grid->model()->data(s->grid->model()->index(0, 2), Qt::DisplayRole).toString().isEmpty());

        // Editing: change the full name and the clinic, then save.
        retype(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Ayşe Yılmaz Kaya");
        QCOMPARE(users.state(), Dataset::Edit);
        s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::SERVISNO)
            ->setCurrentIndex(s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::SERVISNO)->findText("KBB"));
        s->logic().servisLeft();
        // The list now holds only the second clinic's doctor.
        QCOMPARE(s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::DOKTORNO)->count(), 1);
        QCOMPARE(s->editorAs<ui::DbLookupCombo>(fields::TKULLANICI::DOKTORNO)->itemText(0), QString("Dr. Kulak"));
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Kayıt yapıldı"});
        QCOMPARE(Query::scalar(p.ses(), "select kuladsoy from tkullanici where kulno = 2").toString(),
                 QString("Ayşe Yılmaz Kaya"));
        QCOMPARE(Query::scalar(p.ses(), "select servisno from tkullanici where kulno = 2").toInt(), 802);

        // Kaydet with nothing changed.
        p.msg.clear();
        // A second Kaydet with nothing changed gets the empty-field warning instead of the success
        // text.
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Kullanıcı adı ve servis boş olamaz!"});

        // Delete asks with the user name; Cancel keeps the user.
        p.msg.clear();
        // Back to the first row, user 2, whose login name appears in the delete question.
        users.first();
        p.msg.answerNext(MessageAnswer::Cancel);
        // The first click is cancelled by the queued answer; the second click gets the default
        // answer and deletes.
        s->sil->click();
        QCOMPARE(p.msg.texts(), QStringList{"ayse kullanıcıyı silmek istediğinizden eminmisiniz?"});
        QCOMPARE(p.msg.last().caption, QString("Uyarı"));
        QCOMPARE(Query::scalar(p.ses(), "select count(*) from tkullanici where kulno = 2").toInt(), 1);
        s->sil->click();
        QCOMPARE(Query::scalar(p.ses(), "select count(*) from tkullanici where kulno = 2").toInt(), 0);
        // After the delete the following row by full name becomes current.
        QCOMPARE(users.value("KULADI").toString(), QString("bos")); // the next row is current
        QVERIFY(s->yenidenSifre->text().isEmpty());

        // Showing the screen again reloads it.
        s->hide();
        Query::execute(p.ses(),
                       "insert into TKULLANICI (KULNO, KULADSOY, KULADI, KULSIFRE) values (50, 'Ahmet', 'ahmet', 'a')");
        p.ses().commitRetaining();
        s->show();
        QCOMPARE(users.value("KULADI").toString(), QString("ahmet"));
        s->hide();
    }

    // ---------------------------------------------------------------- passwords

    void passwordHashRoundTrip()
    {
        // 1000 iterations keeps the test fast; the default cost is checked separately at the end.
        const QString h = core::hashPassword("Şifre 1", 1000);
        QVERIFY(core::isPasswordHash(h));
        // A stored hash has four '$'-separated parts; the broken-hash rows replace part 1 with an
        // iteration count, part 2 with a salt and part 3 with the hash.
        QCOMPARE(h.split('$').size(), 4);
        QVERIFY(!h.contains("Şifre"));
        QVERIFY(core::verifyPassword("Şifre 1", h));
        QVERIFY(!core::verifyPassword("şifre 1", h));
        // A trailing blank makes a different password; nothing is trimmed before comparing.
        QVERIFY(!core::verifyPassword("Şifre 1 ", h));
        QVERIFY(!core::verifyPassword("", h));
        // A fresh salt each time: equal passwords do not give equal hashes.
        QVERIFY(core::hashPassword("Şifre 1", 1000) != h);
        // The default cost is the one stored.
        QVERIFY(core::hashPassword("x").startsWith(QString("pbkdf2-sha256$%1$").arg(core::kPasswordIterations)));
    }

    void brokenStoredPasswordsNeverMatch_data()
    {
        QTest::addColumn<QString>("stored");
        // The parts of one real hash; each row breaks exactly one part so every check of
        // verifyPassword is reached on its own.
        const QStringList parts = core::hashPassword("a", 1000).split('$');
        // Copies the parts, replaces part i and joins them again, keeping the other parts valid.
        auto with = [&](int i, const QString& v) {
            QStringList p = parts;
            p[i] = v;
            return p.join('$');
        };
        QTest::newRow("empty") << QString();
        QTest::newRow("prefix only") << QString("pbkdf2-sha256$");
        // The first three parts only: the hash part is missing.
        QTest::newRow("part missing") << QStringList(parts.mid(0, 3)).join('$');
        QTest::newRow("extra part") << parts.join('$') + "$x";
        QTest::newRow("iterations zero") << with(1, "0");
        QTest::newRow("iterations not a number") << with(1, "abc");
        // Refused rather than computed for minutes.
        QTest::newRow("iterations huge") << with(1, "2000000000");
        QTest::newRow("salt not base64") << with(2, "!!!!");
        // The hash part cut to its first eight characters.
        QTest::newRow("hash cut short") << with(3, parts[3].left(8));
        QTest::newRow("hash changed") << with(3, QString(parts[3]).replace(0, 4, "AAAA"));
    }
    // Each broken value must match neither the right password nor an empty one.
    void brokenStoredPasswordsNeverMatch()
    {
        QFETCH(QString, stored);
        QVERIFY(!core::verifyPassword("a", stored));
        QVERIFY(!core::verifyPassword("", stored));
    }

    // The first successful login replaces the plain stored password with a hash; a wrong password
    // changes nothing, and a stored hash is not hashed again.
    void plainPasswordIsHashedAtFirstLogin()
    {
        Program p(freshDatabase());
        // Reads KULSIFRE of one user with a bound parameter, so the stored value itself is
        // compared.
        auto stored = [&](int kulno) {
            return Query::scalar(p.ses(), "select kulsifre from tkullanici where kulno = :n", {{"n", kulno}})
                .toString();
        };
        // A wrong password changes nothing.
        QCOMPARE(p.login("admin", "adminx"), LoginResult::Failed);
        p.fgiris->yenidenBaglanti();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        const QString hash = stored(1);
        // The reference user's plain password has become a hash that still verifies.
        QVERIFY(core::isPasswordHash(hash));
        QVERIFY(core::verifyPassword("admin", hash));
        QCOMPARE(stored(2), QString("Şifre1")); // others keep theirs until they log in
        p.fgiris->yenidenBaglanti();
        p.msg.clear();
        QCOMPARE(p.login("admin", "yanlis"), LoginResult::Failed);
        QCOMPARE(p.msg.texts(), QStringList{kWrong});
        // The hash logs in, and is not hashed again.
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // The stored value is the same string as after the first login, so a hash is not replaced
        // at each login.
        QCOMPARE(stored(1), hash);
        // Two users of one name: the one whose password matches logs in.
        Query::execute(p.ses(),
                       "insert into TKULLANICI (KULNO, KULADSOY, KULADI, KULSIFRE, AKTIF) "
                       "values (60, 'İkinci Admin', 'admin', :h, '1')",
                       {{"h", core::hashPassword("ikinci", 1000)}});
        p.ses().commitRetaining();
        p.fgiris->yenidenBaglanti();
        // Only the second row's password matches, so the session belongs to that row.
        QCOMPARE(p.login("admin", "ikinci"), LoginResult::LoggedIn);
        QCOMPARE(p.session.kuladsoy(), QString("İkinci Admin"));
    }

    // The users screen writes only hashes, never returns the hash to the fields, keeps the old
    // hash when the password fields are left empty, and replaces it only when both fields match.
    void usersScreenStoresOnlyHashes()
    {
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        auto stored = [&](const QString& kuladi) {
            return Query::scalar(p.ses(), "select kulsifre from tkullanici where kuladi = :k", {{"k", kuladi}})
                .toString();
        };
        auto* s = p.screens.screenAs<core::Fkullanicitanim>("fkullanicitanim");
        s->show();
        auto* sifre = s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULSIFRE);
        s->yeni->click();
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Can Demir");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI), "can");
        typeInto(sifre, "Gizli Söz 1");
        typeInto(s->yenidenSifre, "Gizli Söz 1");
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Kullanıcı oluşturuldu"});
        // Read right after creation so later steps can prove the value unchanged.
        const QString first = stored("can");
        QVERIFY(core::isPasswordHash(first));
        QVERIFY(core::verifyPassword("Gizli Söz 1", first));
        QVERIFY(sifre->text().isEmpty()); // the hash does not come back to the field
        QVERIFY(s->yenidenSifre->text().isEmpty());

        // Another field changed, the password fields left empty: the password stays.
        QVERIFY(s->logic().tkullanici.locate(fields::TKULLANICI::KULADI, "can"));
        retype(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Can Demirci");
        p.msg.clear();
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Kayıt yapıldı"});
        QCOMPARE(stored("can"), first);

        // A new password typed twice replaces it; a mismatch keeps the typed text.
        typeInto(sifre, "yeni");
        // Differs from "yeni" in one letter, a dotless i, so the two fields do not match.
        typeInto(s->yenidenSifre, "yenı");
        p.msg.clear();
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Şifrenizi kontrol ediniz, Eşlenemiyor!"});
        // The refused save keeps the typed password so the user can correct the second field.
        QCOMPARE(sifre->text(), QString("yeni"));
        QCOMPARE(stored("can"), first);
        retype(s->yenidenSifre, "yeni");
        s->kaydet->click();
        QVERIFY(core::verifyPassword("yeni", stored("can")));
        s->hide();
        p.fgiris->yenidenBaglanti();
        // After the change the old password is refused and the new one accepted.
        QCOMPARE(p.login("can", "Gizli Söz 1"), LoginResult::Failed);
        QCOMPARE(p.login("can", "yeni"), LoginResult::LoggedIn);
    }

    // ---------------------------------------------------------------- administration right

    void administrationScreensNeedTheRight_data()
    {
        // The users screen and the facility screen share the administration right; each row names
        // the menu item and the registered screen.
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("screen");
        QTest::newRow("users") << "Kullanıcı Tanımı"
                               << "fkullanicitanim";
        QTest::newRow("facility") << "Firma Tanımı"
                                  << "ffirma";
    }
    // Without the right the menu shows kAdministrationRefused and the screen stays closed; with it
    // the screen opens and no message is shown.
    void administrationScreensNeedTheRight()
    {
        QFETCH(QString, menuText);
        QFETCH(QString, screen);
        Program p(freshDatabase());
        p.show();
        // ayse holds no rights: refused, the screen stays closed.
        QCOMPARE(p.login("ayse", "Şifre1"), LoginResult::LoggedIn);
        // The timer runs inside the screen's modal loop only if the screen opens; it then records
        // the opening and closes the screen so trigger returns.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QDialog* d = p.screens.screen(screen); d && d->isVisible()) {
                opened = true;
                d->reject();
            }
        });
        p.fgiris->menuAction(menuText)->trigger();
        QVERIFY(!opened);
        QCOMPARE(p.msg.texts(), QStringList{core::kAdministrationRefused});
        QCOMPARE(p.msg.last().caption, QString("Uyarı"));
        // A screen reached some other way still writes nothing for her.
        if (auto* users = p.screens.screenAs<core::Fkullanicitanim>(screen)) {
            users->show();
            users->logic().tkullanici.first();
            retype(users->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Ele Geçirildi");
            p.msg.clear();
            // Reached directly, the screen's save still checks the right and writes nothing.
            users->kaydet->click();
            QCOMPARE(p.msg.texts(), QStringList{core::kAdministrationRefused});
            QCOMPARE(Query::scalar(p.ses(), "select count(*) from tkullanici where kuladsoy = 'Ele Geçirildi'").toInt(),
                     0);
            users->hide();
        }

        // admin holds it: the screen opens.
        p.fgiris->yenidenBaglanti();
        p.msg.clear();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        QTimer::singleShot(0, [&] {
            if (QDialog* d = p.screens.screen(screen); d && d->isVisible()) {
                opened = true;
                d->reject();
            }
        });
        p.fgiris->menuAction(menuText)->trigger();
        QVERIFY(opened);
        QVERIFY(p.msg.isEmpty());
    }

    // Without the right the picture chooser is never called; the logic's storePicture also returns
    // false when called directly, and the column stays NULL.
    void facilityLogoNeedsTheRight()
    {
        Program p(freshDatabase());
        p.show();
        QTemporaryDir dir;
        QString file = dir.filePath("logo.png");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(file, "PNG"));
        // Counts calls to the chooser, so the check shows the refusal comes before a file is asked
        // for.
        int asked = 0;
        p.fgiris->setPictureChooser([&] {
            ++asked;
            return file;
        });
        const auto stored = [&] { return Query::scalar(p.ses(), "select resim from firma where firmano = 1"); };

        // ayse holds no rights: refused before a file is asked for, nothing stored,
        // and the logic refuses too when reached some other way.
        QCOMPARE(p.login("ayse", "Şifre1"), LoginResult::LoggedIn);
        p.fgiris->menuAction("Firma Logosu")->trigger();
        QCOMPARE(asked, 0);
        QCOMPARE(p.msg.texts(), QStringList{core::kAdministrationRefused});
        QCOMPARE(p.msg.last().caption, QString("Uyarı"));
        // Called directly, bypassing the menu; the refusal lives in the logic as well.
        QVERIFY(!p.fgiris->logic().storePicture(QByteArray("not stored")));
        QVERIFY(stored().isNull());

        // admin holds it: the file is asked for and stored.
        p.fgiris->yenidenBaglanti();
        p.msg.clear();
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        p.fgiris->menuAction("Firma Logosu")->trigger();
        // Called exactly once for the user who holds the right.
        QCOMPARE(asked, 1);
        QVERIFY(p.msg.isEmpty());
        QVERIFY(!stored().isNull());
    }

    // Deleting a user deletes her rights too, so a new user who gets the freed number does not
    // gain them.
    void deletedUsersRightsAreNotInherited()
    {
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        // The highest-numbered user (4) is an administrator; after deleting her,
        // the next new user takes her number.
        Query::execute(p.ses(), "insert into KULLANICIHAK (KULNO, HAKNO) values (4, :h)",
                       {{"h", core::kAdministrationRight}});
        p.ses().commitRetaining();
        auto* s = p.screens.screenAs<core::Fkullanicitanim>("fkullanicitanim");
        s->show();
        QVERIFY(s->logic().tkullanici.locate(fields::TKULLANICI::KULNO, 4));
        s->sil->click();
        // Her rows in KULLANICIHAK are gone with her.
        QCOMPARE(Query::scalar(p.ses(), "select count(*) from kullanicihak where kulno = 4").toInt(), 0);
        s->yeni->click();
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADSOY), "Yeni Sekreter");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULADI), "sekreter");
        typeInto(s->editorAs<ui::DbEdit>(fields::TKULLANICI::KULSIFRE), "s");
        typeInto(s->yenidenSifre, "s");
        s->kaydet->click();
        // With users 1 to 3 left, the next number is 3 + 1 = 4, the deleted user's number.
        QCOMPARE(Query::scalar(p.ses(), "select kulno from tkullanici where kuladi = 'sekreter'").toInt(), 4);
        s->hide();
        p.fgiris->yenidenBaglanti();
        QCOMPARE(p.login("sekreter", "s"), LoginResult::LoggedIn);
        // The new user 4 logs in without the administration right.
        QVERIFY(!p.session.hasRight(core::kAdministrationRight));
    }

    // ---------------------------------------------------------------- facility screen

    void facilityInsertsIntoEmptyTableThenUpdates()
    {
        // On an empty FIRMA the screen opens in Insert; the first save creates row 1, and later
        // saves update that single row.
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        Query::execute(p.ses(), "delete from FIRMA");
        p.ses().commitRetaining();
        auto* s = p.screens.screenAs<core::Ffirma>("ffirma");
        s->show();
        // No row yet, so the screen starts a new one on showing.
        QCOMPARE(s->logic().tfirma.state(), Dataset::Insert); // no row yet: a new one
        auto* unvan = static_cast<QLineEdit*>(s->editor("UNVAN"));
        typeInto(unvan, "Özel Çamlıca Polikliniği");
        auto* sifre = static_cast<QLineEdit*>(s->editor("SAGNETSIFRE"));
        typeInto(sifre, "sn1");
        // SAGNETSIFRE echoes '#' per character: three characters give "###".
        QCOMPARE(sifre->displayText(), QString("###"));
        static_cast<QPlainTextEdit*>(s->editor("ADRES"))->setPlainText("Çamlıca Mah.\nÜsküdar");
        s->kaydet->click();
        QCOMPARE(p.msg.texts(), QStringList{"Kayıt Yapıldı"});
        QCOMPARE(Query::scalar(p.ses(), "select count(*) from firma").toInt(), 1);
        // The inserted row gets number 1.
        QCOMPARE(Query::scalar(p.ses(), "select firmano from firma").toInt(), 1);
        QCOMPARE(Query::scalar(p.ses(), "select unvan from firma").toString(), QString("Özel Çamlıca Polikliniği"));
        QCOMPARE(Query::scalar(p.ses(), "select sagnetsifre from firma").toString(), QString("sn1"));
        QCOMPARE(Query::scalar(p.ses(), "select adres from firma").toString(), QString("Çamlıca Mah.\nÜsküdar"));

        // Kaydet right after Vazgeç does nothing.
        p.msg.clear();
        // Vazgeç leaves nothing to save, so the following Kaydet shows no message.
        s->vazgec->click();
        s->kaydet->click();
        QVERIFY(p.msg.isEmpty());

        // Typing puts it back into edit; the next save updates the one row.
        retype(static_cast<QLineEdit*>(s->editor("VERGINO")), "1234567890");
        QCOMPARE(s->logic().tfirma.state(), Dataset::Edit);
        s->kaydet->click();
        QCOMPARE(Query::scalar(p.ses(), "select count(*) from firma").toInt(), 1);
        QCOMPARE(Query::scalar(p.ses(), "select vergino from firma where firmano = 1").toString(),
                 QString("1234567890"));

        // Unsaved changes are dropped: closing and opening shows the stored row, in edit mode.
        retype(unvan, "KAYDEDİLMEDİ");
        // Escape closes the screen without saving the typed title.
        QTest::keyClick(unvan, Qt::Key_Escape);
        QVERIFY(!s->isVisible());
        s->show();
        // Shown again, the screen holds the stored row and is in Edit, as it is whenever a row
        // exists.
        QCOMPARE(s->logic().tfirma.state(), Dataset::Edit);
        QCOMPARE(unvan->text(), QString("Özel Çamlıca Polikliniği"));
        s->hide();
        // The database still holds the saved title.
        QCOMPARE(Query::scalar(p.ses(), "select unvan from firma").toString(), QString("Özel Çamlıca Polikliniği"));
    }

    // Return moves focus from field to field in a fixed order, also out of the multi-line ADRES
    // field.
    void facilityScreenMovesWithEnter()
    {
        Program p(freshDatabase());
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
        auto* s = p.screens.screenAs<core::Ffirma>("ffirma");
        s->show();
        QApplication::setActiveWindow(s);
        // Focus is given only to an active window, so the test waits for activation, and
        // QTRY_VERIFY retries until UNVAN has focus.
        QVERIFY(QTest::qWaitForWindowActive(s));
        QTRY_VERIFY(s->editor("UNVAN")->hasFocus());
        QTest::keyClick(s->editor("UNVAN"), Qt::Key_Return);
        QVERIFY(s->editor("VERGIDAR")->hasFocus());
        QTest::keyClick(s->editor("VERGIDAR"), Qt::Key_Return);
        // Return in VERGINO moves to ADRES, skipping no field in between.
        QTest::keyClick(s->editor("VERGINO"), Qt::Key_Return);
        QVERIFY(s->editor("ADRES")->hasFocus());
        // Return in ADRES moves to TEL1 rather than starting a new line.
        QTest::keyClick(s->editor("ADRES"), Qt::Key_Return);
        QVERIFY(s->editor("TEL1")->hasFocus());
        s->hide();
    }
    // baglanti.ini is an ordinary INI file: backslashes, line endings and
    // anything else in it stay as they stand.
    void connectionIniIsReadAsPlainText_data()
    {
        // Raw file bytes and the server text ConnectionIni must read from them.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows path, CRLF") << QByteArray("[ayar]\r\nbaglanti=192.168.1.5:C:\\DATA\\ORVELTA.FDB\r\n")
                                            << QStringLiteral("192.168.1.5:C:\\DATA\\ORVELTA.FDB");
        QTest::newRow("windows path, LF, no final line end")
            << QByteArray("[ayar]\nbaglanti=C:\\Program Files\\Orvelta\\veri.fdb")
            << QStringLiteral("C:\\Program Files\\Orvelta\\veri.fdb");
        // Section and key names match whatever their case, blanks around the key and value are
        // dropped, and the same key in another section or a comment line is ignored.
        QTest::newRow("blanks, case, comments, other sections") << QByteArray(
            "; ayarlar\r\n[diger]\r\nbaglanti=yanlis\r\n\r\n[AYAR]\r\n  Baglanti = sunucu:/veri/k.fdb  \r\nx=1\r\n")
                                                                << QStringLiteral("sunucu:/veri/k.fdb");
        // The row's name gives the encoding; its expected text is the same as the next row's.
        QTest::newRow("turkish letters in code page 1254") << QByteArray("[ayar]\r\nbaglanti=/srv/\xfe"
                                                                         "ube/klinik.fdb\r\n")
                                                           << QStringLiteral("/srv/şube/klinik.fdb");
        // The same path written with a byte order mark; the mark must not become part of the
        // section name.
        QTest::newRow("turkish letters in UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[ayar]\r\nbaglanti=/srv/\xC5\x9F"
                                                                         "ube/klinik.fdb\r\n")
                                                           << QStringLiteral("/srv/şube/klinik.fdb");
        // The key outside the ayar section gives an empty result.
        QTest::newRow("key only in another section") << QByteArray("[baska]\r\nbaglanti=x\r\n") << QString();
        // An empty file also reads as empty.
        QTest::newRow("empty file") << QByteArray() << QString();
    }
    // The bytes are written as they are, with no QSettings in between, so ConnectionIni alone
    // parses them.
    void connectionIniIsReadAsPlainText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QFile f(dir.filePath("baglanti.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QCOMPARE(core::ConnectionIni(dir.path()).read(), expected);
    }

    // Writing replaces only the baglanti value: the comment line, CRLF line ends, the backslash
    // line and the other section remain byte for byte.
    void connectionIniWriteKeepsTheFileAsItStands()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("baglanti.ini");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("; elle yazildi\r\n[ayar]\r\nbaglanti=eski.fdb\r\nnot=C:\\yedek\\\r\n\r\n[baska]\r\na=1\r\n");
        }
        const core::ConnectionIni ini(dir.path());
        QVERIFY(ini.write(QStringLiteral("192.168.1.5:C:\\DATA\\ORVELTA.FDB")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("; elle yazildi\r\n[ayar]\r\nbaglanti=192.168.1.5:C:\\DATA\\ORVELTA.FDB\r\n"
                                         "not=C:\\yedek\\\r\n\r\n[baska]\r\na=1\r\n"));
        QCOMPARE(ini.read(), QStringLiteral("192.168.1.5:C:\\DATA\\ORVELTA.FDB"));

        // A new file is a plain INI file too; a section without the key gets it.
        QTemporaryDir other;
        // With no file yet, write creates one with a single ayar section and CRLF line ends.
        QVERIFY(core::ConnectionIni(other.path()).write("D:\\veri.fdb"));
        QFile g(other.filePath("baglanti.ini"));
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), QByteArray("[ayar]\r\nbaglanti=D:\\veri.fdb\r\n"));
        // withValue adds a missing key at the end of its section, before the blank line: "x=1" is
        // followed by "baglanti=y" and the empty line stays ahead of "[b]".
        QCOMPARE(core::plainini::withValue("[ayar]\nx=1\n\n[b]\n", "ayar", "baglanti", "y"),
                 QByteArray("[ayar]\nx=1\nbaglanti=y\n\n[b]\n"));
    }

    // F2 writes a Windows path as it stands, and the next start reads it back.
    void serverWithWindowsPathSurvivesF2AndRestart()
    {
        // Backslashes in the server field are written and read back unchanged across a restart of
        // the window.
        QTemporaryDir dir;
        const QString windowsPath = QStringLiteral("192.168.1.5:C:\\DATA\\ORVELTA.FDB");
        {
            ui::ScriptedMessageService msg;
            core::Session session(msg);
            ui::ScreenRegistry screens;
            core::Fgiris w(session, screens, dir.path());
            w.show();
            w.srvedit()->setText(windowsPath);
            // No answer is queued; the default answer saves, as in
            // serverFieldIsReadAndSavedBesideTheProgram.
            QTest::keyClick(w.srvedit(), Qt::Key_F2);
        }
        QFile f(dir.filePath("baglanti.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The value is written unescaped and followed by CRLF.
        QVERIFY(f.readAll().contains("baglanti=192.168.1.5:C:\\DATA\\ORVELTA.FDB\r\n"));
        ui::ScriptedMessageService msg;
        core::Session session(msg);
        ui::ScreenRegistry screens;
        core::Fgiris w(session, screens, dir.path());
        w.show();
        QCOMPARE(w.srvedit()->text(), windowsPath);
    }

    // --------------------------------------------------- the program's account

    // The password file is written owner-only, read back as written, and a
    // broken, oversized or shared one is refused with a message naming it.
    void accountFileIsOwnerOnlyAndChecked()
    {
        // The account file is refused when missing, unreadable as a password, or open to others,
        // and every refusal message names the file's path.
        QTemporaryDir dir;
        const core::AccountFile file(dir.path());
        // Before any write, read fails and its error contains the path.
        QVERIFY(!file.read().ok());
        QVERIFY2(file.read().error.contains(file.filePath()), qPrintable(file.read().error));
        const QString password = core::AccountFile::generatePassword();
        // A generated password is 24 characters, and two calls give different ones.
        QCOMPARE(password.size(), 24);
        QVERIFY(password != core::AccountFile::generatePassword());
        QCOMPARE(file.write(password), QString());
        // Masking out the owner and user read/write bits must leave nothing, so no group or other
        // bit is set by write.
        QCOMPARE(QFile::permissions(file.filePath())
                     & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        QCOMPARE(file.read().password, password);

        // Refused: a file others may read or write, whatever it holds.
        for (const QFile::Permissions extra :
             {QFile::Permissions(QFile::ReadOther), QFile::Permissions(QFile::ReadGroup),
              QFile::Permissions(QFile::WriteOther)}) {
            QVERIFY(QFile::setPermissions(file.filePath(), QFile::ReadOwner | QFile::WriteOwner | extra));
            const core::AccountFile::ReadResult r = file.read();
            QVERIFY(!r.ok());
            QVERIFY(r.password.isEmpty());
            QVERIFY2(r.error.contains(file.filePath()) && r.error.contains("başka kullanıcılar"), qPrintable(r.error));
        }
        // Writing again makes it owner-only again.
        QCOMPARE(file.write(password), QString());
        QVERIFY(file.read().ok());

        // Refused: contents that are not a password of ours.
        const QList<QByteArray> broken = {"[hesap]\nparola=kisa\n", "[hesap]\nparola=tırnak'lı-parola-123\n",
                                          "[hesap]\nparola=" + QByteArray(100, 'a') + "\n",
                                          "[baska]\nparola=abcdefghijklmnop\n",
                                          "[hesap]\nparola=abcdefghijklmnop\n; " + QByteArray(5000, 'x') + "\n"};
        for (const QByteArray& content : broken) {
            QFile f(file.filePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
            f.close();
            // Owner-only permissions are set for each content, so only the content can cause the
            // refusal.
            QVERIFY(QFile::setPermissions(file.filePath(), QFile::ReadOwner | QFile::WriteOwner));
            const core::AccountFile::ReadResult r = file.read();
            QVERIFY2(!r.ok() && r.error.contains("bozuk"), content.left(40).constData());
        }
        // A password with a quote is refused both by the check and by write, which returns a
        // non-empty error.
        QVERIFY(!core::AccountFile::passwordProblem("abc' or '1'='1").isEmpty());
        QVERIFY(!file.write("abc'def-ghijkl").isEmpty());
    }

    // Through the test server the program signs in as its own user with the
    // password of the file beside baglanti.ini; SYSDBA's password is nowhere
    // in its reach. A missing, shared or wrong password file is refused in
    // Turkish.
    void programSignsInOnTheServerAsItsOwnUser_data()
    {
        // The kind of password file prepared for the row: a correct one, none, one others may
        // read, or one holding a wrong password.
        QTest::addColumn<QString>("file"); // "good", "none", "shared", "wrong"
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<QString>("message");
        QTest::newRow("password file") << "good" << true << "";
        QTest::newRow("no password file") << "none" << false << "parola dosyası bulunamadı";
        QTest::newRow("others may read it") << "shared" << false << "başka kullanıcılar da okuyabiliyor";
        QTest::newRow("wrong password") << "wrong" << false << "programın parolasını kabul etmedi";
    }
    void programSignsInOnTheServerAsItsOwnUser()
    {
        // Needs the test server from the environment; without it the test fails at once with a
        // hint.
        const QString server = TestDatabase::serverName();
        QVERIFY2(!server.isEmpty(), "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        // Static, so the database is created on the first row and reused by the later rows.
        static QString database;
        if (database.isEmpty()) {
            const QString file = TestDatabase::serverDirectory() + "/hesap.fdb";
            // A file left by an earlier run is removed first, so creation starts from nothing.
            QFile::remove(file);
            database = server + ":" + file;
            dbcreate::createClinicDatabase(TestDatabase::adminParamsFor(database), false);
        }
        const QString kind = FETCHED(QString, file);
        const QString message = FETCHED(QString, message);
        // Only what the program itself would find: no administrator in the environment.
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        Program p(database);
        const core::AccountFile account(p.programDir.path());
        // The wrong row writes a fixed wrong password; the good and shared rows write the real one
        // from the environment.
        if (kind != "none")
            QCOMPARE(account.write(kind == "wrong" ? QString("Yanlis-Parola-1234")
                                                   : qEnvironmentVariable("ORVELTA_TEST_PASSWORD")),
                     QString());
        if (kind == "shared")
            QVERIFY(QFile::setPermissions(account.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        p.show();
        QCOMPARE(p.login("admin", "admin") == LoginResult::LoggedIn, FETCHED(bool, admitted));
        if (message.isEmpty()) {
            QVERIFY(p.msg.isEmpty());
            // The connection signs in as the program's own database user; the name is trimmed
            // before comparing.
            QCOMPARE(Query::scalar(p.ses(), "select current_user from rdb$database").toString().trimmed(),
                     QString::fromLatin1(db::kProgramDatabaseUser));
            return;
        }
        QCOMPARE(p.msg.shown().size(), 1);
        // The message names both the cause and the account file's path.
        QVERIFY2(p.msg.last().text.contains(message) && p.msg.last().text.contains(account.filePath()),
                 qPrintable(p.msg.last().text));
        QVERIFY(!p.session.dbase.isConnected());
        QVERIFY(p.fgiris->loginPanel->isVisible());
    }

    // A database of the current version made before the program signed in as
    // its own user grants it nothing: the login names the command, and that
    // command (an upgrade with nothing else to do) gives the rights.
    void databaseWithoutTheProgramsRightsNamesTheCommand()
    {
        // After revoking all rights from the program's database user, login fails with the command
        // that repairs it, and that upgrade, having no other step, restores the rights.
        const QString name = freshDatabase();
        {
            db::Database d;
            d.connect(TestDatabase::adminParamsFor(name));
            db::Transaction t(d);
            // Done through an administrator connection, since the program's own user cannot revoke
            // its rights.
            Query::executeRaw(t, "revoke all on all from user ORVELTA");
            t.commit();
            d.disconnect();
        }
        Program p(name);
        p.show();
        QCOMPARE(p.login("admin", "admin"), LoginResult::Failed);
        // The message holds the upgrade command with the database name filled in.
        QVERIFY2(p.msg.last().text.contains("orvelta-db upgrade " + name), qPrintable(p.msg.last().text));
        QVERIFY(!p.session.dbase.isConnected());
        {
            db::Database d;
            d.connect(TestDatabase::adminParamsFor(name));
            // No error and nothing listed as done, yet the login below is accepted, so granting
            // the rights is not counted among the steps.
            const dbcreate::UpgradeResult r = dbcreate::upgradeDatabase(d);
            QVERIFY2(r.error.isEmpty() && r.done.isEmpty(), qPrintable(r.error));
            d.disconnect();
        }
        QCOMPARE(p.login("admin", "admin"), LoginResult::LoggedIn);
    }

    // SIGTERM (a desktop logout) after login ends the program as closing its
    // window does: the open screen closes, the connection is closed, exit code 0.
    void sigtermAfterLoginEndsTheProgram()
    {
        // Runs core_endchild in its own process, waits for its ready line, sends SIGTERM and
        // checks the exit code, the printed connection state and that the database still reads.
        const QString db = freshDatabase();
        QProcess child;
        // The child program is looked for in the test executable's own directory.
        child.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath("core_endchild"));
        child.setArguments({db});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs offscreen as well, so it needs no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start();
        QVERIFY(child.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        // Reads output until the ready line appears, 30 seconds pass or the child stops running,
        // checking every half second.
        while (!out.contains("hazir") && waited.elapsed() < 30000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(500);
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains("hazir"), out.constData());
        ::kill(pid_t(child.processId()), SIGTERM);
        const bool ended = child.waitForFinished(10000);
        // A child still running after 10 seconds is killed, so no process is left behind even when
        // the test fails.
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the program did not end within 10 s of SIGTERM");
        out += child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The child prints bagli=0 at aboutToQuit when its connection is already closed.
        QVERIFY2(out.contains("bagli=0"), out.constData());
        // The database opens and reads as before.
        db::Database check;
        // A new connection reads the admin user, so the database is usable after the ended
        // session.
        check.connect(TestDatabase::paramsFor(db));
        db::Transaction t(check);
        QCOMPARE(Query::scalar(t, "select count(*) from tkullanici where kuladi = 'admin'").toInt(), 1);
    }
};

// Creates the application that the widget tests need and runs every private slot of TestCore.
QTEST_MAIN(TestCore)
#include "test_core.moc"
