// The catalogue screens on a real database under the offscreen platform:
// services and their search and colours, service types and groups, clinics,
// doctors, provinces and districts, with the database's refusals as the
// user sees them.
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"
#include "fields.h"
#include "src/catalogues/columnfilters.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/catalogues/screens/fdoktor.h"
#include "src/catalogues/screens/fhizmet.h"
#include "src/catalogues/screens/fhizmettur.h"
#include "src/catalogues/screens/fhizmetturgrup.h"
#include "src/catalogues/screens/fililce.h"
#include "src/catalogues/screens/fservis.h"
#include "src/catalogues/screens/cataloguescreens.h"
#include "src/core/fgirislogic.h"
#include "src/core/mainmenu.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using catalogues::CatalogueGrid;
using db::Query;
using ui::MessageAnswer;

namespace {

// A logged-in workstation with the six catalogue screens.
struct Workstation {
    // Members are built in the order they are declared, so the message service must come before
    // the session that takes it. The program directory must come before the login logic that is
    // given its path. The service records every message the screens show and hands back the
    // scripted answers; the tests read it through texts(), last() and isEmpty().
    ui::ScriptedMessageService msg;
    core::Session session{msg};
    QTemporaryDir programDir;
    core::FgirisLogic giris{session, programDir.path()};
    // The screens are held by pointer so the constructor can build them only after the login below
    // has succeeded. Every screen is given the logged-in session.
    std::unique_ptr<catalogues::Fhizmet> fhizmet;
    std::unique_ptr<catalogues::Fhizmettur> fhizmettur;
    std::unique_ptr<catalogues::Fhizmetturgrup> fhizmetturgrup;
    std::unique_ptr<catalogues::Fservis> fservis;
    std::unique_ptr<catalogues::Fdoktor> fdoktor;
    std::unique_ptr<catalogues::Fililce> fililce;

    // Logs in as admin to the database the test was given. A failed login ends the whole run with
    // qFatal, and the message names every text the login showed, joined by '|'. A failed QVERIFY
    // here would only leave the constructor, and the test would go on without a session.
    explicit Workstation(const QString& databaseName)
    {
        if (giris.login(databaseName, QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
        fhizmet = std::make_unique<catalogues::Fhizmet>(session);
        fhizmettur = std::make_unique<catalogues::Fhizmettur>(session);
        fhizmetturgrup = std::make_unique<catalogues::Fhizmetturgrup>(session);
        fservis = std::make_unique<catalogues::Fservis>(session);
        fdoktor = std::make_unique<catalogues::Fdoktor>(session);
        fililce = std::make_unique<catalogues::Fililce>(session);
    }
    // Each dialog is hidden first, then every screen is destroyed, and only then is the session's
    // database disconnected. The screens therefore never outlive the connection their datasets
    // read from.
    ~Workstation()
    {
        for (QDialog* d : std::initializer_list<QDialog*>{fhizmet.get(), fhizmettur.get(), fhizmetturgrup.get(),
                                                          fservis.get(), fdoktor.get(), fililce.get()})
            d->hide();
        fhizmet.reset();
        fhizmettur.reset();
        fhizmetturgrup.reset();
        fservis.reset();
        fdoktor.reset();
        fililce.reset();
        session.dbase.disconnect();
    }
    // Every query in the tests runs in the session's own transaction, the same one the screens
    // use.
    db::Transaction& ses() { return session.ses; }
    // Runs one query with named parameters and returns the single value it reads. For example,
    // scalar("select count(*) from lhizmet") returns the row count as a QVariant.
    QVariant scalar(const QString& sql, const QVariantHash& params = {}) { return Query::scalar(ses(), sql, params); }
    // The statement is committed at once, but the transaction stays open with commitRetaining. A
    // row inserted here is committed before a screen reloads, and later helper calls keep working
    // in the same transaction.
    void exec(const QString& sql, const QVariantHash& params = {})
    {
        Query::execute(ses(), sql, params);
        ses().commitRetaining();
    }
};

// Types a value into the cell of `field` in the grid's current row, as the cell editor hands it over.
void setCell(CatalogueGrid* grid, const QString& field, const QVariant& value)
{
    // The grid's columns are searched for the one bound to `field`. Its cell in the dataset's
    // current row is then set through the model with EditRole, the same call the cell editor
    // makes. A QVERIFY inside a helper only leaves the helper, so a failure is reported but the
    // calling test goes on.
    const ui::DatasetModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->column(c).field == field) {
            // The row is the dataset's current row, not the view's selection, so a locate() just
            // before this call picks the row that is edited.
            const int row = grid->model()->dataset().currentRow();
            QVERIFY(grid->model()->setData(m->index(row, c), value, Qt::EditRole));
            return;
        }
    }
    // Reaching here means no column of the grid shows `field`, which is reported as a failure
    // instead of silently doing nothing.
    QFAIL(qPrintable(QStringLiteral("no column %1").arg(field)));
}

// Checks or unchecks a check-box cell as a click does.
void setCheck(CatalogueGrid* grid, const QString& field, bool on)
{
    // Works the same way as setCell, but through CheckStateRole with Qt::Checked or Qt::Unchecked,
    // which is the role a click on a check box sends.
    const ui::DatasetModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->column(c).field == field) {
            const int row = grid->model()->dataset().currentRow();
            QVERIFY(grid->model()->setData(m->index(row, c), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no column %1").arg(field)));
}

// Sends one key press and release to `w`, with optional modifiers, through QTest.
void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, key, mods); }

// A service of its own, past every code the database holds.
QString addService(Workstation& w, const QString& name, const QVariant& type = {})
{
    // The counter is static and shared by every test in the run, so each call gets a new code even
    // though each test uses a fresh database. The first call gives "TK1" and the third gives
    // "TK3". When no type is given, an invalid QVariant is bound for hizmetgrupkod.
    static int n = 0;
    QString code = QStringLiteral("TK%1").arg(++n);
    w.exec(QStringLiteral("insert into lhizmet (hizmetkod, hizmetadi, hizmetgrupkod) values (:k, :a, :t)"),
           {{QStringLiteral("k"), code}, {QStringLiteral("a"), name}, {QStringLiteral("t"), type}});
    return code;
}

// The same warning is expected for a repeated, an empty and a blank service code, so the data rows
// share it.
const QString kHizmetKodu = QStringLiteral("Hizmet Kodu Boş Yada Tekrarlanmaz !");

} // namespace

// m_db is made once for the run, and each test calls fresh() on it to get a database of its own.
class TestCatalogues : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    // Builds the test database once before any test slot runs.
    void initTestCase() { m_db = std::make_unique<TestDatabase>(false); }

    // The six screens are registered under the names the menu "Tanımlamalar" enables.
    void menuItemsRegistered()
    {
        // No login is needed here: only the registry and the static menu list are checked.
        ui::ScriptedMessageService msg;
        core::Session session(msg);
        ui::ScreenRegistry screens;
        catalogues::registerCatalogueScreens(screens, session);
        // Each of the six names must be registered, and it must also be an item of the
        // "Tanımlamalar" menu that opens that screen.
        for (const QString& name : {screenname::fhizmet, screenname::fhizmettur, screenname::fhizmetturgrup,
                                    screenname::fservis, screenname::fdoktor, screenname::fililce}) {
            QVERIFY2(screens.has(name), qPrintable(name));
            const auto& items = core::mainMenuItems();
            QVERIFY(std::any_of(items.cbegin(), items.cend(), [&](const core::MenuItem& i) {
                return i.menu == QStringLiteral("Tanımlamalar") && i.screen == name;
            }));
        }
    }

    // ------------------------------------------------------------ services

    // A service typed into the grid and saved: the flags and limit the save fills in.
    void serviceSaved()
    {
        // Each test logs in to its own fresh database, so rows added by earlier tests are never
        // seen.
        Workstation w(m_db->fresh().databaseName);
        w.fhizmet->show();
        CatalogueGrid* g = w.fhizmet->grid();
        // ekle starts a new row in the grid, the cells are typed into it, and kaydet saves it.
        // kaydet returns false when the save is refused.
        g->ekle();
        setCell(g, fields::LHIZMET::HIZMETKOD, QStringLiteral("YENİ1"));
        setCell(g, fields::LHIZMET::HIZMETADI, QStringLiteral("Göğüs Röntgeni"));
        setCell(g, fields::LHIZMET::OZELFIYAT, QStringLiteral("125.50"));
        setCheck(g, fields::LHIZMET::AKTIF, true);
        QVERIFY(g->kaydet());
        // An empty message list proves the save ran without any warning or question.
        QVERIFY(w.msg.isEmpty());
        Query q(w.ses(), QStringLiteral("select hizmetadi, pasif, gunustlim, aktif, ozelfiyat from lhizmet "
                                        "where hizmetkod = 'YENİ1'"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QStringLiteral("Göğüs Röntgeni"));
        // The save fills in the fields that were not typed. "Pasif" is stored as "0" and the limit
        // as 0. The checked "Aktif" is stored as "1". The typed "125.50" reads back with three
        // decimals as "125.500".
        QCOMPARE(q.text(1), QStringLiteral("0"));
        QCOMPARE(q.integer(2), 0);
        QCOMPARE(q.text(3), QStringLiteral("1"));
        QCOMPARE(q.decimal(4).toString(), QStringLiteral("125.500"));

        // An existing service with an empty limit keeps it empty; "Pasif" unchecked stores "0".
        const QString code = addService(w, QStringLiteral("ESKİ"));
        w.fhizmet->logic().formShow();
        QVERIFY(w.fhizmet->logic().thizmet.locate(fields::LHIZMET::HIZMETKOD, code));
        // Checking and then unchecking "Pasif" leaves the row changed, so kaydet really writes it.
        // The test can then see that an empty gunustlim stays NULL and is not set to 0 as it is
        // for a new row.
        setCheck(g, fields::LHIZMET::PASIF, true);
        setCheck(g, fields::LHIZMET::PASIF, false);
        QVERIFY(g->kaydet());
        QVERIFY(w.scalar(QStringLiteral("select gunustlim from lhizmet where hizmetkod = :k"), {{"k", code}}).isNull());
        QCOMPARE(w.scalar(QStringLiteral("select pasif from lhizmet where hizmetkod = :k"), {{"k", code}}).toString(),
                 QStringLiteral("0"));
    }

    // Refusals of the services screen: the Turkish text, and the row left as it was.
    void serviceRefusals_data()
    {
        // Each row gives the kind of refusal, which the test slot turns into actions, and the
        // exact warning text it expects.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("repeated code") << "repeat" << kHizmetKodu;
        QTest::newRow("empty code") << "empty" << kHizmetKodu;
        QTest::newRow("blank code") << "blank" << kHizmetKodu;
        QTest::newRow("used service deleted") << "delete"
                                              << "Bu hizmet işlemlerde kullanılmış,silinemez!";
        QTest::newRow("used code renamed") << "rename"
                                           << "Bu hizmet işlemlerde kullanılmış, kodu değiştirilemez!";
    }
    // A service that has a line in a visit counts as used. Each kind of refusal must show its
    // warning with the caption "Uyarı" and no detail, and must leave the table as it was.
    void serviceRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        Workstation w(m_db->fresh().databaseName);
        // build::patient, build::visit and build::line chain together so that the new service gets
        // a line in a stored visit.
        const QString used = addService(w, QStringLiteral("KULLANILAN"));
        build::line(w.ses(), build::visit(w.ses(), build::patient(w.ses())), 10, used);
        w.fhizmet->show();
        CatalogueGrid* g = w.fhizmet->grid();
        db::Dataset& ds = w.fhizmet->logic().thizmet;
        // The count is taken before the refused action, so the test can check that nothing was
        // added or removed.
        const int before = w.scalar(QStringLiteral("select count(*) from lhizmet")).toInt();
        if (kind == QLatin1String("delete") || kind == QLatin1String("rename")) {
            QVERIFY(ds.locate(fields::LHIZMET::HIZMETKOD, used));
            if (kind == QLatin1String("rename"))
                setCell(g, fields::LHIZMET::HIZMETKOD, QStringLiteral("BAŞKA"));
            // For "delete" sil is called, and for "rename" kaydet is called. Both must return
            // false.
            QCOMPARE(kind == QLatin1String("delete") ? g->sil() : g->kaydet(), false);
        } else {
            g->ekle();
            // Picks the code for the new row: the used service's code for "repeat", two spaces for
            // "blank", and nothing for "empty".
            const QString code = kind == QLatin1String("repeat") ? used : kind == QLatin1String("blank") ? "  " : "";
            // For "empty" the code cell is never typed into, so the row keeps its initial empty
            // code.
            if (!code.isEmpty())
                setCell(g, fields::LHIZMET::HIZMETKOD, code);
            setCell(g, fields::LHIZMET::HIZMETADI, QStringLiteral("YENİ"));
            QVERIFY(!g->kaydet());
            // A refused insert leaves the dataset in Insert state with the typed values, so the
            // user can correct the code instead of typing the row again.
            QCOMPARE(ds.state(), db::Dataset::Insert); // left for correction
        }
        QCOMPARE(w.msg.last().text, text);
        QCOMPARE(w.msg.last().caption, QStringLiteral("Uyarı"));
        QVERIFY(w.msg.last().detail.isEmpty());
        // The total count is unchanged, and the used code is still held by exactly one row. A
        // "repeat" must not add a second row with it, and a "rename" must not change it.
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from lhizmet")).toInt(), before);
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from lhizmet where hizmetkod = :k"), {{"k", used}}).toInt(),
                 1);
        // After a refused delete, the current row is still the used service and has not moved to a
        // neighbour.
        if (kind == QLatin1String("delete"))
            QCOMPARE(ds.value(fields::LHIZMET::HIZMETKOD).toString(), used);

        // An unused service is deleted after the question.
        if (kind == QLatin1String("delete")) {
            const QString unused = addService(w, QStringLiteral("KULLANILMAYAN"));
            w.fhizmet->logic().formShow();
            QVERIFY(ds.locate(fields::LHIZMET::HIZMETKOD, unused));
            // The first sil gets Cancel to the confirmation and returns false. The second sil,
            // with no scripted answer queued, deletes the row, and its question is the last
            // message.
            w.msg.answerNext(MessageAnswer::Cancel);
            QVERIFY(!g->sil());
            QVERIFY(g->sil());
            QCOMPARE(w.msg.last().text, QStringLiteral("Kayıt silinsin mi?"));
            QCOMPARE(
                w.scalar(QStringLiteral("select count(*) from lhizmet where hizmetkod = :k"), {{"k", unused}}).toInt(),
                0);
        }
    }

    // "Bul (F5)" over the names in either case, the empty search and "Tüm Liste (F8)".
    void serviceSearch()
    {
        // Four services are added with mixed case and the Turkish letters İ, ı and Ğ, so the
        // search has to fold them.
        Workstation w(m_db->fresh().databaseName);
        addService(w, QStringLiteral("İĞNE UYGULAMASI"));
        addService(w, QStringLiteral("Kan İğnesi"));
        addService(w, QStringLiteral("ıslak pansuman"));
        const QString other = addService(w, QStringLiteral("MUAYENE"));
        w.fhizmet->show();
        QTableView* view = w.fhizmet->grid()->view();
        db::Dataset& ds = w.fhizmet->logic().thizmet;
        // Collects the names of the rows the view does not hide, sorted. This makes the
        // comparisons independent of the grid's row order.
        const auto shown = [&] {
            QStringList names;
            for (int r = 0; r < w.fhizmet->grid()->model()->rowCount(); ++r) {
                if (!view->isRowHidden(r))
                    names << ds.valueAt(r, ds.fieldIndex(fields::LHIZMET::HIZMETADI)).toString();
            }
            names.sort();
            return names;
        };
        const QStringList all = shown();
        QVERIFY(all.contains(QStringLiteral("MUAYENE")));

        QLineEdit* arama = w.fhizmet->aramaEdit();
        // "iğne" finds "Kan İğnesi" and "İĞNE UYGULAMASI" but not "ıslak pansuman". In the sorted
        // list "Kan İğnesi" comes first, because QStringList::sort orders by code point and 'K'
        // comes before 'İ'.
        arama->setText(QStringLiteral("iğne"));
        press(arama, Qt::Key_Return);
        QCOMPARE(shown(), (QStringList{QStringLiteral("Kan İğnesi"), QStringLiteral("İĞNE UYGULAMASI")}));
        // Only the name is searched, not the code.
        arama->setText(other);
        press(arama, Qt::Key_F5);
        QVERIFY(shown().isEmpty());
        arama->setText(QStringLiteral("ISLAK"));
        press(arama, Qt::Key_F5);
        QCOMPARE(shown(), QStringList{QStringLiteral("ıslak pansuman")});
        // The current row is one the search shows, so a delete never hits a hidden row.
        QVERIFY(!view->isRowHidden(ds.currentRow()));
        // An empty search leaves the list as it is; F8 shows everything again.
        arama->clear();
        press(arama, Qt::Key_F5);
        QCOMPARE(shown(), QStringList{QStringLiteral("ıslak pansuman")});
        // F8 brings back exactly the list seen before any search.
        press(arama, Qt::Key_F8);
        QCOMPARE(shown(), all);
    }

    // A column filter keeps the rows whose shown text holds the typed text, in
    // the Turkish fold: case ignored, I/İ/ı/i one letter, the other Turkish
    // letters apart from their plain ones; % and _ as in every search.
    void columnFilterMatching_data()
    {
        // Each row gives the text typed into the filter, the text a cell shows, and whether the
        // row should be kept.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("kept");
        QTest::newRow("lower finds capitals") << "iltihap"
                                              << "İLTİHAP" << true;
        QTest::newRow("dotless finds dotted") << "ILTIHAP"
                                              << "ıltıhap" << true;
        QTest::newRow("mixed case") << "kAn"
                                    << "Kan İğnesi" << true;
        QTest::newRow("ş is not s") << "şiş"
                                    << "SISLIK" << false;
        QTest::newRow("ş finds Ş") << "şiş"
                                   << "ŞİŞLİK" << true;
        QTest::newRow("ç is not c") << "ç"
                                    << "CAM" << false;
        QTest::newRow("ö finds Ö") << "göz"
                                   << "GÖZ MUAYENESİ" << true;
        QTest::newRow("inside the text") << "yene"
                                         << "MUAYENE" << true;
        QTest::newRow("blanks trimmed") << "  muay "
                                        << "Genel Muayene" << true;
        QTest::newRow("% any run") << "m%ne"
                                   << "MUAYENE" << true;
        QTest::newRow("_ one letter") << "mu_yene"
                                      << "MUAYENE" << true;
        QTest::newRow("quote is a quote") << "o'neil"
                                          << "O'NEIL TESTİ" << true;
        QTest::newRow("lone quote") << "'"
                                    << "MUAYENE" << false;
        QTest::newRow("number as shown") << "150"
                                         << "150,00" << true;
        QTest::newRow("not there") << "röntgen"
                                   << "MUAYENE" << false;
        QTest::newRow("empty row text") << "a"
                                        << "" << false;
        QTest::newRow("blank filter keeps all") << "   "
                                                << "" << true;
    }
    // The filter is set on column 2 only. The lambda gives each column's shown text: the row's
    // text for column 2 and "?" for any other column.
    void columnFilterMatching()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, kept);
        catalogues::ColumnFilters f;
        // Column 2 holds the filter under test. Every other column shows "?".
        f.setText(2, typed);
        QCOMPARE(f.matches([&](int column) { return column == 2 ? shown : QStringLiteral("?"); }), kept);
        // A second filter must hold too.
        f.setText(5, QStringLiteral("x"));
        QVERIFY(!f.matches([&](int column) { return column == 2 ? shown : QStringLiteral("?"); }));
        // An overlong filter is cut to its limit, never an error.
        f.setText(5, QString(5000, QLatin1Char('x')));
        QCOMPARE(f.text(5).size(), catalogues::ColumnFilters::kMaxLength);
    }

    // The services grid's filter boxes: over each text and drop-down column,
    // the drop-down matched by the name it shows; boxes and the name search
    // both apply; F8 clears them all; a hidden row is never the current one.
    void serviceColumnFilters()
    {
        // Two types are added: 901 "KAN TETKİKİ" and 902 "GÖRÜNTÜLEME". Two services get type 901,
        // one gets 902, and "ıslak pansuman" gets none.
        Workstation w(m_db->fresh().databaseName);
        w.exec(QStringLiteral("insert into hizmettur (turno, turadi, turrenk) values (901, 'KAN TETKİKİ', '255')"));
        w.exec(QStringLiteral("insert into hizmettur (turno, turadi, turrenk) values (902, 'GÖRÜNTÜLEME', '0')"));
        const QString igne = addService(w, QStringLiteral("İĞNE UYGULAMASI"), 901);
        const QString kan = addService(w, QStringLiteral("Kan Şekeri"), 901);
        const QString islak = addService(w, QStringLiteral("ıslak pansuman"));
        const QString goz = addService(w, QStringLiteral("GÖZ MUAYENESİ"), 902);
        const QStringList ours{igne, kan, islak, goz};
        // The type drop-down reads the session's shared type list, so that list is reopened to
        // pick up the two types just inserted.
        w.session.fveriler.thizmettur.close(); // the drop-down reads the new types
        w.session.fveriler.thizmettur.open();
        w.fhizmet->show();
        CatalogueGrid* grid = w.fhizmet->grid();
        QTableView* view = grid->view();
        db::Dataset& ds = w.fhizmet->logic().thizmet;
        // The dataset's index of the code field, used to tell our rows apart from the rows the
        // fresh database already holds.
        const int kod = ds.fieldIndex(fields::LHIZMET::HIZMETKOD);
        // Returns the grid column that shows `field`, or -1 if no column does.
        const auto column = [&](const QString& field) {
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->model()->column(c).field == field)
                    return c;
            }
            return -1;
        };
        // Only the four services added here are compared, so rows the fresh database already holds
        // cannot change the result.
        const auto shownOfOurs = [&] {
            QStringList codes;
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const QString code = ds.valueAt(r, kod).toString();
                if (!view->isRowHidden(r) && ours.contains(code))
                    codes << code;
            }
            codes.sort();
            return codes;
        };
        const auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        // Returns the filter box over the column of `field`. A null pointer means that column has
        // no box.
        const auto box = [&](const QString& field) { return grid->filterEdit(column(field)); };
        // With no filter typed, all four services are shown.
        QCOMPARE(shownOfOurs(), sorted(ours));
        // Check and colour columns have no box; the others do.
        QVERIFY(!box(fields::LHIZMET::AKTIF));
        QVERIFY(!box(fields::LHIZMET::PASIF));
        QVERIFY(box(fields::LHIZMET::HIZMETKOD) && box(fields::LHIZMET::HIZMETGRUPKOD));

        // Setting the box's text is enough to filter the rows; no key press is needed.
        box(fields::LHIZMET::HIZMETADI)->setText(QStringLiteral("iğne"));
        QCOMPARE(shownOfOurs(), QStringList{igne});
        // The filter moves the current row to a visible row if the current one is hidden.
        QVERIFY(!view->isRowHidden(ds.currentRow()));
        box(fields::LHIZMET::HIZMETADI)->setText(QStringLiteral("ISLAK"));
        QCOMPARE(shownOfOurs(), QStringList{islak});
        box(fields::LHIZMET::HIZMETADI)->clear();
        // The type column is matched by the type's name, not its number.
        box(fields::LHIZMET::HIZMETGRUPKOD)->setText(QStringLiteral("tetkiki"));
        QCOMPARE(shownOfOurs(), sorted({igne, kan}));
        box(fields::LHIZMET::HIZMETGRUPKOD)->setText(QStringLiteral("901"));
        QCOMPARE(shownOfOurs(), QStringList{});
        box(fields::LHIZMET::HIZMETGRUPKOD)->setText(QStringLiteral("tetkiki"));
        // Two boxes: both must hold.
        box(fields::LHIZMET::HIZMETADI)->setText(QStringLiteral("şeker"));
        QCOMPARE(shownOfOurs(), QStringList{kan});
        QVERIFY(!view->isRowHidden(ds.currentRow()));
        // For a look under a real X server: ORVELTA_SHOT_DIR names where the screen is saved.
        if (const QString dir = qEnvironmentVariable("ORVELTA_SHOT_DIR"); !dir.isEmpty())
            w.fhizmet->grab().save(dir + QStringLiteral("/fhizmet-filters.png"));
        // The name search narrows what the boxes let through.
        box(fields::LHIZMET::HIZMETADI)->clear();
        // The name box is empty again, but the type box still holds "tetkiki". Of the two type-901
        // services, only "İĞNE UYGULAMASI" contains "uygulama".
        w.fhizmet->aramaEdit()->setText(QStringLiteral("uygulama"));
        press(w.fhizmet->aramaEdit(), Qt::Key_F5);
        QCOMPARE(shownOfOurs(), QStringList{igne});
        // A row added while filtered is the one typed into and stays in sight;
        // dropping it leaves every other row where it was.
        const int rowsBefore = ds.rowCount();
        // The new row is still in Insert state with no code, which would not match "tetkiki" or
        // "uygulama". It must stay visible anyway, so the user can see what is being typed.
        grid->ekle();
        QVERIFY(ds.isEditing());
        QVERIFY(!view->isRowHidden(ds.currentRow()));
        QVERIFY(ds.value(fields::LHIZMET::HIZMETKOD).isNull());
        setCell(grid, fields::LHIZMET::HIZMETADI, QStringLiteral("YENİ"));
        // The typed name lands in the new current row, not in a row the filter hid.
        QCOMPARE(ds.valueAt(ds.currentRow(), ds.fieldIndex(fields::LHIZMET::HIZMETADI)).toString(),
                 QStringLiteral("YENİ"));
        // Dropping the new row brings the row count back to where it was.
        grid->vazgec();
        QCOMPARE(ds.rowCount(), rowsBefore);
        // F8: the search and every box cleared, every service again.
        press(w.fhizmet->aramaEdit(), Qt::Key_F8);
        QVERIFY(box(fields::LHIZMET::HIZMETGRUPKOD)->text().isEmpty());
        QCOMPARE(shownOfOurs(), sorted(ours));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            QVERIFY(!view->isRowHidden(r));
        // "Yenile" keeps a filter; opening the screen again starts without one.
        box(fields::LHIZMET::HIZMETADI)->setText(QStringLiteral("iğne"));
        // Refreshing the grid keeps the box text, and applies it to the reloaded rows.
        grid->yenile();
        QCOMPARE(shownOfOurs(), QStringList{igne});
        // Hiding and showing the screen again clears the boxes, so every service is listed.
        w.fhizmet->hide();
        w.fhizmet->show();
        QVERIFY(box(fields::LHIZMET::HIZMETADI)->text().isEmpty());
        QCOMPARE(shownOfOurs(), sorted(ours));
    }

    // A row the filters hide is never deleted, whatever the dataset's current row.
    void hiddenServiceIsNotDeleted()
    {
        // The box over the first column is set to the code of the second service. That hides the
        // first service, whose name and code do not contain that code.
        Workstation w(m_db->fresh().databaseName);
        const QString keep = addService(w, QStringLiteral("GİZLİ HİZMET"));
        const QString other = addService(w, QStringLiteral("GÖRÜNEN HİZMET"));
        w.fhizmet->show();
        CatalogueGrid* grid = w.fhizmet->grid();
        db::Dataset& ds = w.fhizmet->logic().thizmet;
        grid->filterEdit(0)->setText(other);
        // locate can still move the dataset onto the hidden row, so the dataset's current row is
        // not one the view shows.
        QVERIFY(ds.locate(fields::LHIZMET::HIZMETKOD, keep));
        // Even with OK scripted for the confirmation, sil must return false, and the hidden
        // service must still be in the table.
        w.msg.answerNext(MessageAnswer::Ok);
        QVERIFY(!grid->sil());
        QCOMPARE(
            w.scalar(QStringLiteral("select count(*) from lhizmet where hizmetkod = :k"), {{QStringLiteral("k"), keep}})
                .toInt(),
            1);
    }

    // Row colours from the service types: the type's colour, or the normal colours.
    void serviceColours_data()
    {
        QTest::addColumn<QVariant>("typeRow");  // TURRENK of the type row; invalid: no row
        QTest::addColumn<int>("typeNumber");    // HIZMETGRUPKOD of the service
        QTest::addColumn<QVariant>("expected"); // 0x00BBGGRR, or invalid for the normal colours
        // Three colours that decode as numbers: the decimal text stored in TURRENK comes back as
        // the same value, unsigned.
        QTest::newRow("red") << QVariant(QStringLiteral("255")) << 901 << QVariant(255u);
        QTest::newRow("blue") << QVariant(QStringLiteral("16711680")) << 901 << QVariant(16711680u);
        QTest::newRow("black") << QVariant(QStringLiteral("0")) << 901 << QVariant(0u);
        // A service of type 902, for which no type row exists, gets the normal colours.
        QTest::newRow("no type row") << QVariant() << 902 << QVariant();
        // An empty colour text, a NULL colour and a text that is not a number all fall back to the
        // normal colours.
        QTest::newRow("empty colour") << QVariant(QString()) << 901 << QVariant();
        QTest::newRow("NULL colour") << QVariant(QMetaType::fromType<QString>()) << 901 << QVariant();
        QTest::newRow("not a number") << QVariant(QStringLiteral("clRed")) << 901 << QVariant();
        // A service of type 0 gets the normal colours even though type 901 has a colour.
        QTest::newRow("type 0") << QVariant(QStringLiteral("255")) << 0 << QVariant();
    }
    void serviceColours()
    {
        QFETCH(QVariant, typeRow);
        QFETCH(int, typeNumber);
        QFETCH(QVariant, expected);
        Workstation w(m_db->fresh().databaseName);
        // The type row is added only when the data row gives one. Without it, no row numbered 901
        // exists.
        if (typeRow.isValid())
            w.exec(QStringLiteral("insert into hizmettur (turno, turadi, turrenk) values (901, 'TÜR', :r)"),
                   {{QStringLiteral("r"), typeRow}});
        const QString code = addService(w, QStringLiteral("RENKLİ"), typeNumber);
        w.fhizmet->show();
        db::Dataset& ds = w.fhizmet->logic().thizmet;
        QVERIFY(ds.locate(fields::LHIZMET::HIZMETKOD, code));
        // rowColour returns an optional: it holds the type's colour, or it is empty for the normal
        // colours.
        const auto c = w.fhizmet->logic().rowColour(ds.currentRow());
        QCOMPARE(c.has_value(), expected.isValid());
        if (c)
            QCOMPARE(*c, expected.toUInt());
        // The grid paints the row without failing either way.
        const QVariant bg =
            w.fhizmet->grid()->model()->data(w.fhizmet->grid()->model()->index(ds.currentRow(), 2), Qt::BackgroundRole);
        QCOMPARE(bg.isValid(), expected.isValid());
    }

    // ------------------------------------------------------------ types and groups

    // A new type and group take their numbers from the generators; the shared
    // lists, which the other screens' drop-downs read, hold them at once.
    void typesAndGroups()
    {
        // reloadAtLogin fills the shared lists, so the test can later check that a saved type and
        // group are in them without another reload.
        Workstation w(m_db->fresh().databaseName);
        w.session.fveriler.reloadAtLogin();
        w.fhizmettur->show();
        CatalogueGrid* g = w.fhizmettur->grid();
        g->ekle();
        setCell(g, fields::HIZMETTUR::TURADI, QStringLiteral("GÖRÜNTÜLEME"));
        // A new type starts with no colour, which colourText shows as "Renk Seçilmemiş".
        QCOMPARE(
            catalogues::FhizmetturLogic::colourText(w.fhizmettur->logic().thizmettur.value(fields::HIZMETTUR::TURRENK)),
            QStringLiteral("Renk Seçilmemiş"));
        // The colour is stored as its decimal text: 0x00ff8000 is 255·65536 + 128·256 = 16744448.
        // colourText shows the same value as "$00FF8000", with eight hexadecimal digits.
        w.fhizmettur->logic().setColour(0x00ff8000);
        QVERIFY(g->kaydet());
        // The _win1254 introducer gives the literal the character set the Turkish name needs. The
        // type number comes from the generator, so it is only checked to be above 0.
        const QVariant turno =
            w.scalar(QStringLiteral("select turno from hizmettur where turadi = _win1254 'GÖRÜNTÜLEME'"));
        QVERIFY(turno.toInt() > 0);
        QCOMPARE(w.scalar(QStringLiteral("select turrenk from hizmettur where turno = :t"), {{"t", turno}}).toString(),
                 QString::number(0x00ff8000));
        // The shared type list holds the new type as soon as it is saved, with no reload.
        QVERIFY(w.session.fveriler.thizmettur.locate(fields::HIZMETTUR::TURNO, turno));
        QCOMPARE(catalogues::FhizmetturLogic::colourText(QString::number(0x00ff8000)), QStringLiteral("$00FF8000"));
        // The types grid has no delete button at all.
        QVERIFY(!g->silButton()); // types are never deleted

        w.fhizmetturgrup->show();
        CatalogueGrid* gg = w.fhizmetturgrup->grid();
        gg->ekle();
        setCell(gg, fields::HIZMETTURGRUP::ALTTURADI, QStringLiteral("LABORATUVAR İŞLEMLERİ"));
        QVERIFY(gg->kaydet());
        QVERIFY(w.session.fveriler.thizmetturgrup.locate(fields::HIZMETTURGRUP::ALTTURADI,
                                                         QStringLiteral("LABORATUVAR İŞLEMLERİ")));
        // The group's number also comes from the generator, and the shared group list has it right
        // after the save.
        QVERIFY(w.session.fveriler.thizmetturgrup.value(fields::HIZMETTURGRUP::ALTTURNO).toInt() > 0);

        // A name too long for its column is refused with a Turkish sentence over the client's text.
        gg->ekle();
        setCell(gg, fields::HIZMETTURGRUP::ALTTURADI, QString(150, QLatin1Char('A')));
        QVERIFY(!gg->kaydet());
        QVERIFY(!w.msg.last().text.isEmpty());
        QVERIFY(!w.msg.last().detail.isEmpty());
        QCOMPARE(w.session.fveriler.thizmetturgrup.state(), db::Dataset::Insert);
    }

    // ------------------------------------------------------------ clinics

    void clinics()
    {
        // The clinic screen numbers new rows one above the highest servisno, so that number is
        // read first.
        Workstation w(m_db->fresh().databaseName);
        w.fservis->show();
        CatalogueGrid* g = w.fservis->grid();
        db::Dataset& ds = w.fservis->logic().tservis;
        const int highest = w.scalar(QStringLiteral("select max(servisno) from tservis")).toInt();

        // A new clinic: the next number, kind "P", order code "001".
        g->ekle();
        setCell(g, fields::TSERVIS::SERVISADI, QStringLiteral("GÖZ HASTALIKLARI"));
        QVERIFY(g->kaydet());
        Query q(w.ses(), QStringLiteral("select servisno, servistip, kliniksira from tservis where servisadi = "
                                        "_win1254 'GÖZ HASTALIKLARI'"));
        q.exec();
        QVERIFY(q.next());
        // The first clinic saved gets highest + 1, kind "P" and order code "001".
        QCOMPARE(q.integer(0), highest + 1);
        QCOMPARE(q.text(1), QStringLiteral("P"));
        QCOMPARE(q.text(2), QStringLiteral("001"));
        // The number is kept for every later step, and the query is closed before the table is
        // changed again.
        const qint64 servisno = q.integer(0);
        q.close();

        // Every save stores "P"; an order code typed in is kept.
        w.exec(QStringLiteral("update tservis set servistip = 'S' where servisno = :n"), {{"n", servisno}});
        w.fservis->logic().formShow();
        QVERIFY(ds.locate(fields::TSERVIS::SERVISNO, servisno));
        setCell(g, fields::TSERVIS::KLINIKSIRA, QStringLiteral("007"));
        QVERIFY(g->kaydet());
        QCOMPARE(w.scalar(QStringLiteral("select servistip || kliniksira from tservis where servisno = :n"),
                          {{"n", servisno}})
                     .toString(),
                 QStringLiteral("P007"));

        // An empty name is refused and the row stays for correction.
        g->ekle();
        setCell(g, fields::TSERVIS::UZDALKOD, QStringLiteral("1000"));
        QVERIFY(!g->kaydet());
        QCOMPARE(w.msg.last().text, QStringLiteral("Poliklinik adı boş olamaz!"));
        QCOMPARE(ds.state(), db::Dataset::Insert);
        g->vazgec();

        // A clinic that a visit, a service line, an appointment or a doctor names stays.
        const QVariantHash n{{"n", servisno}};
        // Runs `use` to make the clinic used, reloads the screen, puts the clinic in the current
        // row, and checks that sil is refused with the shared warning and that the row remains.
        const auto refused = [&](const QString& use) {
            w.exec(use, n);
            w.fservis->logic().formShow();
            QVERIFY(ds.locate(fields::TSERVIS::SERVISNO, servisno));
            QVERIFY(!g->sil());
            QCOMPARE(w.msg.last().text, QStringLiteral("Bu servis/poliklinik gelişlerde, hizmetlerde, randevularda "
                                                       "ya da doktor tanımlarında kullanılmış, silinemez!"));
            QCOMPARE(w.scalar(QStringLiteral("select count(*) from tservis where servisno = :n"), n).toInt(), 1);
        };
        // Each kind of use is undone before the next one, so each refusal comes from that use
        // alone.
        refused(QStringLiteral("insert into randevu (plannerkey, servisno) values ('R1', :n)"));
        w.exec(QStringLiteral("delete from randevu"));
        refused(QStringLiteral("insert into tdoktor (doktorno, servisno) values (9001, :n)"));
        w.exec(QStringLiteral("delete from tdoktor where doktorno = 9001"));
        // The visit already names the clinic through SERVISNO. The statement passed to refused is
        // only a query that changes nothing, so no further use is added.
        build::visit(w.ses(), build::patient(w.ses()), {{"SERVISNO", servisno}});
        refused(QStringLiteral("select 1 from rdb$database where :n > 0"));
        // With the visit removed, nothing uses the clinic any more, so the delete below goes
        // through.
        w.exec(QStringLiteral("delete from hastakabul where servisno = :n"), n);
        // Unused again: deleted.
        w.fservis->logic().formShow();
        QVERIFY(ds.locate(fields::TSERVIS::SERVISNO, servisno));
        QVERIFY(g->sil());
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from tservis where servisno = :n"), n).toInt(), 0);
    }

    // ------------------------------------------------------------ doctors

    void doctors()
    {
        // Doctors are numbered by hand: DOKTORNO is typed with the name and clinic, and a new
        // doctor's sertifikakod is saved as 0.
        Workstation w(m_db->fresh().databaseName);
        w.fdoktor->show();
        CatalogueGrid* g = w.fdoktor->grid();
        db::Dataset& ds = w.fdoktor->logic().tdoktor;

        g->ekle();
        setCell(g, fields::TDOKTOR::DOKTORNO, 7001);
        setCell(g, fields::TDOKTOR::DOKTORADI, QStringLiteral("ŞEYMA IŞIK"));
        setCell(g, fields::TDOKTOR::SERVISNO, 1);
        QVERIFY(g->kaydet());
        QCOMPARE(w.scalar(QStringLiteral("select sertifikakod from tdoktor where doktorno = 7001")).toInt(), 0);

        // Changing the clinic keeps the weekday columns the screen does not show.
        w.exec(QStringLiteral("update tdoktor set pazartesia1 = '09:00', cumaucret = 12.5 where doktorno = 7001"));
        w.fdoktor->logic().formShow();
        QVERIFY(ds.locate(fields::TDOKTOR::DOKTORNO, 7001));
        setCell(g, fields::TDOKTOR::SERVISNO, 2);
        QVERIFY(g->kaydet());
        QCOMPARE(w.scalar(QStringLiteral("select servisno || ' ' || pazartesia1 || ' ' || cumaucret from tdoktor "
                                         "where doktorno = 7001"))
                     .toString(),
                 QStringLiteral("2 09:00 12.50"));

        // No number, a repeated number.
        g->ekle();
        setCell(g, fields::TDOKTOR::DOKTORADI, QStringLiteral("NUMARASIZ"));
        QVERIFY(!g->kaydet());
        QCOMPARE(w.msg.last().text, QStringLiteral("Doktor No boş olamaz!"));
        setCell(g, fields::TDOKTOR::DOKTORNO, 7001);
        QVERIFY(!g->kaydet());
        QCOMPARE(w.msg.last().text, QStringLiteral("Bu Doktor No başka bir kayıtta kullanılıyor!"));
        QCOMPARE(ds.state(), db::Dataset::Insert);
        g->vazgec();
    }

    // A doctor that stored records name can be neither deleted nor renumbered.
    void usedDoctor_data()
    {
        // "visit" and "line" are handled by the test slot with builders. The other rows are SQL
        // statements that are run as they stand.
        QTest::addColumn<QString>("use");
        QTest::newRow("visit") << "visit";
        QTest::newRow("service line") << "line";
        QTest::newRow("appointment") << "insert into randevu (plannerkey, doktorno) values ('R9', 7002)";
        QTest::newRow("epikriz") << "insert into epikriz (hastasira, doktorno) values (999999, 7002)";
    }
    void usedDoctor()
    {
        QFETCH(QString, use);
        Workstation w(m_db->fresh().databaseName);
        w.exec(QStringLiteral("insert into tdoktor (doktorno, doktoradi) values (7002, 'KULLANILAN')"));
        // Each branch makes doctor 7002 used in one way: named by a visit, named by a service
        // line, or by the row's own statement.
        if (use == QLatin1String("visit")) {
            build::visit(w.ses(), build::patient(w.ses()), {{"DOKTORNO", 7002}});
        } else if (use == QLatin1String("line")) {
            const qint64 detay = build::line(w.ses(), build::visit(w.ses(), build::patient(w.ses())), 5);
            // The builder's line does not name a doctor, so the line is given doctor 7002
            // afterwards.
            w.exec(QStringLiteral("update hastakabuldetay set doktorno = 7002 where hdetayno = :d"), {{"d", detay}});
        } else {
            w.exec(use);
        }
        w.fdoktor->show();
        CatalogueGrid* g = w.fdoktor->grid();
        db::Dataset& ds = w.fdoktor->logic().tdoktor;
        QVERIFY(ds.locate(fields::TDOKTOR::DOKTORNO, 7002));
        // Deleting the used doctor is refused, and the current row stays on 7002.
        QVERIFY(!g->sil());
        QCOMPARE(w.msg.last().text,
                 QStringLiteral("Bu doktor gelişlerde, hizmetlerde ya da randevularda kullanılmış, silinemez!"));
        QCOMPARE(ds.value(fields::TDOKTOR::DOKTORNO).toInt(), 7002);
        // Changing the used doctor's number is refused with its own warning, and 7002 is still the
        // only row with that number.
        setCell(g, fields::TDOKTOR::DOKTORNO, 7003);
        QVERIFY(!g->kaydet());
        QCOMPARE(w.msg.last().text, QStringLiteral("Bu doktor kayıtlarda kullanılmış, numarası değiştirilemez!"));
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from tdoktor where doktorno = 7002")).toInt(), 1);
    }

    // ------------------------------------------------------------ provinces and districts

    void provincesAndDistricts()
    {
        Workstation w(m_db->fresh().databaseName);
        // The first province of an empty table gets 1, its first district 1.
        w.exec(QStringLiteral("delete from tilce"));
        w.exec(QStringLiteral("delete from til"));
        w.fililce->show();
        CatalogueGrid* il = w.fililce->ilGrid();
        CatalogueGrid* ilce = w.fililce->ilceGrid();
        catalogues::FililceLogic& l = w.fililce->logic();
        il->ekle();
        setCell(il, fields::TIL::ILAD, QStringLiteral("ÇANKIRI"));
        QVERIFY(il->kaydet());
        // The first province gets ilkod 1, and ulke is stored as "0" when "Ülke Dışı" is not
        // checked.
        QCOMPARE(w.scalar(QStringLiteral("select ilkod || '/' || ulke from til")).toString(), QStringLiteral("1/0"));
        // The district is added under the current province, ÇANKIRI.
        ilce->ekle();
        setCell(ilce, fields::TILCE::ILCEAD, QStringLiteral("ILGAZ"));
        QVERIFY(ilce->kaydet());

        // A foreign country; unchecking "Ülke Dışı" stores "0".
        il->ekle();
        setCell(il, fields::TIL::ILAD, QStringLiteral("ALMANYA"));
        setCheck(il, fields::TIL::ULKE, true);
        QVERIFY(il->kaydet());
        QCOMPARE(w.scalar(QStringLiteral("select ilkod || '/' || ulke from til where ilad = 'ALMANYA'")).toString(),
                 QStringLiteral("2/1"));
        setCheck(il, fields::TIL::ULKE, false);
        QVERIFY(il->kaydet());
        QCOMPARE(w.scalar(QStringLiteral("select ulke from til where ilkod = 2")).toString(), QStringLiteral("0"));

        // District numbers run over all provinces; the district list follows the province.
        QCOMPARE(l.tilce.rowCount(), 0);
        // BERLİN gets ilcekod 2 because ILGAZ already holds 1 under the other province: district
        // numbers run over the whole table, not per province.
        ilce->ekle();
        setCell(ilce, fields::TILCE::ILCEAD, QStringLiteral("BERLİN"));
        QVERIFY(ilce->kaydet());
        QCOMPARE(w.scalar(QStringLiteral("select ilcekod || '/' || ilkod from tilce where ilcead = _win1254 "
                                         "'BERLİN'"))
                     .toString(),
                 QStringLiteral("2/2"));
        // Moving to a province refills the district list with that province's districts only.
        QVERIFY(l.til.locate(fields::TIL::ILKOD, 1));
        QCOMPARE(l.tilce.rowCount(), 1);
        QCOMPARE(l.tilce.value(fields::TILCE::ILCEAD).toString(), QStringLiteral("ILGAZ"));
        QVERIFY(l.til.locate(fields::TIL::ILKOD, 2));
        QCOMPARE(l.tilce.value(fields::TILCE::ILCEAD).toString(), QStringLiteral("BERLİN"));

        // No district for a province not saved yet.
        il->ekle();
        ilce->ekle();
        setCell(ilce, fields::TILCE::ILCEAD, QStringLiteral("YETİM"));
        QVERIFY(!ilce->kaydet());
        QCOMPARE(w.msg.last().text, QStringLiteral("Önce il/ülke kaydını yapınız."));
        ilce->vazgec();
        il->vazgec();

        // The admission screen's shared district list, reopened on a province choice, holds the new district.
        db::Dataset& shared = w.session.fveriler.tilce;
        shared.close();
        shared.setParam(QStringLiteral("ilkod"), 2);
        shared.open();
        QVERIFY(shared.locate(fields::TILCE::ILCEAD, QStringLiteral("BERLİN")));
    }

    // Provinces and districts that patients or visits name, or that have districts, stay.
    void usedPlaces_data()
    {
        // Each row gives the SQL that makes the place used, whether the district is deleted
        // instead of the province, and the expected warning.
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("district");
        QTest::addColumn<QString>("text");
        const QString il = QStringLiteral("Bu il/ülke hasta kayıtlarında ya da ilçelerde kullanılmış, silinemez!");
        const QString ilce = QStringLiteral("Bu ilçe hasta kayıtlarında kullanılmış, silinemez!");
        QTest::newRow("province of a patient") << "update lhasta set hil = 90" << false << il;
        QTest::newRow("province of a visit") << "update hastakabul set hil = 90" << false << il;
        // With no SQL to run, the province is used only because district 900 lies under it.
        QTest::newRow("province with a district") << "" << false << il;
        QTest::newRow("district of a patient") << "update lhasta set hilce = 900" << true << ilce;
        QTest::newRow("district of a visit") << "update hastakabul set nufuskayilce = 900" << true << ilce;
    }
    void usedPlaces()
    {
        QFETCH(QString, use);
        QFETCH(bool, district);
        QFETCH(QString, text);
        Workstation w(m_db->fresh().databaseName);
        // Province 90 and district 900 are inserted, and a patient and a visit are built that name
        // neither until the row's SQL runs.
        w.exec(QStringLiteral("insert into til (ilkod, ilad, ulke) values (90, 'YENİİL', '0')"));
        w.exec(QStringLiteral("insert into tilce (ilcekod, ilkod, ilcead) values (900, 90, 'YENİİLÇE')"));
        build::visit(w.ses(), build::patient(w.ses()));
        // The update has no where clause, so it changes every row of the table, including the
        // patient or visit just built.
        if (!use.isEmpty())
            w.exec(use);
        w.fililce->show();
        catalogues::FililceLogic& l = w.fililce->logic();
        QVERIFY(l.til.locate(fields::TIL::ILKOD, 90));
        // With province 90 current, the district list holds only district 900, and deleting it is
        // refused.
        if (district) {
            QVERIFY(!w.fililce->ilceGrid()->sil());
        } else {
            // When a patient or visit names the province, the unused district is deleted first.
            // The province's refusal then comes from that use alone.
            if (!use.isEmpty()) {
                QVERIFY(w.fililce->ilceGrid()->sil()); // the district is unused
                QCOMPARE(l.tilce.rowCount(), 0);
            }
            QVERIFY(!w.fililce->ilGrid()->sil());
        }
        // Whichever path ran, the last warning is the row's text, and province 90 is still in the
        // table.
        QCOMPARE(w.msg.last().text, text);
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from til where ilkod = 90")).toInt(), 1);
    }

    // ------------------------------------------------------------ the grid's keys

    // Enter moves along the row and saves at its end; Esc drops the row being
    // typed and, with nothing typed, closes the screen.
    void gridKeys()
    {
        // The grid's keys run on the groups screen, which has only one cell to type in.
        Workstation w(m_db->fresh().databaseName);
        w.fhizmetturgrup->show();
        // The screen is made the active window so that the key presses reach the focused grid.
        QApplication::setActiveWindow(w.fhizmetturgrup.get());
        CatalogueGrid* g = w.fhizmetturgrup->grid();
        db::Dataset& ds = w.fhizmetturgrup->logic().thizmetturgrup;
        const int before = w.scalar(QStringLiteral("select count(*) from hizmetturgrup")).toInt();
        g->view()->setFocus();
        // Insert starts a new row, and Return in its only cell saves it, adding one group.
        press(g->view(), Qt::Key_Insert);
        QCOMPARE(ds.state(), db::Dataset::Insert);
        setCell(g, fields::HIZMETTURGRUP::ALTTURADI, QStringLiteral("KEYS"));
        press(g->view(), Qt::Key_Return);
        QCOMPARE(ds.state(), db::Dataset::Browse);
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from hizmetturgrup")).toInt(), before + 1);

        // Typed in the cell editor: Enter in the row's only cell saves the row.
        press(g->view(), Qt::Key_Insert);
        press(g->view(), Qt::Key_F2);
        auto* cell = g->view()->findChild<QLineEdit*>(QStringLiteral("editor_") + fields::HIZMETTURGRUP::ALTTURADI);
        QVERIFY(cell);
        QTest::keyClicks(cell, QStringLiteral("EDITOR"));
        press(cell, Qt::Key_Return);
        QCOMPARE(ds.state(), db::Dataset::Browse);
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from hizmetturgrup where altturadi = 'EDITOR'")).toInt(), 1);

        // Esc while a row is being typed drops the row and keeps the screen open. A second Esc,
        // with nothing typed, closes the screen.
        press(g->view(), Qt::Key_Insert);
        setCell(g, fields::HIZMETTURGRUP::ALTTURADI, QStringLiteral("DROPPED"));
        press(g->view(), Qt::Key_Escape);
        QCOMPARE(ds.state(), db::Dataset::Browse);
        QVERIFY(w.fhizmetturgrup->isVisible());
        press(g->view(), Qt::Key_Escape);
        QVERIFY(!w.fhizmetturgrup->isVisible());
        // Two groups were saved, KEYS and EDITOR. DROPPED was never written.
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from hizmetturgrup")).toInt(), before + 2);

        // Closing with a row typed asks; Cancel drops it, OK saves it.
        w.fhizmetturgrup->show();
        g->ekle();
        setCell(g, fields::HIZMETTURGRUP::ALTTURADI, QStringLiteral("ASKED"));
        w.msg.answerNext(MessageAnswer::Ok);
        w.fhizmetturgrup->close();
        QCOMPARE(w.msg.last().text, QStringLiteral("Yapılan değişiklikler kaydedilsin mi?"));
        QCOMPARE(w.scalar(QStringLiteral("select count(*) from hizmetturgrup")).toInt(), before + 3);
    }
};

// Creates the application and runs the private slots in order, each data-driven slot once for
// every data row.
QTEST_MAIN(TestCatalogues)
#include "test_catalogues.moc"
