// The user-interface layer: message service, data-bound editors, Enter-as-Tab,
// the dataset table model and grid, screens kept and re-shown. Editors and grids
// run against a real database.
#include "tests/support/testdatabase.h"
#include "tests/support/typing.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/numberformat.h"
#include "src/platform/ui/screen.h"
#include "src/platform/ui/screenregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QGridLayout>
#include <QClipboard>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using db::Dataset;
using db::Query;
using ui::MessageAnswer;

namespace {

// Counts calls to formShow, so a test can check that creating the screen shows nothing and that
// each activation shows it once more.
class CountingScreen : public ui::Screen {
public:
    using ui::Screen::Screen;
    int shows = 0;

protected:
    void formShow() override { ++shows; }
};

// A screen built with the kit: a form over UITEST whose "AD" field reports
// leaving it, and "TCK" leaving it after an edit, to a logic object of the
// screen; "Kaydet" saves a complete form, "Kapat" closes.
struct KitLogic {
    // Writes each event into a list owned by the test, which outlives the screen. The destructor
    // writes "logic gone", so the test can see when the logic is destroyed relative to the
    // widgets.
    explicit KitLogic(QStringList* l) : log(l) {}
    QStringList* log;
    void left() { *log << QStringLiteral("left"); }
    void edited() { *log << QStringLiteral("edited"); }
    void saved() { *log << QStringLiteral("saved"); }
    ~KitLogic() { *log << QStringLiteral("logic gone"); }
};

class KitScreen : public ui::ScreenWith<KitLogic> {
public:
    // The members are initialised in declaration order: `top` first, then the two buttons. All
    // three therefore exist before makeForm creates the editors, which lets the Tab-order test
    // show that the fields still come before the buttons.
    KitScreen(db::Dataset& ds, ui::MessageService& messages, QStringList& log)
        : ScreenWith({}, nullptr, &log), top(new QLineEdit(this)),
          kaydet(button(QStringLiteral("Kaydet"), whenComplete([this] { m_logic.saved(); }))),
          kapat(button(QStringLiteral("Kapat"), [this] { close(); }))
    {
        using ui::Editor;
        // The rows produce: a read-only SIRA that never takes focus; an AD field that upper-cases
        // input; a TCK field limited to digits, whose refusal message has %1 replaced by the
        // refused text; a date field; a check box; and an "arama" row that has a name but is bound
        // to no field.
        makeForm(&ds, messages)
            .addRows({
                {.caption = QStringLiteral("Sıra"), .field = QStringLiteral("SIRA"), .shownOnly = true},
                {.caption = QStringLiteral("Ad"), .field = QStringLiteral("AD"), .upper = true},
                {.caption = QStringLiteral("T.C."),
                 .field = QStringLiteral("TCK"),
                 .pattern = QStringLiteral("[0-9]*"),
                 .patternMessage = QStringLiteral("T.C. alanına \u201c%1\u201d yazılamaz!")},
                {.caption = QStringLiteral("Tarih"), .kind = Editor::Date, .field = QStringLiteral("TAR")},
                {.kind = Editor::Check, .field = QStringLiteral("FLAG"), .boxText = QStringLiteral("Bayrak")},
                {.caption = QStringLiteral("Arama"), .name = QStringLiteral("arama")},
            });
        // `top` and the form go in the first list and the two buttons in the second.
        layOut({top, formLayout()}, {kaydet, kapat});
        ui::onFocusOut(editor(QStringLiteral("AD")), [this] { m_logic.left(); });
        // Unlike AD's focus-out hook, this hook fires only when TCK is left after being typed
        // into.
        ui::onEditedAndLeft(editorAs<QLineEdit>(QStringLiteral("TCK")), [this] { m_logic.edited(); });
    }
    QLineEdit* const top; // made before the buttons, as a screen's grid is
    QPushButton* const kaydet;
    QPushButton* const kapat;
};

} // namespace

// Every test shares one connection, one transaction and one scripted message service. `m_ses` is
// declared after `m_db` because it is constructed from `m_db`, and it is destroyed before it for
// the same reason.
class TestUi : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_fixture;
    db::Database m_db;
    db::Transaction m_ses{m_db};
    ui::ScriptedMessageService m_msg;

    // A table of our own with one column of each editor kind.
    void createTable()
    {
        // Creating a table needs the administrator connection opened in initTestCase. The commit
        // makes UITEST usable by the statements that follow.
        Query::execute(
            m_ses,
            "create table UITEST (SIRA integer not null primary key, AD varchar(30), "
            "TEL varchar(15), TCK varchar(12), TAR date, SAAT time, FLAG varchar(1), "
            "TUTAR numeric(18,2), RENK varchar(80), NOTLAR varchar(512), SERVISNO integer, SAATYAZI varchar(5))");
        m_ses.commit();
    }
    // Replaces all rows with rows numbered 1 to `rows`. Row i gets AD "AD i", TUTAR i.25, FLAG "1"
    // when i is odd and "0" when even, and SERVISNO i % 3 + 1, so rows 1, 2 and 3 get 2, 3 and 1.
    // fill(0) leaves the table empty.
    void fill(int rows)
    {
        Query::execute(m_ses, "delete from UITEST");
        for (int i = 1; i <= rows; ++i)
            Query::execute(m_ses,
                           "insert into UITEST (SIRA, AD, TUTAR, FLAG, SERVISNO, RENK) values (:n, :a, :t, :f, :s, :r)",
                           {{"n", i},
                            {"a", QStringLiteral("AD %1").arg(i)},
                            {"t", QStringLiteral("%1.25").arg(i)},
                            {"f", i % 2 ? "1" : "0"},
                            {"s", i % 3 + 1},
                            {"r", QString::number(0x0000FF)}});
        // Commits while keeping `m_ses` open for the datasets that the test opens next.
        m_ses.commitRetaining();
    }
    // The clinics list with one clinic, number 2 "KBB", open.
    std::unique_ptr<Dataset> oneClinic()
    {
        // These changes are not committed. They are still visible because the dataset reads
        // through the same transaction, `m_ses`.
        Query::execute(m_ses, "delete from TSERVIS");
        Query::execute(m_ses, "insert into TSERVIS (SERVISNO, SERVISADI) values (2, 'KBB')");
        auto servis = std::make_unique<Dataset>(m_ses);
        servis->setSelectSql("select * from TSERVIS");
        servis->open();
        return servis;
    }
    // Returns the dataset unopened, so a caller can set options such as the fetch block before
    // calling open. SAATYAZI appears only in the update SQL, so the time-text test edits an
    // existing row.
    std::unique_ptr<Dataset> uitest()
    {
        auto ds = std::make_unique<Dataset>(m_ses);
        ds->setSelectSql("select * from UITEST order by SIRA");
        ds->setInsertSql("insert into UITEST (SIRA, AD, TEL, TCK, TAR, SAAT, FLAG, TUTAR, RENK, NOTLAR, SERVISNO) "
                         "values (:SIRA, :AD, :TEL, :TCK, :TAR, :SAAT, :FLAG, :TUTAR, :RENK, :NOTLAR, :SERVISNO)");
        ds->setUpdateSql("update UITEST set AD=:AD, TEL=:TEL, TCK=:TCK, TAR=:TAR, SAAT=:SAAT, FLAG=:FLAG, "
                         "TUTAR=:TUTAR, RENK=:RENK, NOTLAR=:NOTLAR, SERVISNO=:SERVISNO, SAATYAZI=:SAATYAZI "
                         "where SIRA=:OLD_SIRA");
        ds->setDeleteSql("delete from UITEST where SIRA=:OLD_SIRA");
        return ds;
    }

private slots:
    // The rows make the editors, bind and name them, and chain Tab through
    // them in row order; a shown-only field is never focused.
    void kitFormBuildsBindsAndOrdersRows()
    {
        // `ds->open()` positions the dataset on row 1, which is why SIRA shows "1" below.
        fill(1);
        auto ds = uitest();
        ds->open();
        QStringList log;
        auto screen = std::make_unique<KitScreen>(*ds, m_msg, log);
        screen->show();
        // Focus and key events reach the widgets only after the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QCOMPARE(screen->editor("SIRA")->objectName(), QStringLiteral("SIRA"));
        QCOMPARE(screen->editor("SIRA")->focusPolicy(), Qt::NoFocus);
        QVERIFY(qobject_cast<QLineEdit*>(screen->editor("SIRA"))->isReadOnly());
        QCOMPARE(qobject_cast<QLineEdit*>(screen->editor("SIRA"))->text(), QStringLiteral("1"));
        QCOMPARE(qobject_cast<QCheckBox*>(screen->editor("FLAG"))->text(), QStringLiteral("Bayrak"));
        QCOMPARE(screen->editor("arama")->objectName(), QStringLiteral("arama"));
        // NOTLAR has no row in the kit form, so no editor exists for it.
        QVERIFY(!screen->editor("NOTLAR"));
        // A widget row whose widget is missing leaves a blank, not a crash.
        QTest::ignoreMessage(QtWarningMsg, "ui::Form: the row \"Eksik\" has no widget");
        // The warning is declared before it is emitted. The Form over a null dataset has a Widget
        // row named "eksik", but the screen has no child with that name.
        ui::Form blank(screen.get(), nullptr, m_msg);
        blank.addRows(
            {{.caption = QStringLiteral("Eksik"), .kind = ui::Editor::Widget, .name = QStringLiteral("eksik")}});
        QVERIFY(blank.editor("eksik"));

        QWidget* ad = screen->editor("AD");
        ad->setFocus();
        QStringList order;
        // Four Tabs from AD should visit TCK, TAR, FLAG and arama. SIRA is never reached because
        // it has no focus policy.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"TCK", "TAR", "FLAG", "arama"}));

        // Typed text goes into the row, upper-cased the Turkish way.
        ad->setFocus();
        auto* adEdit = qobject_cast<QLineEdit*>(ad);
        adEdit->selectAll();
        // Turkish upper-casing maps i to İ, so the typed "sirin" is stored as "SİRİN".
        QTest::keyClicks(adEdit, "sirin");
        QCOMPARE(ds->value("AD").toString(), QStringLiteral("SİRİN"));
        // Text the pattern refuses is refused with the row's message.
        typeInto(qobject_cast<QLineEdit*>(screen->editor("TCK")), "x");
        // The refusal message may arrive through the event loop, so pending events are handled
        // before the messages are compared.
        QCoreApplication::processEvents();
        QCOMPARE(m_msg.texts(), QStringList{QStringLiteral("T.C. alanına \u201cx\u201d yazılamaz!")});
        // Drops the edit that typing started.
        ds->cancel();
    }

    // A screen is destroyed without a destructor of its own: no focus-out
    // handler runs once teardown starts, and the logic goes after the widgets.
    void kitScreenTearsDownInOrder()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        QStringList log;
        auto* screen = new KitScreen(*ds, m_msg, log);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QWidget* ad = screen->editor("AD");
        ad->setFocus();
        screen->activateWindow();
        // Focus moves asynchronously after activateWindow, so the check retries until it holds.
        QTRY_COMPARE(QApplication::focusWidget(), ad);
        QPointer<QWidget> watched = ad;
        QObject::connect(ad, &QObject::destroyed, [&log] { log << QStringLiteral("editor gone"); });
        // AD still has focus when the screen is deleted. The log must show the editor destroyed
        // before the logic and must contain no "left" entry from a focus-out during teardown.
        delete screen;
        QVERIFY(watched.isNull());
        QCOMPARE(log, (QStringList{"editor gone", "logic gone"}));
    }

    // The buttons, made before the fields, come after them in the Tab order;
    // "Kaydet" saves only a complete form; the edited-and-left logic runs only
    // after typing, and each showing of the screen starts afresh.
    void kitButtonsAndFieldLogic()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        QStringList log;
        KitScreen screen(*ds, m_msg, log);
        screen.show();
        // The window must be active before Tab presses, sent to whatever widget has focus, will
        // move the focus.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.top->setFocus();
        QList<QWidget*> order;
        // Eight Tabs from `top` cover the five focusable editors and both buttons, then wrap back
        // to `top`.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget*>{screen.editor("AD"), screen.editor("TCK"), screen.editor("TAR"),
                                         screen.editor("FLAG"), screen.editor("arama"), screen.kaydet, screen.kapat,
                                         screen.top}));

        auto* tck = screen.editorAs<QLineEdit>("TCK");
        tck->setFocus();
        screen.editor("AD")->setFocus(); // left without typing
        QVERIFY(!log.contains("edited"));
        tck->setFocus();
        // Typing marks TCK as edited, so leaving it now should log exactly one "edited".
        QTest::keyClicks(tck, "12");
        screen.editor("AD")->setFocus();
        QCOMPARE(log.count("edited"), 1);
        tck->setFocus();
        screen.editor("AD")->setFocus(); // the edit was used up
        QCOMPARE(log.count("edited"), 1);
        QTest::keyClicks(tck, "3"); // typed, never left: a new showing forgets it
        // Hiding the screen and showing it again forgets the "3" that was typed but never left, so
        // leaving TCK afterwards adds no further "edited".
        screen.hide();
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        tck->setFocus();
        screen.editor("AD")->setFocus();
        QCOMPARE(log.count("edited"), 1);

        auto* tar = screen.editorAs<QLineEdit>("TAR");
        tar->setFocus();
        tar->home(false);
        // Typing only "12" leaves the date incomplete.
        QTest::keyClicks(tar, "12");
        // Clears earlier messages so the comparison below sees only the messages from the save
        // attempt.
        m_msg.clear();
        screen.kaydet->click();
        QVERIFY(!log.contains("saved"));
        QCOMPARE(m_msg.texts(), QStringList{QStringLiteral("Geçerli bir tarih yazınız (gg.aa.yyyy)!")});
        // Cancelling the edit brings back the stored date, which is empty. An empty date counts as
        // complete, so the second click saves.
        ds->cancel();
        screen.kaydet->click();
        QCOMPARE(log.count("saved"), 1);
        ds->cancel();
    }

    // Works on a fresh copy of the database, so the template is never changed. The connection is
    // opened as the administrator because createTable runs DDL.
    void initTestCase()
    {
        m_fixture = std::make_unique<TestDatabase>();
        // The test makes a table of its own: signed in as the administrator.
        m_db.connect(TestDatabase::adminParamsFor(m_fixture->fresh().databaseName));
        createTable();
    }
    void cleanupTestCase() { m_db.disconnect(); }
    // The message service is shared by every test, and several tests compare its complete list, so
    // it is emptied before each test.
    void init() { m_msg.clear(); }

    void scriptedMessagesRecordAndAnswer()
    {
        // Queued answers are used in order, one per message. A message asked with an empty queue
        // is answered OK.
        ui::ScriptedMessageService s;
        s.answerNext(MessageAnswer::Cancel);
        QVERIFY(!s.confirm("Uyarı", "Silinsin mi?"));
        QVERIFY(s.confirm("Onay", "Çıkmak istiyormusunuz!")); // queue empty: default OK
        s.warning("Uyarı", "Soyad/Ad yazınız!");
        s.plain("Kayıt Yapıldı");
        QCOMPARE(s.texts(),
                 (QStringList{"Silinsin mi?", "Çıkmak istiyormusunuz!", "Soyad/Ad yazınız!", "Kayıt Yapıldı"}));
        QCOMPARE(s.shown()[0].buttons, ui::MessageButtons::OkCancel);
        QCOMPARE(s.shown()[2].icon, ui::MessageIcon::Question);
        QCOMPARE(s.shown()[2].buttons, ui::MessageButtons::Ok);
        QCOMPARE(s.shown()[3].icon, ui::MessageIcon::None);
        // A box with only OK cannot be answered otherwise, even with Cancel queued.
        s.answerNext(MessageAnswer::Cancel);
        // A Cancel queued for a box with only an OK button is still answered OK.
        QCOMPARE(s.show({"Uyarı", "x", ui::MessageIcon::Question, ui::MessageButtons::Ok}), MessageAnswer::Ok);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // Decimal(123456789, 2) is 1234567.89. The comma in the format asks for thousands
        // grouping, and the output uses a dot for grouping and a comma for the decimal part.
        QTest::newRow("thousands") << ",0.00" << QVariant::fromValue(db::Decimal(123456789, 2)) << "1.234.567,89";
        // The part of the format after ";" formats negatives. Decimal(-150000, 3) is -150.000,
        // which is shown with two decimals as "-150,00".
        QTest::newRow("negative") << ",0.00;-,0.00" << QVariant::fromValue(db::Decimal(-150000, 3)) << "-150,00";
        // 2.345 rounded to two decimals becomes 2,35, so a 5 in the dropped digit rounds up.
        QTest::newRow("half up") << "0.00" << QVariant::fromValue(db::Decimal(2345, 3)) << "2,35";
        QTest::newRow("small") << ",0.00" << QVariant::fromValue(db::Decimal(5, 2)) << "0,05";
        QTest::newRow("integer") << ",0" << QVariant(1234567) << "1.234.567";
        // A null value is shown as empty text, whatever the format.
        QTest::newRow("null") << ",0.00" << QVariant() << "";
    }
    void numberFormats()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(ui::formatNumber(value, ui::NumberFormat::parse(format)), shown);
    }

    void upperCaseEditTypesTurkishCapitals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("dotted i") << "istanbul"
                                  << "İSTANBUL";
        // Dotless ı becomes plain I, while dotted i becomes İ in the row above.
        QTest::newRow("dotless i") << "ılıca"
                                   << "ILICA";
        QTest::newRow("other letters") << "çağrı şüö"
                                       << "ÇAĞRI ŞÜÖ";
    }
    void upperCaseEditTypesTurkishCapitals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit edit;
        edit.setUpperCase(true);
        binder.bind(&edit, "AD");
        edit.clear();
        QString lastSignalled;
        // Records the last textChanged emission, to check that a listener sees the upper-cased
        // text and not the text as it was typed.
        connect(&edit, &QLineEdit::textChanged, this, [&](const QString& t) { lastSignalled = t; });
        typeInto(&edit, typed);
        QCOMPARE(edit.text(), stored);
        QCOMPARE(lastSignalled, stored); // whoever follows the signal sees the final text
        edit.selectAll();
        // Replacing the selection with inserted lowercase text goes through the same upper-casing
        // as typing does.
        edit.insert(typed.toLower()); // as a paste does
        QCOMPARE(edit.text(), stored);
        QCOMPARE(ds->state(), Dataset::Edit); // typing put the row into edit
        QCOMPARE(ds->value("AD").toString(), stored);
        // Posting and reopening confirm that the upper-cased text reached the database and was not
        // only kept in the dataset.
        ds->post();
        ds->reopen();
        QCOMPARE(ds->value("AD").toString(), stored);
    }

    void patternEditsKeepOnlyMatchingText()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit user;
        user.setPattern("[a-zA-Z0-9]+");
        binder.bind(&user, "AD");
        user.clear();
        // The pattern allows only letters and digits, so the '-' and the space are dropped and
        // "ali-veli 7" becomes "aliveli7".
        typeInto(&user, "ali-veli 7");
        QCOMPARE(user.text(), QString("aliveli7"));
        QCOMPARE(ds->value("AD").toString(), QString("aliveli7"));

        // Identity number: five digits, a blank, six digits; stored as typed.
        ui::DbEdit tck;
        tck.setPattern("\\d{5} \\d{6}");
        binder.bind(&tck, "TCK");
        // "12345 12" is a valid start of the pattern, so it is kept in the editor but not yet
        // stored.
        typeInto(&tck, "12345 12");
        QVERIFY(!tck.isComplete());
        QVERIFY(ds->value("TCK").isNull()); // a beginning of a number is not stored
        // The 'x' is dropped while the digits around it are kept, giving the full "12345 123456",
        // which completes the pattern and is stored.
        typeInto(&tck, "3456x7");
        QCOMPARE(tck.text(), QString("12345 123456"));
        QVERIFY(tck.isComplete());
        QCOMPARE(ds->value("TCK").toString(), QString("12345 123456"));
        // The maximum length follows the column.
        QCOMPARE(user.maxLength(), 30);
    }

    void telephoneMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QVariant>("stored");
        // Ten digits fill the mask and are stored with the area code in parentheses, as
        // "(216)3581200".
        QTest::newRow("full") << "2163581200" << true << QVariant("(216)3581200");
        // An empty mask counts as complete and stores null.
        QTest::newRow("empty") << "" << true << QVariant();
        // Six digits leave the mask incomplete, so nothing is stored. checkComplete then fails and
        // shows the single message that the count below expects.
        QTest::newRow("missing digits") << "216358" << false << QVariant();
    }
    void telephoneMask()
    {
        QFETCH(QString, typed);
        QFETCH(bool, complete);
        QFETCH(QVariant, stored);
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbMaskEdit tel;
        tel.setTelephoneMask();
        binder.bind(&tel, "TEL");
        tel.setFocus();
        // Moves the cursor to the start of the mask so the typed digits fill it from the first
        // position.
        tel.home(false);
        QTest::keyClicks(&tel, typed);
        QCOMPARE(tel.isComplete(), complete);
        QCOMPARE(tel.fieldValue(), stored);
        if (complete)
            QCOMPARE(ds->value("TEL"), stored);
        else
            QVERIFY(!binder.checkComplete());
        QCOMPARE(m_msg.shown().size(), complete ? 0 : 1);
    }

    void telephoneMaskShowsStoredNumbers()
    {
        ui::DbMaskEdit tel;
        tel.setTelephoneMask();
        // A stored number in the "(216)3581200" form is read back unchanged and fills the mask
        // completely.
        tel.setFieldValue("(216)3581200");
        QCOMPARE(tel.fieldValue(), QVariant("(216)3581200"));
        QVERIFY(tel.isComplete());
        tel.setFieldValue(QVariant());
        QVERIFY(tel.isBlank());
        QVERIFY(tel.fieldValue().isNull());
    }

    void dateEditMayBeEmpty()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbDateEdit date;
        binder.bind(&date, "TAR");
        QVERIFY(date.isBlank());
        date.home(false);
        // 29.02.2024 is a valid leap day, so it is stored as soon as the mask is full.
        QTest::keyClicks(&date, "29022024");
        QCOMPARE(ds->value("TAR").toDate(), QDate(2024, 2, 29));
        date.selectAll();
        QTest::keyClick(&date, Qt::Key_Delete);
        // A cleared date counts as complete and stores null.
        QVERIFY(date.isComplete());
        QVERIFY(ds->value("TAR").isNull());
        date.home(false);
        QTest::keyClicks(&date, "29022023"); // not a day of 2023
        QVERIFY(!date.isComplete());
        QVERIFY(ds->value("TAR").isNull());
        // Cancelling restores the stored value, which is null, so the editor becomes blank again.
        ds->cancel();
        QVERIFY(date.isBlank()); // the stored (empty) value is shown again
        // Setting the value in the dataset updates the editor, which shows the date as dd.MM.yyyy.
        ds->setValue("TAR", QDate(2023, 12, 31));
        QCOMPARE(date.text(), QString("31.12.2023"));
    }

    void checkBoxStoresOneAndZero()
    {
        fill(2);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbCheckBox box;
        binder.bind(&box, "FLAG");
        // fill(2) gives row 1 the FLAG "1" and row 2 the FLAG "0".
        QVERIFY(box.isChecked()); // row 1 holds "1"
        ds->next();
        QVERIFY(!box.isChecked());
        box.click();
        QCOMPARE(ds->value("FLAG").toString(), QString("1"));
        box.click();
        QCOMPARE(ds->value("FLAG").toString(), QString("0"));
        ds->setValue("FLAG", QVariant());
        QVERIFY(!box.isChecked()); // NULL counts as unchecked
    }

    void passwordFieldShowsHashes()
    {
        QLineEdit plain;
        ui::setHashEcho(&plain);
        typeInto(&plain, "gizli şİfre");
        QCOMPARE(plain.text(), QString("gizli şİfre"));
        // "gizli şİfre" has 11 characters, so 11 '#' are shown while text() keeps the real
        // characters.
        QCOMPARE(plain.displayText(), QString(11, '#'));
        ui::DbEdit bound;
        bound.setPasswordHash();
        bound.setFieldValue("abc");
        QCOMPARE(bound.displayText(), QString("###"));
    }

    void lookupComboShowsNamesAndStoresKeys()
    {
        fill(1);
        Query::execute(m_ses, "delete from TSERVIS");
        Query::execute(m_ses, "insert into TSERVIS (SERVISNO, SERVISADI) values (1, 'DAHİLİYE')");
        Query::execute(m_ses, "insert into TSERVIS (SERVISNO, SERVISADI) values (2, 'ACİL')");
        Dataset servis(m_ses);
        // The list is sorted by name: ACİL (2) comes first, then DAHİLİYE (1).
        servis.setSelectSql("select * from TSERVIS order by SERVISADI");
        servis.open();
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbLookupCombo combo;
        combo.setLookup(&servis, "SERVISNO", "SERVISADI");
        binder.bind(&combo, "SERVISNO");
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentText(), QString("ACİL")); // row 1 has SERVISNO 2
        // The combo shows names but stores the key: choosing DAHİLİYE writes 1 into SERVISNO.
        combo.setCurrentIndex(combo.findText("DAHİLİYE"));
        QCOMPARE(ds->value("SERVISNO").toInt(), 1);
        // A clinic added elsewhere appears when the list is reopened; the choice stays.
        Query::execute(m_ses, "insert into TSERVIS (SERVISNO, SERVISADI) values (3, 'GÖZ')");
        // Reopening the list adds GÖZ, and the choice is kept because it follows the stored key.
        servis.reopen();
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentText(), QString("DAHİLİYE"));
        // Closing the list empties the combo.
        servis.close();
        QCOMPARE(combo.count(), 0);
    }

    // A form or column table kept as a constant names no dataset and no widget:
    // the lookups take the lists given for their key field, a widget row the
    // owner's child of its name. A list not given leaves the combo empty.
    void constantTablesTakeTheirListsAndWidgets()
    {
        fill(1);
        auto clinics = oneClinic();
        Dataset& servis = *clinics;
        auto ds = uitest();
        ds->open();
        // The rows are a static constant, so they cannot name the dataset or the widget. The form
        // matches the lookup to `servis` through its key field SERVISNO, and the widget row to the
        // owner's child named "kendi".
        static const ui::FormRow rows[] = {
            {.caption = QStringLiteral("Servis"),
             .kind = ui::Editor::Lookup,
             .field = QStringLiteral("SERVISNO"),
             .lookup = {.key = QStringLiteral("SERVISNO"), .display = QStringLiteral("SERVISADI")}},
            {.caption = QStringLiteral("Kendi"), .kind = ui::Editor::Widget, .name = QStringLiteral("kendi")},
        };
        QWidget owner;
        auto* own = new QLineEdit(&owner);
        own->setObjectName(QStringLiteral("kendi"));
        ui::Form form(&owner, ds.get(), m_msg);
        form.withLists({{QStringLiteral("SERVISNO"), &servis}}).addRows(rows);
        // oneClinic holds only clinic 2, KBB, and row 1 has SERVISNO 2, so the combo shows "KBB".
        QCOMPARE(form.editorAs<ui::DbLookupCombo>(QStringLiteral("SERVISNO"))->currentText(), QString("KBB"));
        QCOMPARE(form.editor(QStringLiteral("kendi")), own);

        QTest::ignoreMessage(QtWarningMsg, "ui::Form: the row \"Servis\" has no list to choose from");
        ui::Form unlisted(&owner, nullptr, m_msg);
        // Only the lookup row is passed, and no lists are given, so the form warns and leaves the
        // combo empty.
        unlisted.addRows(std::span(rows, 1));
        QCOMPARE(unlisted.editorAs<ui::DbLookupCombo>(QStringLiteral("SERVISNO"))->count(), 0);

        ui::GridColumn kurum{.field = QStringLiteral("SERVISNO"),
                             .title = QStringLiteral("Servis"),
                             .kind = ui::ColumnKind::Lookup,
                             .keyField = QStringLiteral("SERVISNO"),
                             .displayField = QStringLiteral("SERVISADI")};
        ui::DatasetGrid grid(*ds);
        // A grid lookup column is resolved from the same kind of list map as the form, so row 1
        // again shows "KBB".
        grid.setListColumns({kurum}, {{QStringLiteral("SERVISNO"), &servis}});
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::DisplayRole).toString(), QString("KBB"));
    }

    void binderFollowsRowsAndStartsNewRowInEmptyDataset()
    {
        fill(0);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit ad;
        ui::DbMemo notlar;
        binder.bind(&ad, "AD");
        binder.bind(&notlar, "NOTLAR");
        // The dataset is empty, so typing starts a new row in Insert state rather than dropping
        // the keys.
        typeInto(&ad, "YENİ");
        QCOMPARE(ds->state(), Dataset::Insert); // typing into an empty list starts a row
        QCOMPARE(ad.text(), QString("YENİ"));   // and the typed text is not lost
        notlar.setPlainText("satır 1\nsatır 2");
        QCOMPARE(ds->value("NOTLAR").toString(), QString("satır 1\nsatır 2"));
        // SIRA is the not-null primary key, so it must be set before the post.
        ds->setValue("SIRA", 1);
        ds->post();

        // fill(2) deletes the posted row as well, so reopening shows only rows 1 and 2.
        fill(2);
        ds->reopen();
        ds->first();
        QCOMPARE(ad.text(), QString("AD 1"));
        ds->next();
        QCOMPARE(ad.text(), QString("AD 2"));
        // fill never writes NOTLAR, so moving to row 2 clears the memo.
        QVERIFY(notlar.toPlainText().isEmpty());
        ds->close();
        QVERIFY(ad.text().isEmpty());
        // With the dataset closed there is no row to write into, so the typed key is refused.
        typeInto(&ad, "X"); // nothing to write into: the field stays empty
        QVERIFY(ad.text().isEmpty());
    }

    void leavingAnIncompleteFieldWarns()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* tel = new ui::DbMaskEdit(&form);
        tel->setTelephoneMask();
        auto* other = new QLineEdit(&form);
        layout->addWidget(tel);
        layout->addWidget(other);
        ui::DataBinder binder(*ds, m_msg);
        binder.bind(tel, "TEL");
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        tel->setFocus();
        tel->home(false);
        // Five digits leave the telephone mask incomplete.
        QTest::keyClicks(tel, "21235");
        other->setFocus();
        // The warning comes after the focus change, so the checks retry until it has been shown.
        QTRY_COMPARE(m_msg.shown().size(), 1);
        QCOMPARE(m_msg.last().caption, QString("Uyarı"));
        QCOMPARE(m_msg.last().text, tel->incompleteMessage());
        // The warning puts the focus back into the incomplete field.
        QTRY_VERIFY(tel->hasFocus()); // back to the field
        // Another window taking the focus (the message box of a save that found
        // the same field incomplete) is not leaving the field: no second warning
        // that would take the user's next keys.
        m_msg.clear();
        QWidget box;
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Gives any queued warning time to appear before the check that none was shown.
        QTest::qWait(50);
        QVERIFY2(m_msg.isEmpty(), qPrintable(m_msg.texts().join('|')));
    }

    void timeEditStoresTimeOrHourText()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DbTimeEdit asTime, asText;
        ui::DataBinder binder(*ds, m_msg);
        binder.bind(&asTime, "SAAT");
        binder.bind(&asText, "SAATYAZI");
        asTime.setFocus();
        asTime.home(false);
        // SAAT is a time column and receives a QTime. SAATYAZI is varchar(5) and receives the text
        // "14:05".
        QTest::keyClicks(&asTime, "0930");
        asText.home(false);
        QTest::keyClicks(&asText, "1405");
        // Row 1 already exists, so the post runs the update SQL, which writes both time columns.
        QVERIFY(ds->post());
        QCOMPARE(Query::scalar(m_ses, "select saat from UITEST where sira=1").toTime(), QTime(9, 30));
        QCOMPARE(Query::scalar(m_ses, "select saatyazi from UITEST where sira=1").toString(), QString("14:05"));
        ds->reopen();
        QCOMPARE(asText.text(), QString("14:05"));
    }

    void destroyingABoundEditorIsSafe()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        auto form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());
        auto* tel = new ui::DbMaskEdit(form.get());
        tel->setTelephoneMask();
        layout->addWidget(tel);
        ui::DataBinder binder(*ds, m_msg);
        binder.bind(tel, "TEL");
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        tel->setFocus();
        tel->home(false);
        QTest::keyClicks(tel, "212"); // incomplete, and focused while it goes
        // Destroys the editor while it has focus and is incomplete, the same state that makes
        // leaving it warn.
        form.reset();
        // The binder must already have forgotten the destroyed editor: a refresh after it is gone
        // shows no message.
        binder.refresh();
        QCoreApplication::processEvents();
        QVERIFY(m_msg.shown().isEmpty());
    }

    void listsFindEntriesByTurkishLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("i finds dotted capital") << "ist" << QStringLiteral("İSTANBUL");
        QTest::newRow("dotless i") << QStringLiteral("ıs") << "ISPARTA";
        QTest::newRow("capital I") << "IS"
                                   << "ISPARTA";
        QTest::newRow("ç and ş") << QStringLiteral("çanak") << QStringLiteral("ÇANAKKALE");
        QTest::newRow("ü") << QStringLiteral("üsk") << QStringLiteral("ÜSKÜDAR");
        // No item starts with "xq", so the current item stays at the first, empty item.
        QTest::newRow("no match keeps the entry") << "xq" << QString();
    }
    void listsFindEntriesByTurkishLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ui::DbComboBox box;
        // Each typed character is sent as its own key event, as the combo receives them from a
        // user.
        box.setItems({"", "ISPARTA", QStringLiteral("İSTANBUL"), QStringLiteral("İZMİR"), QStringLiteral("ÇANAKKALE"),
                      QStringLiteral("ÜSKÜDAR")});
        typeInto(&box, typed);
        QCOMPARE(box.currentText(), shown);
    }

    void enterMovesToNextField()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* a = new QLineEdit(&form);
        auto* disabled = new QLineEdit(&form);
        disabled->setEnabled(false);
        auto* memo = new ui::DbMemo(&form);
        auto* b = new ui::DbComboBox(&form);
        auto* button = new QPushButton("Kaydet", &form);
        for (QWidget* w : std::initializer_list<QWidget*>{a, disabled, memo, b, button})
            layout->addWidget(w);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        ui::KeyPreview keys(&form);
        // With Enter working as Tab, the focus moves to the next enabled field and never enters
        // `disabled`.
        keys.setEnterAsTab(true);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QVERIFY(memo->hasFocus()); // the disabled field is skipped
        // The keypad Enter also moves the focus out of the memo instead of inserting a line break.
        QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(b->hasFocus());
        QVERIFY(memo->toPlainText().isEmpty()); // Enter did not become a new line
        QTest::keyClick(b, Qt::Key_Return);
        QVERIFY(button->hasFocus());
        // A button keeps the Enter key for itself, so the focus stays on it.
        QTest::keyClick(button, Qt::Key_Return);
        QVERIFY(button->hasFocus()); // a button keeps Enter
    }

    void gridModelShowsColumnKinds()
    {
        fill(3);
        auto clinics = oneClinic();
        Dataset& servis = *clinics;
        auto ds = uitest();
        ds->open();
        ui::DatasetModel model(*ds);
        auto col = [](const char* field, ui::ColumnKind kind) {
            ui::GridColumn c = ui::GridColumn::text(field, field);
            c.kind = kind;
            return c;
        };
        ui::GridColumn lookup = col("SERVISNO", ui::ColumnKind::Lookup);
        lookup.lookup = &servis;
        lookup.keyField = "SERVISNO";
        lookup.displayField = "SERVISADI";
        // Row 0 holds "AD 1", so the Password column shows one '#' for each of its 4 characters.
        model.setColumns({col("AD", ui::ColumnKind::Password), col("FLAG", ui::ColumnKind::Check), lookup,
                          col("RENK", ui::ColumnKind::Color)});
        // Rows with FLAG "0" get a yellow background: row index 1 (SIRA 2) but not row 0.
        model.setRowColor([](const Dataset& d, int row) {
            return d.valueAt(row, d.fieldIndex("FLAG")).toString() == "0" ? QColor(Qt::yellow) : QColor();
        });
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString("####")); // "AD 1"
        QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QString("KBB")); // 1 % 3 + 1 = 2
        // Row index 1 has SERVISNO 3, and oneClinic holds only clinic 2, so the lookup finds no
        // name and shows empty text.
        QCOMPARE(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QString());      // no clinic 3
        // 0x0000FF stored: red in the lowest byte.
        QCOMPARE(model.data(model.index(0, 3), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QVERIFY(!model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
        // The stored form puts blue in the high byte and red in the low byte: blue 0x56, green
        // 0x34 and red 0x12 give 0x563412.
        QCOMPARE(ui::colorToStored(QColor(0x12, 0x34, 0x56)), QString::number(0x563412));
    }

    void gridFollowsTheDatasetAndKeepsATypedRow()
    {
        fill(3);
        auto ds = uitest();
        ds->open();
        ui::DatasetGrid grid(*ds);
        grid.setColumns({ui::GridColumn::text("SIRA", "Sıra"), ui::GridColumn::text("AD", "Ad")});
        QTableView* view = grid.view();
        // The grid starts on the dataset's current row, and moving either the grid or the dataset
        // moves the other.
        QCOMPARE(view->currentIndex().row(), 0);
        ds->last();
        QCOMPARE(view->currentIndex().row(), 2);
        view->setCurrentIndex(grid.model()->index(1, 0));
        QCOMPARE(ds->currentRow(), 1);

        ds->append();
        QCOMPARE(grid.model()->rowCount(), 4);
        const int inserted = ds->currentRow();
        QCOMPARE(view->currentIndex().row(), inserted);
        // Clicking another row while a new row is unsaved leaves the dataset in Insert and keeps
        // both the dataset and the view on the new row.
        view->setCurrentIndex(grid.model()->index(0, 0)); // clicking elsewhere neither saves nor loses it
        QCOMPARE(ds->state(), Dataset::Insert);
        QCOMPARE(ds->currentRow(), inserted);
        QCOMPARE(view->currentIndex().row(), inserted);
        ds->cancel();
        QCOMPARE(grid.model()->rowCount(), 3);

        ds->first();
        ds->setValue("AD", "DEĞİŞTİ");
        // The model shows an unposted value at once.
        QCOMPARE(grid.model()->data(grid.model()->index(0, 1), Qt::DisplayRole).toString(), QString("DEĞİŞTİ"));
        ds->post();
        ds->remove();
        QCOMPARE(grid.model()->rowCount(), 2);
        // Removing the first row moves row 2 to the top, so its SIRA "2" is shown first.
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::DisplayRole).toString(), QString("2"));
    }

    void screensAreCreatedOnceAndReshown()
    {
        ui::ScreenRegistry screens;
        int made = 0;
        // `add` registers a factory that is called only when the screen is needed. `setAction`
        // registers a name that runs a callback instead of showing a screen.
        screens.add("fdeneme", [&](QWidget* parent) {
            ++made;
            return new CountingScreen(parent);
        });
        bool acted = false;
        screens.setAction("fozel", [&] { acted = true; });
        QVERIFY(screens.has("fdeneme"));
        QVERIFY(screens.has("fozel"));
        QVERIFY(!screens.has("fyok"));
        QVERIFY(!screens.screen("fyok"));
        // Unknown names are skipped. "fdeneme" is built once here, and later calls to screen()
        // return the same object without building another.
        screens.createInOrder({"fyok", "fdeneme"});
        QCOMPARE(made, 1);
        auto* s = static_cast<CountingScreen*>(screens.screen("fdeneme"));
        QCOMPARE(screens.screen("fdeneme"), s);
        QCOMPARE(made, 1);
        QVERIFY(s->isModal());
        QCOMPARE(s->shows, 0); // nothing runs at creation
        for (int i = 1; i <= 2; ++i) {
            // activate shows the modal screen and returns only after the screen closes. The Esc
            // key is therefore queued to run inside that modal loop, and each activation adds one
            // to `shows`.
            QTimer::singleShot(0, s, [s] { QTest::keyClick(s, Qt::Key_Escape); }); // Esc closes a screen
            screens.activate("fdeneme");
            QCOMPARE(s->shows, i);
            QVERIFY(!s->isVisible());
        }
        screens.activate("fozel");
        QVERIFY(acted);
        delete s;
    }

    void gridModelFetchesOnDemandAndSumsFooters()
    {
        fill(25);
        auto ds = uitest();
        // The dataset fetches 10 rows at a time, so the model first reports 10 rows and fetchMore
        // raises that to 20.
        ds->setFetchBlock(10);
        ds->open();
        ui::DatasetModel model(*ds);
        ui::GridColumn tutar = ui::GridColumn::text("TUTAR", "Tutar");
        tutar.format = ",0.00";
        model.setColumns({ui::GridColumn::text("AD", "Ad"), tutar});
        // Column 0's footer counts the rows. Column 1's footer sums TUTAR using the ",0.00"
        // format.
        model.setFooter(0, {ui::FooterKind::Count, {}});
        model.setFooter(1, {ui::FooterKind::Sum, ",0.00"});
        QCOMPARE(model.rowCount(), 10);
        QVERIFY(model.canFetchMore({}));
        // Computing the footers reads every row. The sum is 1.25 + ... + 25.25 = 325 + 25 × 0.25 =
        // 331.25, and afterwards the model reports all 25 rows.
        model.fetchMore({});
        QCOMPARE(model.rowCount(), 20);
        // Footers cover every row: 1.25 + ... + 25.25 = 325 + 6.25
        QCOMPARE(model.footerText(1), QString("331,25"));
        QCOMPARE(model.footerText(0), QString("25"));
        QCOMPARE(model.rowCount(), 25);
        QCOMPARE(model.data(model.index(24, 1), Qt::DisplayRole).toString(), QString("25,25"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Tutar"));
    }
    // Letters the database's code page cannot hold are refused where they are
    // typed or pasted, with a message naming them; nothing else is stored.
    void unstorableLettersAreRefusedByName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("named");
        QTest::newRow("greek omega") << QStringLiteral("AΩB") << QStringLiteral("A") << QStringLiteral("Ω");
        // Nothing before Ж can be kept and nothing after it is taken, so the editor stays empty.
        QTest::newRow("cyrillic") << QStringLiteral("ЖA") << QString() << QStringLiteral("Ж");
        // 😀 lies outside the Basic Multilingual Plane, so the loop below sends its two UTF-16 code
        // units as one key.
        QTest::newRow("emoji") << QStringLiteral("ŞEN😀") << QStringLiteral("ŞEN") << QStringLiteral("😀");
        QTest::newRow("turkish letters fit")
            << QStringLiteral("ÇĞİÖŞÜ çğıöşü") << QStringLiteral("ÇĞİÖŞÜ çğıöşü") << QString();
    }
    void unstorableLettersAreRefusedByName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, named);
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit ad;
        binder.bind(&ad, "AD");
        // Clearing the editor in code does not write to the row, so a fully refused entry leaves
        // AD as "AD 1".
        ad.clear();
        // Emoji come as two code units; a key carries the whole character.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // For "ŞEN😀", i reaches 3 at the emoji, sends indices 3 and 4 together, then moves to
            // 4 and the loop's ++i ends it at 5.
            const qsizetype len = typed[i].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, &ad, Qt::Key_unknown, typed.mid(i, len), Qt::NoModifier);
            i += len - 1;
        }
        QCoreApplication::processEvents();
        QCOMPARE(ad.text(), kept);
        // An entry with nothing kept leaves the row's AD untouched, still "AD 1".
        QCOMPARE(ds->value("AD").toString(), kept.isEmpty() ? QStringLiteral("AD 1") : kept);
        if (named.isEmpty()) {
            QVERIFY(m_msg.isEmpty());
            return;
        }
        // One message for the refusal; the keys after it were not taken either.
        QCOMPARE(m_msg.shown().size(), 1);
        QVERIFY2(m_msg.last().text.contains(named), qPrintable(m_msg.last().text));
        // Typing goes on normally once the message has been read.
        typeInto(&ad, "X");
        QCOMPARE(ad.text(), kept + "X");
    }

    void pastingUnstorableTextIsRefused()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit ad;
        ui::DbMemo notlar;
        binder.bind(&ad, "AD");
        binder.bind(&notlar, "NOTLAR");
        ad.clear();
        QApplication::clipboard()->setText(QStringLiteral("KOÇ Ωmega"));
        // The whole paste is refused, not just the Ω part, so "KOÇ " is not kept either.
        ad.paste();
        QCoreApplication::processEvents();
        QCOMPARE(ad.text(), QString());
        QCOMPARE(m_msg.shown().size(), 1);
        QVERIFY(m_msg.last().text.contains(QStringLiteral("Ω")));
        // The memo gets the same clipboard text and refuses it the same way, adding a second
        // message.
        notlar.paste();
        QCoreApplication::processEvents();
        QCOMPARE(notlar.toPlainText(), QString());
        QCOMPARE(m_msg.shown().size(), 2);
        // Typed keys are checked one by one, so "ağrı" is kept and only Ж is refused.
        typeInto(&notlar, QStringLiteral("ağrıЖ"));
        QCoreApplication::processEvents();
        QCOMPARE(notlar.toPlainText(), QStringLiteral("ağrı"));
        QVERIFY(m_msg.last().text.contains(QStringLiteral("Ж")));
        QCOMPARE(ds->value("NOTLAR").toString(), QStringLiteral("ağrı"));
        // Text that fits is pasted as it is.
        QApplication::clipboard()->setText(QStringLiteral("KOÇ"));
        ad.clear();
        ad.paste();
        // A paste without unstorable letters goes through unchanged.
        QCOMPARE(ad.text(), QStringLiteral("KOÇ"));
    }

    // A refused key of a whole-number field is named in a message, and the keys
    // after it cannot turn the text into another number.
    void wholeNumberFieldRefusesWithAMessage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refused");
        // '.' is refused and the '5' after it is not taken either, so "1.5" keeps only "1" and
        // cannot become 15.
        QTest::newRow("decimal point") << "1.5"
                                       << "1"
                                       << ".";
        // The sign is refused first, so the '3' after it is dropped as well and nothing is kept.
        QTest::newRow("sign") << "-3"
                              << ""
                              << "-";
        QTest::newRow("letter") << "2a"
                                << "2"
                                << "a";
        QTest::newRow("zero") << "0"
                              << "0"
                              << "";
        QTest::newRow("twelve") << "12"
                                << "12"
                                << "";
    }
    void wholeNumberFieldRefusesWithAMessage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refused);
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit sira;
        // The second argument is the refusal message, with %1 replaced by the refused key.
        sira.setPattern("[0-9]*", "Buraya \u201c%1\u201d yazılamaz!");
        binder.bind(&sira, "SERVISNO");
        sira.clear();
        typeInto(&sira, typed);
        QCoreApplication::processEvents();
        QCOMPARE(sira.text(), kept);
        if (refused.isEmpty()) {
            QVERIFY(m_msg.isEmpty());
            // Text that is accepted is stored in SERVISNO exactly as typed.
            QCOMPARE(ds->value("SERVISNO").toString(), kept);
        } else {
            QCOMPARE(m_msg.texts(), QStringList{QStringLiteral("Buraya \u201c%1\u201d yazılamaz!").arg(refused)});
        }
    }

    // Number columns are made as wide as the largest value their column holds.
    void numberColumnsFitTheirLargestValue()
    {
        fill(1);
        auto ds = uitest();
        ds->open();
        ui::DatasetGrid grid(*ds);
        ui::GridColumn tutar = ui::GridColumn::text("TUTAR", "Tutar", 40);
        tutar.format = ",0.00";
        // 18 digits with 2 decimals leave 16 integer digits. Grouped with '.' and prefixed with a
        // minus sign, that is the widest text the column can show.
        tutar.widest = ui::widestNumberText(18, 2, ui::NumberFormat::parse(",0.00"));
        QCOMPARE(tutar.widest, QString("-9.999.999.999.999.999,99"));
        // An empty format has no grouping, so the widest text is just the minus sign and ten 9s.
        QCOMPARE(ui::widestNumberText(10, 0, {}), QString("-9999999999"));
        grid.setColumns({ui::GridColumn::text("AD", "Ad", 40), tutar});
        const QFontMetrics fm(grid.view()->font());
        // The number column becomes wider than its widest text, while the text column keeps the
        // width it was given.
        QVERIFY(grid.view()->columnWidth(1) > fm.horizontalAdvance(tutar.widest));
        QCOMPARE(grid.view()->columnWidth(0), 40); // text columns keep their width
    }

    // A read-only number field shows money as the grids do.
    void numberFieldShowsItsDisplayFormat()
    {
        fill(1);
        Query::execute(m_ses, "update UITEST set TUTAR = 120 where SIRA = 1");
        m_ses.commitRetaining();
        auto ds = uitest();
        ds->open();
        ui::DataBinder binder(*ds, m_msg);
        ui::DbEdit tutar;
        tutar.setReadOnly(true);
        tutar.setDisplayFormat(",0.00");
        binder.bind(&tutar, "TUTAR");
        // The ",0.00" display format shows the stored 120 as "120,00".
        QCOMPARE(tutar.text(), QString("120,00"));
    }
};

// Runs TestUi's private slots as tests: initTestCase first, then init before each test, with each
// _data slot supplying the rows of the test of the same name.
QTEST_MAIN(TestUi)
#include "test_ui.moc"
