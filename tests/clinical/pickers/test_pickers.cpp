// The type-ahead search, the epikriz composer, the diagnosis picker, the ICD
// code list and the drug picker, on a real clinic database.
#include "tests/support/fetched.h"
#include "tests/support/testdatabase.h"
#include "tests/support/typing.h"
#include "src/clinical/pickers/screens/fepikrizolustur.h"
#include "src/clinical/pickers/screens/fepikriztaniekle.h"
#include "src/clinical/pickers/screens/ficdkodliste.h"
#include "src/clinical/pickers/screens/filacsec.h"
#include "src/clinical/pickers/screens/pickercalls.h"
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/typeahead.h"
#include "src/platform/ui/typeaheadkeys.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using clinical::DiagnosisMode;

namespace {

// A logged-in workstation with the composer and the pickers.
struct Workstation {
    // The session shows its messages through this service, so tests read them back with texts(),
    // last() and isEmpty(), and choose the next answer with answerNext.
    ui::ScriptedMessageService msg;
    // Members are built in declaration order, so session gets an already built msg, and giris gets
    // session and the directory path.
    core::Session session{msg};
    QTemporaryDir programDir;
    core::FgirisLogic giris{session, programDir.path()};
    // Held by pointer so it is created only after login succeeds and can be destroyed before the
    // connection closes.
    std::unique_ptr<clinical::PickerCalls> calls;

    explicit Workstation(const QString& databaseName)
    {
        // A failed login stops the whole run, printing every message the session showed, joined by
        // '|'.
        if (giris.login(databaseName, QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
        calls = std::make_unique<clinical::PickerCalls>(session);
    }
    ~Workstation()
    {
        // Tear-down runs in reverse of setup: the pickers go first, then the database is
        // disconnected.
        calls.reset();
        session.dbase.disconnect();
    }
    // Reads through session.ses, the same transaction that exec, code and drug write through.
    QVariant scalar(const QString& sql) { return db::Query::scalar(session.ses, sql); }
    void exec(const QString& sql)
    {
        db::Query::execute(session.ses, sql);
        // commitRetaining commits the change while keeping ses usable for the next statement and
        // read.
        session.ses.commitRetaining();
    }
    // An ICD code of a group of its own ("ZZ" group 990), active unless told.
    void code(const QString& kod, const QString& aciklama, const QString& pasif = QStringLiteral("0"))
    {
        // update or insert leaves exactly one group 990 however many times code is called.
        db::Query::execute(session.ses, "update or insert into icdgrup (icdgrupno, icdgrupad) values (990, 'ZZ TEST')",
                           {});
        // pasif is bound as passed, so tests can store '1', '0' or an empty QString().
        db::Query::execute(session.ses,
                           "insert into icdkod (icdkodno, icdgrupno, icdkodaciklama, pasif) values (:k, 990, :a, :p)",
                           {{"k", kod}, {"a", aciklama}, {"p", pasif}});
        session.ses.commitRetaining();
    }
    void drug(const QString& no, const QString& adi, const QVariant& aktif = QStringLiteral("1"))
    {
        // aktif is a QVariant so a test can pass an invalid QVariant(), as
        // drugsAreAddedOneAfterAnother does for ZZ-3.
        db::Query::execute(session.ses, "insert into ilacliste (ilacno, ilacadi, aktif) values (:n, :a, :k)",
                           {{"n", no}, {"a", adi}, {"k", aktif}});
        session.ses.commitRetaining();
    }
};

// The ICD codes (or drug barcodes) a dataset lists, in order.
QStringList column(db::Dataset& ds, const QString& field)
{
    QStringList out;
    // Every row is fetched before rowCount is read, so the loop walks the whole result.
    ds.fetchAll();
    // The field is found by name once and its index is reused for every row.
    const int col = ds.fieldIndex(field);
    for (int row = 0; row < ds.rowCount(); ++row)
        out << ds.valueAt(row, col).toString();
    return out;
}

// A diagnosis list of the examination screen, as far as the picker sees it:
// records what it receives and refuses when told.
struct RecordingDiagnoses : clinical::DiagnosisTarget {
    // Each accepted pick as mode, code and text, in the order the picker sent them.
    QList<std::tuple<DiagnosisMode, QString, QString>> received;
    bool refuse = false;
    bool pickDiagnosis(DiagnosisMode mode, const QString& kod, const QString& aciklama) override
    {
        // A refused pick is not recorded, and the false result tells the picker the list would not
        // take it.
        if (refuse)
            return false;
        received.append({mode, kod, aciklama});
        return true;
    }
};

struct RecordingDrugs : clinical::DrugTarget {
    QList<clinical::ChosenDrug> received;
    bool pickDrug(const clinical::ChosenDrug& drug) override
    {
        received.append(drug);
        return true;
    }
};

void type(QWidget* w, const QString& text) { typeInto(w, text); }
void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, k, mods); }

// Runs `steps` once the modal screen `screen` is shown, then closes it with Esc.
void whileShown(QWidget* screen, std::function<void()> steps)
{
    // The zero-time timer fires once the event loop runs, which is inside the modal loop of the
    // call made right after whileShown; so whileShown must come before that call. With screen as
    // the context, the timer is dropped if screen is destroyed first.
    QTimer::singleShot(0, screen, [screen, steps = std::move(steps)] {
        QApplication::setActiveWindow(screen);
        // A screen that never becomes active only warns; the steps still run.
        if (!QTest::qWaitForWindowActive(screen))
            qWarning("the screen did not become active");
        steps();
        // Esc closes the screen, so the modal call returns and the test goes on after it.
        key(screen, Qt::Key_Escape);
    });
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Used only by searchFolds: made on its first row and shared by every later row, then released
    // in cleanupTestCase.
    std::unique_ptr<Workstation> m_shared; // for the cases of one table
    // Each call gives a new database, so a test starts from a known state.
    QString fresh() { return m_db->fresh().databaseName; }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(true); }
    void cleanupTestCase() { m_shared.reset(); }

    // ---------------------------------------------------------------- type-ahead

    void collectsOnlyItsCharacters()
    {
        ui::TypeAheadLine line;
        // Letters, including Turkish ones, digits, blank and these marks are collected, and type
        // returns true for each.
        for (QChar ch : QStringLiteral("aZ9ğİı %()*,-./:;_"))
            QVERIFY2(line.type(ch), qPrintable(QString(ch)));
        // Marks such as the quote, letters outside the Turkish alphabet and tab are refused: type
        // returns false and the text stays as it was.
        for (QChar ch : QStringLiteral("#!?'\"éä\t"))
            QVERIFY2(!line.type(ch), qPrintable(QString(ch)));
        QCOMPARE(line.text(), QStringLiteral("aZ9ğİı %()*,-./:;_"));
        line.backspace();
        QCOMPARE(line.text(), QStringLiteral("aZ9ğİı %()*,-./:;"));
        line.clear();
        // Backspace on an empty line leaves it empty.
        line.backspace();
        QVERIFY(line.text().isEmpty());
        // The line is bounded: a key held down cannot make it grow without end.
        for (int i = 0; i < 500; ++i)
            line.type(QLatin1Char('a'));
        // Of 500 presses only kMaxLength are kept.
        QCOMPARE(line.text().size(), ui::TypeAheadLine::kMaxLength);
    }

    void keysFeedTheLine()
    {
        ui::TypeAheadLine line;
        // Key_unknown with text: the character comes from the event's text, not its key code.
        QKeyEvent ch(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ş"));
        QKeyEvent quote(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"));
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(ui::feedTypeAhead(line, &ch));
        // A character the search does not collect still counts as a key of the search.
        QVERIFY(ui::feedTypeAhead(line, &quote));
        QCOMPARE(line.text(), QStringLiteral("ş"));
        // Enter, Ctrl+letter and arrows return false and are left to the screen.
        QVERIFY(!ui::feedTypeAhead(line, &enter));
        QVERIFY(!ui::feedTypeAhead(line, &ctrl));
        QVERIFY(!ui::feedTypeAhead(line, &down));
        // Backspace counts as a key of the search and removes the one collected letter.
        QVERIFY(ui::feedTypeAhead(line, &back));
        QVERIFY(line.text().isEmpty());
    }

    // One table for both forms: what is typed, a listed text, whether it is
    // found. The filter form folds in the program, the query form in the
    // database: both must agree on every case.
    void searchFolds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        const QString iltihapUpper = QStringLiteral("KULAK İLTİHAP");
        const QString iltihapMixed = QStringLiteral("Kulak İltihap");
        for (const QString& typed : {QStringLiteral("iltihap"), QStringLiteral("İltihap"), QStringLiteral("ILTIHAP"),
                                     QStringLiteral("ıltıhap")}) {
            QTest::addRow("%s in upper case", qPrintable(typed)) << typed << iltihapUpper << true;
            QTest::addRow("%s in mixed case", qPrintable(typed)) << typed << iltihapMixed << true;
        }
        QTest::newRow("ağrı") << QStringLiteral("ağrı") << QStringLiteral("Sol Kulak Ağrısı") << true;
        QTest::newRow("AĞRI in small letters") << QStringLiteral("AĞRI") << QStringLiteral("baş ağrısı") << true;
        QTest::newRow("şişlik") << QStringLiteral("şişlik") << QStringLiteral("ŞİŞLİK") << true;
        QTest::newRow("ŞIŞLIK") << QStringLiteral("ŞIŞLIK") << QStringLiteral("göz şişlikleri") << true;
        QTest::newRow("ç ö ü") << QStringLiteral("çöü") << QStringLiteral("XÇÖÜX") << true;
        // ğ is not folded into g, so agri does not find Ağrı.
        QTest::newRow("other letters stay apart") << QStringLiteral("agri") << QStringLiteral("Ağrı") << false;
        QTest::newRow("blanks around") << QStringLiteral("  öksürük ") << QStringLiteral("Kuru Öksürük") << true;
        // Like SQL LIKE: % matches any run of characters and _ exactly one.
        QTest::newRow("% any run") << QStringLiteral("kulak%ağ") << QStringLiteral("Sol Kulak Ağrısı") << true;
        QTest::newRow("_ one letter") << QStringLiteral("a_rı") << QStringLiteral("Ağrı") << true;
        // Kulak has no k, one character, then ak, so k_ak finds nothing.
        QTest::newRow("_ not two letters") << QStringLiteral("k_ak") << QStringLiteral("Kulak") << false;
        QTest::newRow("no match") << QStringLiteral("xyz") << QStringLiteral("Ağrı") << false;
    }
    void searchFolds()
    {
        const QString typed = FETCHED(QString, typed);
        const QString text = FETCHED(QString, text);
        const bool found = FETCHED(bool, found);
        ui::TypeAheadFilter filter;
        filter.setTexts({text});
        // With a single text, found means the filter returned exactly that one index.
        QCOMPARE(filter.matching(typed).size() == 1, found);

        if (!m_shared)
            m_shared = std::make_unique<Workstation>(fresh());
        Workstation* w = m_shared.get();
        // Removes the previous row's code, so ZZ.1 holds only this row's text.
        w->exec("delete from icdkod where icdgrupno = 990");
        w->code(QStringLiteral("ZZ.1"), text);
        w->drug(QStringLiteral("ZZ-1"), text.left(100));
        // The query form: the typed text goes into the picker's search line and the search is run
        // against the database; ZZ.1 must be listed exactly when the filter form found it.
        clinical::FepikriztaniekleLogic& icd = w->calls->diagnosisPicker().logic();
        icd.searchLine().setText(typed);
        icd.applySearch();
        QCOMPARE(column(icd.ticd, "ICDKODNO").contains("ZZ.1"), found);
        // The drug picker must agree too, on ZZ-1 with the same text.
        clinical::FilacsecLogic& drugs = w->calls->drugPicker().logic();
        drugs.searchLine().setText(typed);
        drugs.applySearch();
        QCOMPARE(column(drugs.ttumilaclar, "ILACNO").contains("ZZ-1"), found);
        w->exec("delete from ilacliste where ilacno = 'ZZ-1'");
        // No row may make the session show a message.
        QVERIFY2(w->msg.isEmpty(), qPrintable(w->msg.texts().join('|')));
    }

    void filterStartsAtTheSecondCharacter()
    {
        ui::TypeAheadFilter filter;
        filter.setTexts({QStringLiteral("Ateş"), QStringLiteral("Öksürük"), QStringLiteral("Baş Ağrısı")});
        // A single character filters nothing: all three come back, even Öksürük, which has no a.
        // From two characters on, the list narrows.
        QCOMPARE(filter.matching(QStringLiteral("a")), (QVector<int>{0, 1, 2}));
        QCOMPARE(filter.matching(QStringLiteral("aş")), (QVector<int>{2}));
        // An empty line lists everything.
        QCOMPARE(filter.matching(QString()), (QVector<int>{0, 1, 2}));
    }

    void typedTextIsNeverStatementText()
    {
        Workstation w(fresh());
        w.code(QStringLiteral("ZZ.Q"), QStringLiteral("O'NEIL SENDROMU"));
        clinical::FepikriztaniekleLogic& icd = w.calls->diagnosisPicker().logic();
        // Not typeable, but the statement must stay as it is whatever the line holds.
        icd.searchLine().setText(QStringLiteral("o"));
        icd.applySearch();
        // Taken after a search, to check later that a parameter change does not alter the
        // statement.
        const QString statement = icd.ticd.selectSql();
        icd.searchLine().setText(QStringLiteral("o'n"));
        // The quote is dropped as it arrives, so the line holds only on.
        QCOMPARE(icd.searchLine().text(), QStringLiteral("on")); // the quote is not collected
        icd.ticd.close();
        // A quote reaches the search only as a parameter value: the row is found and the statement
        // text stays the same.
        icd.ticd.setParam(QLatin1String(ui::kTypeAheadParam), QStringLiteral("%O'NEIL%"));
        icd.ticd.open();
        QCOMPARE(column(icd.ticd, "ICDKODNO"), QStringList{"ZZ.Q"});
        QCOMPARE(icd.ticd.selectSql(), statement);
        QVERIFY(!statement.contains(QLatin1Char('\'') + QStringLiteral("o")));
    }

    // ---------------------------------------------------------------- diagnosis picker

    void passiveCodesAreNeverListed()
    {
        Workstation w(fresh());
        w.code(QStringLiteral("ZZ.A"), QStringLiteral("ZZTEST AKTİF"));
        w.code(QStringLiteral("ZZ.P"), QStringLiteral("ZZTEST PASİF"), QStringLiteral("1"));
        w.code(QStringLiteral("ZZ.N"), QStringLiteral("ZZTEST BOŞ"), QString());
        clinical::FepikriztaniekleLogic& icd = w.calls->diagnosisPicker().logic();
        // pasif '1' hides a code; both '0' and the empty value keep it listed.
        icd.open(DiagnosisMode::Final);
        const QStringList all = column(icd.ticd, "ICDKODNO");
        QVERIFY(all.contains("ZZ.A") && all.contains("ZZ.N"));
        QVERIFY(!all.contains("ZZ.P"));
        QVERIFY(!all.contains("A00.9")); // passive in the demo data
        icd.searchLine().setText(QStringLiteral("zztest"));
        icd.applySearch();
        // A search keeps the same rule, in code order.
        QCOMPARE(column(icd.ticd, "ICDKODNO"), (QStringList{"ZZ.A", "ZZ.N"}));
    }

    void threeCodesInARowGoToTheFinalList()
    {
        Workstation w(fresh());
        w.code(QStringLiteral("ZZ.1"), QStringLiteral("ZZTEST BİR"));
        w.code(QStringLiteral("ZZ.2"), QStringLiteral("ZZTEST İKİ"));
        w.code(QStringLiteral("ZZ.3"), QStringLiteral("ZZTEST ÜÇ"));
        clinical::Fepikriztaniekle& f = w.calls->diagnosisPicker();
        RecordingDiagnoses target;
        whileShown(&f, [&] {
            // Keys go to the grid's view, and the typed letters show up in the arama line.
            QWidget* view = f.grid()->view();
            type(view, QStringLiteral("zztest"));
            QCOMPARE(f.arama()->text(), QStringLiteral("zztest"));
            for (int row = 0; row < 3; ++row) {
                // Each Enter hands over the current row; the picker stays open with an empty
                // search line for the next code.
                f.logic().ticd.moveTo(row);
                key(view, Qt::Key_Return);
                QVERIFY(f.isVisible()); // open for the next code
                QVERIFY(f.arama()->text().isEmpty());
            }
        });
        // The timer set above runs inside this call, and the call returns after Esc with the three
        // codes in row order, each in mode Final.
        w.calls->ICdKoduGetir(nullptr, DiagnosisMode::Final, target);
        QCOMPARE(target.received.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(std::get<0>(target.received[i]), DiagnosisMode::Final);
            QCOMPARE(std::get<1>(target.received[i]), QStringLiteral("ZZ.%1").arg(i + 1));
        }
        QCOMPARE(std::get<2>(target.received[1]), QStringLiteral("ZZTEST İKİ"));
        QVERIFY(!f.isVisible());
    }

    void reopenedPickerShowsTheLastSearchAndF2BringsItBack()
    {
        Workstation w(fresh());
        w.code(QStringLiteral("ZZ.1"), QStringLiteral("ZZTEST ŞİŞLİK"));
        clinical::Fepikriztaniekle& f = w.calls->diagnosisPicker();
        RecordingDiagnoses target;
        // A refusing list leaves the picker as it was.
        target.refuse = true; // the list refuses: the picker stays as it was
        whileShown(&f, [&] {
            type(f.grid()->view(), QStringLiteral("şişlik"));
            key(f.grid()->view(), Qt::Key_Return);
        });
        w.calls->ICdKoduGetir(nullptr, DiagnosisMode::Prescription, target);
        // The typed search is remembered even though its pick was refused.
        QCOMPARE(f.logic().lastSearch(), QStringLiteral("şişlik"));

        QStringList shownOnReopening;
        whileShown(&f, [&] {
            // Reopened with an empty search line but still listing the last search's rows; F2 puts
            // that search back into the line.
            QVERIFY(f.arama()->text().isEmpty());
            shownOnReopening = column(f.logic().ticd, "ICDKODNO");
            key(f.grid()->view(), Qt::Key_F2);
            QCOMPARE(f.arama()->text(), QStringLiteral("şişlik"));
        });
        w.calls->ICdKoduGetir(nullptr, DiagnosisMode::Prescription, target);
        QCOMPARE(shownOnReopening, QStringList{"ZZ.1"});
        // Both openings were refused, so nothing was received.
        QVERIFY(target.received.isEmpty());
    }

    // ---------------------------------------------------------------- ICD code list

    void passiveTickIsSavedAndHidesTheCode()
    {
        Workstation w(fresh());
        w.code(QStringLiteral("ZZ.1"), QStringLiteral("ZZTEST KOD"));
        w.code(QStringLiteral("ZZ.2"), QStringLiteral("ZZTEST KOD İKİ"), QStringLiteral("1"));
        clinical::Ficdkodliste list(w.session);
        list.show();
        QTreeWidget* tree = list.tree();
        // Groups in name order, every one open, codes under them.
        QVERIFY(tree->topLevelItemCount() >= 2);
        QTreeWidgetItem* zz = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QVERIFY(tree->topLevelItem(i)->isExpanded());
            if (tree->topLevelItem(i)->text(0) == QStringLiteral("ZZ TEST"))
                zz = tree->topLevelItem(i);
        }
        QVERIFY(zz);
        QCOMPARE(zz->childCount(), 2);
        // ZZ.2 was stored with pasif '1', so it shows ticked in the passive column.
        QCOMPARE(zz->child(1)->checkState(clinical::Ficdkodliste::kPasifColumn), Qt::Checked);
        // Codes cannot be edited in the tree.
        QVERIFY(!(zz->child(0)->flags() & Qt::ItemIsEditable));

        clinical::FepikriztaniekleLogic& icd = w.calls->diagnosisPicker().logic();
        icd.searchLine().setText(QStringLiteral("zztest"));
        icd.applySearch();
        // Before any change the search lists only the active ZZ.1.
        QCOMPARE(column(icd.ticd, "ICDKODNO"), QStringList{"ZZ.1"});

        // A tick is written to the database at once, with no separate save step: ZZ.1 becomes '1'
        // and ZZ.2 '0'.
        zz->child(0)->setCheckState(clinical::Ficdkodliste::kPasifColumn, Qt::Checked);
        zz->child(1)->setCheckState(clinical::Ficdkodliste::kPasifColumn, Qt::Unchecked);
        QCOMPARE(w.scalar("select pasif from icdkod where icdkodno = 'ZZ.1'").toString(), QStringLiteral("1"));
        QCOMPARE(w.scalar("select pasif from icdkod where icdkodno = 'ZZ.2'").toString(), QStringLiteral("0"));
        icd.applySearch();
        // A new search reflects the change: only ZZ.2 is listed.
        QCOMPARE(column(icd.ticd, "ICDKODNO"), QStringList{"ZZ.2"});
        list.close();
        // Closing the list closes its dataset.
        QVERIFY(!list.logic().ticd.isOpen());
        QVERIFY(w.msg.isEmpty());
    }

    // ---------------------------------------------------------------- drug picker

    void drugsAreAddedOneAfterAnother()
    {
        Workstation w(fresh());
        w.drug(QStringLiteral("ZZ-1"), QStringLiteral("ZZİLAÇ ŞURUP"), QStringLiteral("1"));
        w.drug(QStringLiteral("ZZ-2"), QStringLiteral("ZZİLAÇ TABLET"), QStringLiteral("0"));
        w.drug(QStringLiteral("ZZ-3"), QStringLiteral("ZZİLAÇ KREM"), QVariant());
        clinical::Filacsec& f = w.calls->drugPicker();
        RecordingDrugs target;
        QWidget caller;
        caller.move(300, 200);
        whileShown(&f, [&] {
            QWidget* view = f.grid()->view();
            type(view, QStringLiteral("zzilaç"));
            // In Turkish name order, KREM comes before ŞURUP and ŞURUP before TABLET.
            QCOMPARE(column(f.logic().ttumilaclar, "ILACNO"), (QStringList{"ZZ-3", "ZZ-1", "ZZ-2"}));
            // Red with white text unless AKTIF is above 0; a red drug can still be chosen.
            const auto background = [&](int row) { return f.grid()->model()->index(row, 0).data(Qt::BackgroundRole); };
            // Row 0 is ZZ-3 with no AKTIF: red with white text. Row 1 is ZZ-1 with AKTIF 1: no
            // background. Row 2 is ZZ-2 with AKTIF 0: red.
            QCOMPARE(background(0).value<QColor>(), QColor(Qt::red));
            QCOMPARE(f.grid()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
            QVERIFY(!background(1).isValid());
            QCOMPARE(background(2).value<QColor>(), QColor(Qt::red));
            // The red ZZ-2 is chosen twice. The row stays current after each Enter, the search
            // line empties after the first, and the picker stays open.
            f.logic().ttumilaclar.moveTo(2);
            key(view, Qt::Key_Return);
            QVERIFY(f.arama()->text().isEmpty());
            key(view, Qt::Key_Return);
            QVERIFY(f.isVisible());
        });
        w.calls->ilacadiGetir(&caller, 1, target);
        QCOMPARE(target.received.size(), 2);
        for (const clinical::ChosenDrug& d : std::as_const(target.received)) {
            QCOMPARE(d.ilacNo, QStringLiteral("ZZ-2"));
            QCOMPARE(d.ilacAdi, QStringLiteral("ZZİLAÇ TABLET"));
            // AKTIF arrives as text.
            QCOMPARE(d.aktif, QStringLiteral("0"));
        }
        // The picker opens 160 pixels right of and 40 below the caller's position.
        QCOMPARE(f.pos(), caller.pos() + QPoint(160, 40));

        // Reopened: the last search's rows, with an empty search line.
        QStringList shown;
        whileShown(&f, [&] {
            QVERIFY(f.arama()->text().isEmpty());
            shown = column(f.logic().ttumilaclar, "ILACNO");
        });
        w.calls->ilacadiGetir(&caller, 1, target);
        // Reopened with an empty line, the rows of the last search are still listed.
        QCOMPARE(shown, (QStringList{"ZZ-3", "ZZ-1", "ZZ-2"}));
    }

    void aNarrowedSearchStillReadsTheWholeList()
    {
        Workstation w(fresh());
        w.drug(QStringLiteral("ZZ-1"), QStringLiteral("ZZİLAÇ ŞURUP"));
        clinical::FilacsecLogic& drugs = w.calls->drugPicker().logic();
        drugs.searchLine().setText(QStringLiteral("zzila"));
        drugs.applySearch();
        // The first search counts as not narrowed.
        QVERIFY(!drugs.query().lastWasNarrow());
        // Another workstation adds a drug between two keys; the narrowed search finds it, in name order.
        w.drug(QStringLiteral("ZZ-4"), QStringLiteral("ZZİLAÇ DAMLA"));
        drugs.searchLine().type(QChar(u'ç'));
        drugs.applySearch();
        // One more character makes a narrowed search, yet it still finds ZZ-4, added after the
        // previous search, listed before ŞURUP in name order.
        QVERIFY(drugs.query().lastWasNarrow());
        QCOMPARE(column(drugs.ttumilaclar, "ILACNO"), (QStringList{"ZZ-4", "ZZ-1"}));
        // Shorter again: every drug may match, the list's order index is walked.
        drugs.searchLine().clear();
        drugs.applySearch();
        // Clearing the line makes the next search not narrowed again.
        QVERIFY(!drugs.query().lastWasNarrow());
        QVERIFY(w.msg.isEmpty());
    }

    // ---------------------------------------------------------------- composer

    void composerBuildsTheTextFromPhrases()
    {
        Workstation w(fresh());
        // Two phrases in section 1 and one in section 2, each with an eackno from the generator.
        w.exec("delete from epikrizgrup");
        w.exec("insert into epikrizgrup (egrupno, eaciklama, eackno) values (1, 'Baş Ağrısı', gen_id(epikrizacknosay, "
               "1))");
        w.exec("insert into epikrizgrup (egrupno, eaciklama, eackno) values (1, 'Ateş', gen_id(epikrizacknosay, 1))");
        w.exec("insert into epikrizgrup (egrupno, eaciklama, eackno) values (2, 'Ağrı Kesici', gen_id(epikrizacknosay, "
               "1))");
        clinical::Fepikrizolustur& f = w.calls->composer();
        whileShown(&f, [&] {
            QCOMPARE(f.windowTitle(), QStringLiteral("EPİKRİZ ŞİKAYET OLUŞTURMA"));
            // The text the screen was opened with, here two blanks, is shown first.
            QCOMPARE(f.deger()->toPlainText(), QStringLiteral("  "));
            QListView* list = f.liste();
            // Only the phrases of the opening section are listed.
            QCOMPARE(list->model()->rowCount(), 2); // section 1 only
            type(list, QStringLiteral("a"));
            QCOMPARE(list->model()->rowCount(), 2); // one character filters nothing
            type(list, QStringLiteral("ğr"));
            QCOMPARE(f.arama()->text(), QStringLiteral("ağr"));
            QCOMPARE(list->model()->rowCount(), 1);
            list->setCurrentIndex(list->model()->index(0, 0));
            key(list, Qt::Key_Return);
            QVERIFY(f.arama()->text().isEmpty());
            // Enter adds the chosen phrase; with the blank starting text the result is just that
            // phrase.
            QCOMPARE(list->model()->rowCount(), 2); // Enter removes the filter at once
            QCOMPARE(f.deger()->toPlainText(), QStringLiteral("Baş Ağrısı"));

            // Ctrl+Enter asks first; Cancel adds nothing.
            type(list, QStringLiteral("sol kulak ağrısı"));
            // Ctrl+Enter asks before adding the typed line to the library; Cancel keeps the line
            // and adds nothing.
            w.msg.answerNext(ui::MessageAnswer::Cancel);
            key(list, Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(w.msg.last().text, QStringLiteral("Kütüphaneye eklemek istiyormusunuz?"));
            QCOMPARE(w.msg.last().caption, QStringLiteral("Onay"));
            QCOMPARE(f.arama()->text(), QStringLiteral("sol kulak ağrısı"));
            // With the default answer, the capitalised line joins the text after ", " and becomes
            // a third phrase of the section.
            key(list, Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(f.arama()->text().isEmpty());
            QCOMPARE(f.deger()->toPlainText(), QStringLiteral("Baş Ağrısı, Sol Kulak Ağrısı"));
            QCOMPARE(list->model()->rowCount(), 3);
            // An empty line asks nothing and adds nothing, by key or by button.
            w.msg.clear();
            key(list, Qt::Key_Return, Qt::ControlModifier);
            type(list, QStringLiteral("  "));
            f.ekleButton()->click();
            QVERIFY(w.msg.isEmpty());
            QCOMPARE(list->model()->rowCount(), 3);
            // F5 moves the focus to the text and F3 back to the list.
            key(list, Qt::Key_F5);
            QCOMPARE(QApplication::focusWidget(), f.deger());
            type(f.deger(), QStringLiteral("  "));
            key(f.deger(), Qt::Key_F3);
            QCOMPARE(QApplication::focusWidget(), list);
        });
        // The call returns the composed text once Esc has closed the screen.
        QCOMPARE(w.calls->ackgetir(nullptr, 1, QStringLiteral("  ")), QStringLiteral("Baş Ağrısı, Sol Kulak Ağrısı"));
        // The added phrase is stored in section 1 with an eackno, making four rows.
        QCOMPARE(w.scalar("select count(*) from epikrizgrup where egrupno = 1 and eaciklama = 'Sol Kulak Ağrısı' "
                          "and eackno is not null")
                     .toInt(),
                 1);
        QCOMPARE(w.scalar("select count(*) from epikrizgrup").toInt(), 4);
        // The group dataset is closed once the composer closes.
        QVERIFY(!f.logic().tgrup.isOpen());
    }

    void composerDeletesAPhraseOnlyWhenConfirmed()
    {
        Workstation w(fresh());
        w.exec("delete from epikrizgrup");
        w.exec(
            "insert into epikrizgrup (egrupno, eaciklama, eackno) values (3, 'Diyabet', gen_id(epikrizacknosay, 1))");
        clinical::FepikrizolusturLogic& logic = w.calls->composer().logic();
        // Opened on section 3 through the logic alone, without showing the window.
        logic.open(3, QString());
        logic.formShow();
        w.msg.answerNext(ui::MessageAnswer::Cancel);
        // Cancel keeps the phrase and returns false; the next, default answer deletes it from the
        // database and from the list.
        QVERIFY(!logic.deletePhrase(0));
        QCOMPARE(w.msg.last().text, QStringLiteral("Silmek istediğinizden eminmisiniz?"));
        QVERIFY(logic.deletePhrase(0));
        QCOMPARE(w.scalar("select count(*) from epikrizgrup where egrupno = 3").toInt(), 0);
        QCOMPARE(logic.visibleCount(), 0);
    }

    void capitalisedPhrase_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("words") << QStringLiteral("sol kulak ağrısı") << QStringLiteral("Sol Kulak Ağrısı");
        // Outer blanks are trimmed, the double blank inside is kept.
        QTest::newRow("blanks around") << QStringLiteral("  ateş  yok ") << QStringLiteral("Ateş  Yok");
        QTest::newRow("Turkish first letters stay")
            << QStringLiteral("ishal ıslak çok") << QStringLiteral("Ishal ıslak çok");
        // Only a letter after a blank is raised, so a mark at the start or a hyphen leaves the
        // next letter small.
        QTest::newRow("marks") << QStringLiteral("(a) b-c") << QStringLiteral("(a) B-c");
    }
    void capitalisedPhrase()
    {
        QCOMPARE(clinical::FepikrizolusturLogic::capitalised(FETCHED(QString, line)), FETCHED(QString, phrase));
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
