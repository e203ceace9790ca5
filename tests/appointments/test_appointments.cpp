// The appointment screens against a real database: the book and its list, the
// dialog's closing rules, copy and paste, colours, the weekly planner and its
// date range, statuses, the column width setting, and two workstations changing
// the same appointment through the test server.
#include "tests/appointments/station.h"
#include "tests/support/testdatabase.h"

#include "src/appointments/columnwidth.h"
#include "src/appointments/fhaftalikrandevulogic.h"
#include "src/appointments/frandevubilgilogic.h"
#include "src/appointments/frandevudurumlogic.h"
#include "src/appointments/frandevuplanlogic.h"
#include "src/appointments/screens/fhaftalikrandevu.h"
#include "src/appointments/screens/frandevubilgi.h"
#include "src/appointments/screens/frandevudurum.h"
#include "src/appointments/screens/frandevuplan.h"
#include "src/platform/planner/appointmentrules.h"
#include "src/platform/planner/plannerwidget.h"
#include "src/platform/ui/datasetgrid.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace appointments;
using planner::CellSpan;

namespace {

// Local date and time on the given day. Cell times below are worked as cell index × cell length in
// minutes from midnight.
QDateTime at(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); }
const QDate kDay(2031, 3, 12); // a working day well past the demo data

// A book of one clinic on kDay.
struct Book {
    // Held by reference, so the station must outlive the book.
    Station& st;
    FrandevuplanLogic logic;
    Book(Station& s, int servisno, const QDate& day = kDay) : st(s), logic(s.session)
    {
        // The status dataset is opened before the clinic and the day are chosen, which loads the
        // list.
        logic.trandevudurum.open();
        logic.setServisNo(servisno);
        logic.chooseDay(day);
    }
    // A new appointment over cells of a column, its dialog ready.
    QString create(int column, CellSpan cells) { return logic.create(column, cells); }
};

} // namespace

class TestAppointments : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The column width file lives here, away from any program folder, and goes with the test
    // object.
    QTemporaryDir m_settings;

    QString dbName() const { return m_db->params().databaseName; }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(false);
        // Every column width read or written below goes to this file. The width tests write or
        // remove it themselves.
        ColumnWidth::setFile(m_settings.filePath(QStringLiteral("orvelta.ini")));
    }

    // The clinic's interval is the cell length (0 or none: 15); the grid's first
    // row is cell 32 and the dialog's steppers move a time by one cell.
    void cellLengthFollowsTheClinic_data()
    {
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("firstRow");
        // With 15-minute cells, cell 32 starts 32 × 15 = 480 minutes after midnight, 08:00.
        QTest::newRow("none") << QVariant() << 15 << QTime(8, 0);
        QTest::newRow("zero") << QVariant(0) << 15 << QTime(8, 0);
        // 32 × 10 = 320 minutes, 05:20.
        QTest::newRow("10") << QVariant(10) << 10 << QTime(5, 20);
        // 32 × 20 = 640 minutes, 10:40.
        QTest::newRow("20") << QVariant(20) << 20 << QTime(10, 40);
        // 32 × 60 minutes is 32 hours, so no time is compared for this row.
        QTest::newRow("60") << QVariant(60) << 60 << QTime(); // cell 32 lies past the day's end
    }
    void cellLengthFollowsTheClinic()
    {
        QFETCH(QVariant, interval);
        QFETCH(int, minutes);
        QFETCH(QTime, firstRow);
        Station st(dbName());
        const int clinic = st.clinic(interval);
        st.doctor(clinic, QStringLiteral("ŞEBNEM ÇİFTÇİ"));
        Book book(st, clinic);
        QCOMPARE(book.logic.cellMinutes(), minutes);
        if (minutes < 60) // cell 32 of an hour-long grid is past the day's end
            QCOMPARE(planner::rules::startOfSpan(kDay, {32, 32}, minutes).time(), firstRow);

        // 600 minutes over the cell length gives 40 cells of 15, 60 of 10, 30 of 20 or 10 of 60.
        const int ten = 10 * 60 / minutes; // the cell starting at 10:00
        // Two cells from 10:00, so the end is two cell lengths on, for example 10:30 with
        // 15-minute cells.
        const QString key = book.create(0, {ten, ten + 1});
        FrandevubilgiLogic dialog(st.session, book.logic);
        QVERIFY(dialog.start(key));
        const QTime start = dialog.baslangic();
        QCOMPARE(start, QTime(10, 0));
        QCOMPARE(dialog.bitis(), start.addSecs(2 * minutes * 60));
        // start keeps the first 10:00. After stepping the start forward and the end back, both
        // read one cell past it: 10:15 and 10:15 with 15-minute cells.
        dialog.stepStart(+1);
        QCOMPARE(dialog.baslangic(), start.addSecs(minutes * 60));
        dialog.stepEnd(-1);
        QCOMPARE(dialog.bitis(), start.addSecs(minutes * 60));
        QCOMPARE(dialog.tarih(), kDay);
    }

    // The list holds the clinic's appointments from the day on (later days
    // included) and counts them; only the day's rows become blocks.
    void listHoldsLaterDaysButOnlyTheDayHasBlocks()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        // Doctors with AKTIF "0" or null get columns in RANSIRA order, and the one with "1" gets
        // none, as the headers below show.
        const int a = st.doctor(clinic, QStringLiteral("AHMET YILMAZ"), QStringLiteral("0"), 1);
        const int b = st.doctor(clinic, QStringLiteral("BERNA KOÇ"), QVariant(), 2);
        st.doctor(clinic, QStringLiteral("PASİF DOKTOR"), QStringLiteral("1"), 3);
        // 09:00 to 09:30 covers cells 540 / 15 = 36 and 37, the span compared below.
        const QString today = st.appointment(a, clinic, at(kDay, 9, 0), at(kDay, 9, 30), "ÇAĞLA", "ÖZ");
        st.appointment(b, clinic, at(kDay, 10, 0), at(kDay, 10, 15), "İLKER", "UÇAR");
        const QString later =
            st.appointment(b, clinic, at(kDay.addDays(3), 10, 0), at(kDay.addDays(3), 11, 0), "GÜL", "ERİŞ");
        // The day before falls outside the list, so the count is 3: two on the day and one three
        // days later.
        st.appointment(a, clinic, at(kDay.addDays(-1), 9, 0), at(kDay.addDays(-1), 9, 30), "DÜN", "GEÇTİ");

        Book book(st, clinic);
        QCOMPARE(book.logic.headers(), (QStringList{"AHMET YILMAZ", "BERNA KOÇ"}));
        QCOMPARE(book.logic.toplam(), 3);
        QCOMPARE(book.logic.blocks().size(), 2);
        const auto block = book.logic.blockOf(today);
        QVERIFY(block);
        QCOMPARE(block->column, 0);
        QCOMPARE(block->cells, (CellSpan{36, 37}));
        // AD already carries the station's <B> tags, and the caption wraps it and the surname in
        // one more bold pair.
        QCOMPARE(block->caption, QStringLiteral("<b><B>ÇAĞLA</B> ÖZ</B>"));
        QVERIFY(!book.logic.blockOf(later));
        const int laterRow = book.logic.list.rowOfKey(later);
        QVERIFY(laterRow >= 0);
        // A listed row from another day has no block, so its block key is empty.
        QVERIFY(book.logic.blockOfListRow(laterRow).isEmpty());
        QCOMPARE(book.logic.blockOfListRow(book.logic.list.rowOfKey(today)), today);
    }

    // A list longer than a reload fetches is counted by the server in the
    // background: "…" until the answer comes; a later reload's count replaces an
    // older one still running, which never shows; a write counts again.
    void longListIsCountedInTheBackground()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        const int doc = st.doctor(clinic, QStringLiteral("SAYIM"));
        // One appointment at 09:00 on each of six days from kDay.
        for (int d = 0; d < 6; ++d)
            st.appointment(doc, clinic, at(kDay.addDays(d), 9, 0), at(kDay.addDays(d), 9, 30), "GÜN", "SAYISI");
        FrandevuplanLogic logic(st.session);
        // Reloads fetch two rows at a time, so no list below is fetched whole and the count goes
        // to the server.
        logic.list.thastalar.setFetchBlock(2);
        logic.setServisNo(clinic);
        QSignalSpy shown(&logic, &PlannerBook::toplamChanged);
        // Six rows from kDay on, but only kDay's row becomes a block.
        logic.chooseDay(kDay); // six rows, two fetched
        QCOMPARE(logic.toplam(), PlannerBook::kUnknown);
        QCOMPARE(PlannerBook::toplamText(logic.toplam()), QStringLiteral("…"));
        QCOMPARE(logic.blocks().size(), 1);
        // Days 3, 4 and 5 remain, three rows. Meanwhile the count of six from the first reload may
        // still be running.
        logic.chooseDay(kDay.addDays(3)); // three rows, two fetched
        QTRY_COMPARE_WITH_TIMEOUT(logic.toplam(), 3, 10000);
        // Gives a late answer from the superseded count time to arrive, so the spy would catch it
        // if it were emitted.
        QTest::qWait(300);
        for (const auto& args : shown)
            QVERIFY2(args.at(0).toInt() != 6, "a superseded count was shown");

        // A new appointment on the shown day makes four rows, and the write starts another count.
        QVERIFY(!logic.create(0, {40, 41}).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(logic.toplam(), 4, 10000);
        QVERIFY(st.msg.isEmpty());
    }

    // A count the server cannot answer (here: no such database) is reported as
    // failed, within the connection's bound, with the engine's words.
    void backgroundCountFailureIsReported()
    {
        BackgroundCount counter;
        QSignalSpy failed(&counter, &BackgroundCount::failed);
        QSignalSpy counted(&counter, &BackgroundCount::counted);
        // The path names a file in the settings directory that was never created, so connecting
        // fails.
        counter.request(TestDatabase::paramsFor(m_settings.filePath("yok.fdb")), "select count(*) from randevu", {});
        // Twenty seconds leaves room above the connection's own timeout.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QVERIFY(counted.isEmpty());
        QVERIFY(!failed.first().at(0).toString().isEmpty());
        // A failed count shows as "?", where an unknown one shows "…".
        QCOMPARE(PlannerBook::toplamText(PlannerBook::kCountFailed), QStringLiteral("?"));
    }

    // A clinic without active doctors: no columns, a line saying so, nothing fails.
    void clinicWithoutDoctorsShowsAnEmptyGrid()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        // The only doctor is inactive, so the grid gets no column, yet the appointment still
        // counts in the list.
        const int gone = st.doctor(clinic, QStringLiteral("AYRILDI"), QStringLiteral("1"));
        st.appointment(gone, clinic, at(kDay, 9, 0), at(kDay, 9, 30), "ESKİ", "RANDEVU");
        Frandevuplan screen(st.session);
        screen.logic().setServisNo(clinic);
        screen.logic().chooseDay(kDay);
        QVERIFY(st.msg.isEmpty());
        QCOMPARE(screen.planner1()->columnCount(), 0);
        QCOMPARE(screen.planner1()->blockCount(), 0);
        QCOMPARE(screen.logic().toplam(), 1);
        QCOMPARE(screen.logic().emptyText(), QStringLiteral("Bu poliklinikte randevu verilecek etkin doktor yok."));
        // With no column 0 there is nothing to create on, and the key comes back empty.
        QVERIFY(screen.logic().create(0, {40, 40}).isEmpty());
    }

    // Opening shows the server's date with " 00:00"; a chosen day only the date.
    void openShowsTheServerDate()
    {
        Station st(dbName());
        FrandevuplanLogic logic(st.session);
        logic.formShow();
        // The date is read from the server, not the workstation clock, so the check holds when the
        // two differ.
        const QDate server = db::serverDate(st.session.ses);
        QCOMPARE(logic.day(), server);
        QCOMPARE(logic.tarihText(), server.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 00:00"));
        logic.chooseDay(kDay);
        QCOMPARE(logic.tarihText(), QStringLiteral("12.03.2031"));
    }

    // How the dialog is closed decides whether the new appointment survives:
    // it needs a given name or a surname; a note or a status alone does not keep it.
    void closingRules_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("gad");
        QTest::addColumn<QString>("soyad");
        QTest::addColumn<QString>("rnot");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Kapat, nothing typed") << "kapat"
                                              << ""
                                              << ""
                                              << "" << false;
        QTest::newRow("Kapat, note only") << "kapat"
                                          << ""
                                          << ""
                                          << "kontrol" << false;
        QTest::newRow("Kaydet, note only") << "kaydet"
                                           << ""
                                           << ""
                                           << "kontrol" << false;
        // An empty button name calls neither kapat nor kaydet. Only closing() runs, as when the
        // window's close box is used.
        QTest::newRow("close box, note only") << ""
                                              << ""
                                              << ""
                                              << "kontrol" << false;
        QTest::newRow("Kaydet, surname only") << "kaydet"
                                              << ""
                                              << "ŞENGÜL"
                                              << "" << true;
        QTest::newRow("Kapat, surname typed") << "kapat"
                                              << ""
                                              << "ŞENGÜL"
                                              << "" << true;
        QTest::newRow("close box, name typed") << ""
                                               << "IŞIL"
                                               << ""
                                               << "" << true;
    }
    void closingRules()
    {
        QFETCH(QString, button);
        QFETCH(QString, gad);
        QFETCH(QString, soyad);
        QFETCH(QString, rnot);
        QFETCH(bool, kept);
        Station st(dbName());
        const int clinic = st.clinic(15);
        st.doctor(clinic, QStringLiteral("NAZ ÖZ"));
        Book book(st, clinic);
        // create inserts the row at once, so it exists before the dialog opens, whatever the
        // dialog does later.
        const QString key = book.create(0, {40, 41});
        QCOMPARE(st.count(QStringLiteral("plannerkey = :k"), {{"k", key}}), 1);
        FrandevubilgiLogic dialog(st.session, book.logic);
        QVERIFY(dialog.start(key));
        dialog.setText(QStringLiteral("GAD"), gad);
        dialog.setText(QStringLiteral("SOYAD"), soyad);
        dialog.setText(QStringLiteral("RNOT"), rnot);
        // Every row sets a status, but it is stored only when a name keeps the row.
        dialog.setDurum(QStringLiteral("2"));
        if (button == QLatin1String("kapat"))
            QVERIFY(dialog.kapat());
        else if (button == QLatin1String("kaydet"))
            QVERIFY(dialog.kaydet());
        // Keeping or deleting the new row is decided here, after whichever button was pressed.
        dialog.closing();
        QCOMPARE(st.count(QStringLiteral("plannerkey = :k"), {{"k", key}}), kept ? 1 : 0);
        QCOMPARE(bool(book.logic.blockOf(key)), kept);
        if (kept) {
            QCOMPARE(st.stored(key, "SOYAD").toString(), soyad);
            QCOMPARE(st.stored(key, "AD").toString(), "<B>" + gad + "</B>");
            QCOMPARE(st.stored(key, "GERCEKLESTI").toString(), QStringLiteral("2"));
        }
    }

    // "İptal" asks first; OK deletes this appointment and no other, even when the
    // list's next row has no names.
    void iptalDeletesOnlyItsOwnAppointment()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        const int doc = st.doctor(clinic, QStringLiteral("ECE TAŞ"));
        Book book(st, clinic);
        const QString a = book.create(0, {40, 40});
        // Inserted directly with empty names at 11:00, so it follows a (10:00) in the list once
        // the reload brings it in.
        const QString b = st.appointment(doc, clinic, at(kDay, 11, 0), at(kDay, 11, 15), "", "");
        book.logic.reload();
        FrandevubilgiLogic dialog(st.session, book.logic);
        QVERIFY(dialog.start(a));
        dialog.setText(QStringLiteral("GAD"), QStringLiteral("ÖMER"));

        // The confirmation is answered Cancel, so iptal returns false and the row stays.
        st.msg.answerNext(ui::MessageAnswer::Cancel);
        QVERIFY(!dialog.iptal());
        QCOMPARE(st.msg.last().text, QStringLiteral("Silmek istediğinizden eminmisiniz?"));
        QCOMPARE(st.msg.last().caption, QStringLiteral("Uyarı"));
        QCOMPARE(st.count(QStringLiteral("plannerkey = :k"), {{"k", a}}), 1);

        // This time no Cancel is queued, and the row is gone once the dialog closes.
        QVERIFY(dialog.iptal());
        dialog.closing();
        QCOMPARE(st.count(QStringLiteral("plannerkey = :k"), {{"k", a}}), 0);
        QCOMPARE(st.count(QStringLiteral("plannerkey = :k"), {{"k", b}}), 1);
        QVERIFY(!book.logic.blockOf(a));
        QVERIFY(book.logic.blockOf(b));
    }

    // AD is "<B>" + GAD + "</B>" cut at 30 characters; GAD keeps the whole name.
    void displayNameIsCutAtThirtyCharacters()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        st.doctor(clinic, QStringLiteral("UFUK GÜR"));
        Book book(st, clinic);
        const QString key = book.create(0, {40, 40});
        FrandevubilgiLogic dialog(st.session, book.logic);
        QVERIFY(dialog.start(key));
        // "<B>" + 28 characters + "</B>" makes 35. Cut at 30, AD keeps "<B>" and the first 27
        // characters, losing the name's last letter and the closing tag.
        const QString longName = QStringLiteral("ŞEHRİBAN GÜLİZAR NİLÜFER ÇİĞ"); // 28 characters
        dialog.setText(QStringLiteral("GAD"), longName);
        QVERIFY(dialog.kaydet());
        QCOMPARE(st.stored(key, "GAD").toString(), longName);
        QCOMPARE(st.stored(key, "AD").toString(), ("<B>" + longName + "</B>").left(30));
    }

    // Copy with nothing selected leaves nothing to paste; a copied 3-cell block
    // pasted into another column is a new 3-cell appointment with the copied
    // texts, entered by the current user today.
    void copyAndPaste()
    {
        Station st(dbName());
        // 20-minute cells: cell 36 starts at 36 × 20 = 720 minutes, 12:00.
        const int clinic = st.clinic(20);
        st.doctor(clinic, QStringLiteral("BİRİNCİ"), QStringLiteral("0"), 1);
        const int second = st.doctor(clinic, QStringLiteral("İKİNCİ"), QStringLiteral("0"), 2);
        Book book(st, clinic);

        // An empty key copies nothing, so the paste creates no row for the second doctor.
        book.logic.kopyala(QString());
        QVERIFY(book.logic.yapistir(1, 40).isEmpty());
        QCOMPARE(st.count(QStringLiteral("doktorno = :d"), {{"d", second}}), 0);

        // Cells 36 to 38 run from 12:00 to 48 × 20... no: to 39 × 20 = 780 minutes, 13:00.
        const QString source = book.create(0, {36, 38});
        QVERIFY(book.logic.list.locate(source));
        book.logic.list.setValue(QStringLiteral("GAD"), QStringLiteral("NİLAY"));
        book.logic.list.setValue(QStringLiteral("SOYAD"), QStringLiteral("KÖSE"));
        book.logic.list.setValue(QStringLiteral("RNOT"), QStringLiteral("ilk muayene\naç gelecek"));
        book.logic.list.setValue(QStringLiteral("GERCEKLESTI"), QStringLiteral("3"));
        book.logic.list.setValue(QStringLiteral("KURUMGRUPNO"), 7);
        // Set on the source but expected null on the copy.
        book.logic.list.setValue(QStringLiteral("EVTEL"), QStringLiteral("(212)5551234"));
        QCOMPARE(book.logic.list.save(), WriteResult::Done);
        // Gives the source an old user and date, so the paste's own stamps can be told apart from
        // copied ones.
        st.exec(QStringLiteral("update randevu set ranalan = 'ESKİ', ranvertar = date '2020-01-01' "
                               "where plannerkey = :k"),
                {{"k", source}});
        book.logic.reload();

        book.logic.kopyala(source);
        // Column 1 is the second doctor. Cell 45 starts at 45 × 20 = 900 minutes, 15:00. Three
        // cells, as in the source, end at 48 × 20 = 960 minutes, 16:00.
        const QString pasted = book.logic.yapistir(1, 45);
        QVERIFY(!pasted.isEmpty());
        const auto block = book.logic.blockOf(pasted);
        QVERIFY(block);
        QCOMPARE(block->column, 1);
        QCOMPARE(block->cells, (CellSpan{45, 47}));
        QCOMPARE(st.stored(pasted, "DOKTORNO").toInt(), second);
        QCOMPARE(st.stored(pasted, "GAD").toString(), QStringLiteral("NİLAY"));
        QCOMPARE(st.stored(pasted, "SOYAD").toString(), QStringLiteral("KÖSE"));
        QCOMPARE(st.stored(pasted, "RNOT").toString(), QStringLiteral("ilk muayene\naç gelecek"));
        QCOMPARE(st.stored(pasted, "GERCEKLESTI").toString(), QStringLiteral("3"));
        QCOMPARE(st.stored(pasted, "KURUMGRUPNO").toInt(), 7);
        QVERIFY(st.stored(pasted, "EVTEL").isNull());
        QCOMPARE(st.stored(pasted, "RANALAN").toString(), st.session.kuladsoy());
        QCOMPARE(st.stored(pasted, "RANVERTAR").toDate(), QDate::currentDate());
        QCOMPARE(st.stored(pasted, "RANDEVUALISTAR").toDateTime(), at(kDay, 15, 0));
        QCOMPARE(st.stored(pasted, "TARIH").toDateTime(), at(kDay, 16, 0));
        // The source and the pasted copy, both on the day.
        QCOMPARE(book.logic.toplam(), 2);
    }

    // A status with a usable colour paints the block in it; an empty, broken or
    // missing status gives the default colours.
    void blockColoursComeFromTheStatus()
    {
        Station st(dbName());
        // Status 40 has an empty colour text and 41 a text that is not a number. "update or
        // insert" lets the test run again on the same database.
        st.exec(QStringLiteral("update or insert into randevudurum (durumno, durumadi, durumrenk) "
                               "values (40, 'BOŞ RENK', '')"));
        st.exec(QStringLiteral("update or insert into randevudurum (durumno, durumadi, durumrenk) "
                               "values (41, 'BOZUK RENK', 'mavi')"));
        // The session's status cache is read again so the book knows the two new statuses.
        st.session.fveriler.reloadAtLogin();
        const int clinic = st.clinic(15);
        const int doc = st.doctor(clinic, QStringLiteral("RENK"));
        // Status 1 comes from the database's own rows. 77 has no row, and none has no status at
        // all.
        const QString coloured = st.appointment(doc, clinic, at(kDay, 9, 0), at(kDay, 9, 15), "A", "B", "1");
        const QString empty = st.appointment(doc, clinic, at(kDay, 10, 0), at(kDay, 10, 15), "A", "B", "40");
        const QString broken = st.appointment(doc, clinic, at(kDay, 11, 0), at(kDay, 11, 15), "A", "B", "41");
        const QString none = st.appointment(doc, clinic, at(kDay, 12, 0), at(kDay, 12, 15), "A", "B");
        const QString gone = st.appointment(doc, clinic, at(kDay, 13, 0), at(kDay, 13, 15), "A", "B", "77");
        Book book(st, clinic);
        // The expected colour is parsed from the same number text the status table stores.
        const QColor bekliyor = *planner::rules::colourFromNumberText(QStringLiteral("10092543"));
        QCOMPARE(book.logic.blockOf(coloured)->colours,
                 (planner::BlockColours{bekliyor, bekliyor, bekliyor, bekliyor}));
        for (const QString& key : {empty, broken, none, gone})
            QCOMPARE(book.logic.blockOf(key)->colours, planner::rules::defaultColours());
    }

    // The book refuses a block moved to another time or doctor and writes a resize.
    void bookRefusesMovesAndWritesResizes()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        st.doctor(clinic, QStringLiteral("BİR"), QStringLiteral("0"), 1);
        st.doctor(clinic, QStringLiteral("İKİ"), QStringLiteral("0"), 2);
        Frandevuplan screen(st.session);
        screen.logic().setServisNo(clinic);
        screen.logic().chooseDay(kDay);
        const QString key = screen.logic().create(0, {40, 41});
        QVERIFY(screen.logic().list.locate(key));
        screen.logic().list.setValue(QStringLiteral("SOYAD"), QStringLiteral("TAŞINMAZ"));
        QCOMPARE(screen.logic().list.save(), WriteResult::Done);
        const planner::PlannerBlock before = *screen.planner1()->block(key);

        planner::PlannerBlock moved = before;
        moved.column = 1;
        moved.cells = {44, 45};
        // A move to another doctor and time is refused, and the stored start stays at cell 40 × 15
        // = 600 minutes, 10:00.
        QVERIFY(!screen.planner1()->changeRequest({planner::BlockChange::Move, before, moved}));
        QCOMPARE(st.stored(key, "RANDEVUALISTAR").toDateTime(), at(kDay, 10, 0));

        planner::PlannerBlock longer = before;
        longer.cells = {40, 43};
        // The accepted resize is stored through writeBlock. Cells 40 to 43 end at 44 × 15 = 660
        // minutes, 11:00, and the start is unchanged.
        QVERIFY(screen.planner1()->changeRequest({planner::BlockChange::Resize, before, longer}));
        QCOMPARE(screen.logic().writeBlock(longer), WriteResult::Done);
        QCOMPARE(st.stored(key, "TARIH").toDateTime(), at(kDay, 11, 0));
        QCOMPARE(st.stored(key, "RANDEVUALISTAR").toDateTime(), at(kDay, 10, 0));
        QCOMPARE(screen.planner1()->block(key)->cells, (CellSpan{40, 43}));
    }

    // A double booking is allowed, with a line naming the other appointment.
    void doubleBookingIsWarnedNotRefused()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        const int doc = st.doctor(clinic, QStringLiteral("ÇİFT"));
        st.appointment(doc, clinic, at(kDay, 10, 15), at(kDay, 10, 45), "SEVİM", "ÖZER");
        Frandevuplan screen(st.session);
        screen.logic().setServisNo(clinic);
        screen.logic().chooseDay(kDay);
        // Cell 41 starts at 615 minutes, 10:15, and runs one cell to 10:30, inside 10:15–10:45.
        const QString key = screen.logic().create(0, {41, 41}); // 10:15 over the other one
        QVERIFY(!key.isEmpty());
        Frandevubilgi& dialog = *screen.dialog();
        QVERIFY(dialog.load(key));
        QCOMPARE(dialog.warningLine()->text(),
                 QStringLiteral("Dikkat: doktorun bu saatte başka bir randevusu var: 10:15–10:45 SEVİM ÖZER"));
        dialog.logic().stepStart(+1);
        dialog.logic().stepEnd(+2); // 10:30–10:45, still over it
        QVERIFY(!dialog.logic().warning().isEmpty());
        // 10:45 to 11:00 begins just as the other ends, and touching does not count as overlap.
        dialog.logic().setStart(QTime(10, 45));
        dialog.logic().setEnd(QTime(11, 0)); // right after it: no warning
        QVERIFY(dialog.warningLine()->text().isEmpty());
        dialog.logic().setText(QStringLiteral("GAD"), QStringLiteral("YENİ"));
        // The double booking still saves, giving two rows for the doctor.
        QVERIFY(dialog.logic().kaydet());
        QCOMPARE(st.count(QStringLiteral("doktorno = :d"), {{"d", doc}}), 2);
    }

    // Days shown by the weekly planner and the appointments its list holds.
    void weekRange_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("lastListedEnd");
        QTest::addColumn<QDateTime>("firstLeftOut");
        const QDate tenth(2031, 4, 10);
        // No end date means seven days. An appointment ending at midnight after the seventh day is
        // listed; one ending at 00:15 that night is not.
        QTest::newRow("start only") << tenth << QDate() << 7 << at(tenth.addDays(7), 0, 0)
                                    << at(tenth.addDays(7), 0, 15);
        // Three days. One ending 16:00 on the last day is listed; one ending 09:00 the next day is
        // not.
        QTest::newRow("10th to 12th") << tenth << tenth.addDays(2) << 3 << at(tenth.addDays(2), 16, 0)
                                      << at(tenth.addDays(3), 9, 0);
        // An end before the start, or equal to it, falls back to seven days.
        QTest::newRow("end before start")
            << tenth << tenth.addDays(-2) << 7 << at(tenth.addDays(6), 16, 0) << at(tenth.addDays(7), 9, 0);
        QTest::newRow("end equal to start")
            << tenth << tenth << 7 << at(tenth.addDays(6), 16, 0) << at(tenth.addDays(7), 9, 0);
    }
    void weekRange()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, days);
        QFETCH(QDateTime, lastListedEnd);
        QFETCH(QDateTime, firstLeftOut);
        Station st(dbName());
        // The clinic's 20 minutes do not set the week's cells, which stay at 15 as checked below.
        const int clinic = st.clinic(20);
        const int doc = st.doctor(clinic, QStringLiteral("HAFTA"));
        // The half hour ending at lastListedEnd is inside the range. The quarter hour ending at
        // firstLeftOut and the one on the day before the start are both outside it.
        const QString in = st.appointment(doc, clinic, lastListedEnd.addSecs(-1800), lastListedEnd, "İÇ", "DE");
        st.appointment(doc, clinic, firstLeftOut.addSecs(-900), firstLeftOut, "DIŞ", "DA");
        st.appointment(doc, clinic, at(start.addDays(-1), 9, 0), at(start.addDays(-1), 9, 30), "ÖN", "CE");
        FhaftalikrandevuLogic week(st.session);
        week.formShow();
        week.doktorNo = doc;
        week.tarih1 = start;
        week.tarih2 = end;
        QVERIFY(week.reload());
        QCOMPARE(week.headers().size(), days);
        QCOMPARE(week.binding.columnCount(), days);
        // Only the appointment inside the range is counted and listed, as row 0.
        QCOMPARE(week.toplam(), 1);
        QCOMPARE(week.list.thastalar.rowCount(), 1);
        QCOMPARE(week.list.rowOfKey(in), 0);
        QCOMPARE(week.cellMinutes(), 15);
    }

    // The day headers of the week fit a column of the default width: the date
    // and the short day name.
    void weekHeadersFitTheColumns()
    {
        Station st(dbName());
        const int clinic = st.clinic(15);
        Fhaftalikrandevu screen(st.session);
        screen.logic().formShow();
        screen.logic().doktorNo = st.doctor(clinic, QStringLiteral("BAŞLIK"));
        screen.logic().tarih1 = QDate(2031, 9, 1);
        QVERIFY(screen.logic().reload());
        const QStringList headers = screen.planner1()->columnHeaders();
        QCOMPARE(headers.size(), 7);
        QCOMPARE(headers.first(), QStringLiteral("01.09.2031 Pzt"));
        QCOMPARE(headers.at(2), QStringLiteral("03.09.2031 Çar"));
        const QFontMetrics metrics(screen.planner1()->viewport()->font());
        // Six pixels of the default column width are left beside each header.
        for (const QString& h : headers)
            QVERIFY2(metrics.horizontalAdvance(h) <= ColumnWidth::kDefault - 6, qPrintable(h));
    }

    // No doctor or no start date: the message, nothing loaded.
    void weekNeedsDoctorAndDate()
    {
        Station st(dbName());
        FhaftalikrandevuLogic week(st.session);
        week.formShow();
        // Showing sets today as the start, but no doctor is chosen, so reload refuses.
        QCOMPARE(week.tarih1, QDate::currentDate());
        QVERIFY(!week.reload());
        QCOMPARE(st.msg.last().text, QStringLiteral("Doktor ve tarih bilgisini belirtiniz"));
        QCOMPARE(st.msg.last().caption, QStringLiteral("Uyarı"));
        QVERIFY(!week.isLoaded());
        QVERIFY(week.create(0, {40, 40}).isEmpty());
    }

    // The weekly planner moves a block to another day and time and stamps it; a
    // new appointment takes the doctor's own clinic.
    void weekMovesBlocksAndStampsThem()
    {
        Station st(dbName());
        // The doctor's home clinic has 30-minute cells, and the appointment is booked in the other
        // clinic.
        const int home = st.clinic(30), other = st.clinic(10);
        const int doc = st.doctor(home, QStringLiteral("İKİ SERVİS"));
        const QString key = st.appointment(doc, other, at(kDay, 9, 0), at(kDay, 9, 30), "TUĞBA", "ÇELİK");
        st.exec(QStringLiteral("update randevu set ranalan = 'ESKİ', ranvertar = date '2020-01-01' "
                               "where plannerkey = :k"),
                {{"k", key}});
        FhaftalikrandevuLogic week(st.session);
        week.formShow();
        week.doktorNo = doc;
        week.tarih1 = kDay;
        QVERIFY(week.reload());
        const planner::PlannerBlock before = *week.blockOf(key);
        // The week starts at kDay, so kDay is column 0.
        QCOMPARE(before.column, 0);
        planner::PlannerBlock after = before;
        // Column 2 is kDay plus two days. Cells 56 to 59 start at 56 × 15 = 840 minutes and end at
        // 60 × 15 = 900.
        after.column = 2;
        after.cells = {56, 59}; // 14:00 to 15:00
        QCOMPARE(week.writeBlock(after), WriteResult::Done);
        QCOMPARE(st.stored(key, "RANDEVUALISTAR").toDateTime(), at(kDay.addDays(2), 14, 0));
        QCOMPARE(st.stored(key, "TARIH").toDateTime(), at(kDay.addDays(2), 15, 0));
        // The move replaces the old stamps set above with the current user and today.
        QCOMPARE(st.stored(key, "RANALAN").toString(), st.session.kuladsoy());
        QCOMPARE(st.stored(key, "RANVERTAR").toDate(), QDate::currentDate());
        QCOMPARE(week.blockOf(key)->column, 2);

        // Column 4, cell 40 of the week's 15-minute grid: 10:00 to 10:15.
        const QString made = week.create(4, {40, 40});
        // The new row takes the doctor's home clinic, not the clinic of the appointment shown.
        QCOMPARE(st.stored(made, "SERVISNO").toInt(), home);
        QCOMPARE(st.stored(made, "DOKTORNO").toInt(), doc);
        FrandevubilgiLogic dialog(st.session, week);
        QVERIFY(dialog.start(made));
        // One step of a 15-minute cell moves the end from 10:15 to 10:30.
        dialog.stepEnd(+1);
        QCOMPARE(dialog.bitis(), QTime(10, 30));

        // Closing unloads the week, and showing it again starts with an empty list and no blocks.
        week.formClose();
        QVERIFY(!week.isLoaded());
        week.formShow();
        QCOMPARE(week.toplam(), 0);
        QVERIFY(week.blocks().isEmpty());
    }

    // Statuses: a new one takes the generator's number; one beyond 99 is refused
    // (an appointment holds two characters); the planners' colours are read again.
    void statusNumbersStopAtNinetyNine()
    {
        const QString name = m_db->fresh().databaseName;
        // After a restart at 98, the next number is 99, the last one allowed.
        TestDatabase::changeSchema(name, {"alter sequence RANDEVUDURUMNOSAY restart with 98"});
        Station st(name);
        FrandevudurumLogic logic(st.session);
        logic.ekle();
        logic.list().setValue(QStringLiteral("DURUMADI"), QStringLiteral("SON DURUM"));
        logic.setColour(QColor(0x11, 0x22, 0x33));
        QVERIFY(logic.kaydet());
        QCOMPARE(logic.list().value(QStringLiteral("DURUMNO")).toInt(), 99);
        // Stored as red + green × 256 + blue × 65536: 17 + 8704 + 3342336 = 3351057.
        QCOMPARE(st.scalar(QStringLiteral("select durumrenk from randevudurum where durumno = 99")).toString(),
                 QString::number(0x11 + 0x22 * 256 + 0x33 * 65536));
        db::Dataset& drm = st.session.fveriler.trandevudrm;
        // The session's status cache holds the new row right after the save.
        QVERIFY(drm.locate(QStringLiteral("DURUMNO"), 99));

        logic.ekle();
        logic.list().setValue(QStringLiteral("DURUMADI"), QStringLiteral("FAZLA"));
        // The next number would be 100, which two characters cannot hold. The save is refused and
        // nothing is stored.
        QVERIFY(!logic.kaydet());
        QVERIFY(st.msg.last().text.startsWith(QStringLiteral("En fazla 99 randevu durumu tanımlanabilir")));
        QCOMPARE(st.scalar(QStringLiteral("select count(*) from randevudurum where durumadi = 'FAZLA'")).toInt(), 0);
        // Drops the refused new row from the list.
        logic.vazgec();

        QCOMPARE(FrandevudurumLogic::colourText(QVariant()), QStringLiteral("Renk Seçilmemiş"));
        QCOMPARE(FrandevudurumLogic::colourText(QStringLiteral("")), QStringLiteral("Renk Seçilmemiş"));
        // In that packing 255 is red alone. The text prints the blue, green and red bytes in that
        // order, giving "$0000FF".
        QCOMPARE(FrandevudurumLogic::colourText(QStringLiteral("255")), QStringLiteral("$0000FF"));
    }

    // The statuses screen: a status added with a colour from the chooser is
    // stored and its swatch drawn in the colour column, an empty colour reads
    // "Renk Seçilmemiş" without a swatch; the status past 99 is refused.
    void statusesScreenAddsAColouredStatus()
    {
        const QString name = m_db->fresh().databaseName;
        // With a restart at 97, the first two statuses added below get 98 and 99, and the third
        // goes past the limit.
        TestDatabase::changeSchema(name, {"alter sequence RANDEVUDURUMNOSAY restart with 97"});
        Station st(name);
        Frandevudurum screen(st.session);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Clicks every push button whose text matches, not only the first.
        auto click = [&screen](const QString& text) {
            for (auto* b : screen.findChildren<QPushButton*>()) {
                if (b->text() == text)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        };
        QTableView* view = screen.grid()->view();
        // "Ekle" opens the name editor on the new row.
        auto addStatus = [&](const QString& name) {
            click(QStringLiteral("Ekle"));
            auto* nameEditor = view->viewport()->findChild<QLineEdit*>();
            QVERIFY(nameEditor);
            nameEditor->setText(name);
            QTest::keyClick(nameEditor, Qt::Key_Return); // commits and closes through a queued call
            QCoreApplication::processEvents();
            // Deferred deletes are sent explicitly, so the closed editor is gone before the check
            // below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!view->viewport()->findChild<QLineEdit*>());
        };
        // Inside the swatch, near its top right corner (above any letter of the text
        // drawn there without a swatch); and the cell's background at its right end.
        auto pixel = [view](int row, bool swatch) {
            // Column 1 is the colour column.
            const QRect cell = view->visualRect(view->model()->index(row, 1));
            return view->viewport()->grab().toImage().pixelColor(
                swatch ? cell.left() + cell.height() - 4 : cell.right() - 3, cell.top() + 4);
        };
        auto swatchPixel = [&pixel](int row) { return pixel(row, true); };

        addStatus(QStringLiteral("KIRMIZI DURUM"));
        // Opens the colour editor on the new row.
        view->edit(view->model()->index(screen.logic().list().currentRow(), 1));
        auto* chooser = view->viewport()->findChild<QComboBox*>();
        QVERIFY(chooser);
        QCOMPARE(chooser->itemText(0), QStringLiteral("Renk Seçilmemiş"));
        const int red = chooser->findText(QStringLiteral("Kırmızı"));
        QVERIFY(red > 0);
        chooser->setCurrentIndex(red);
        // setCurrentIndex does not emit activated, so it is emitted here as a user's pick would
        // emit it.
        emit chooser->activated(red);
        click(QStringLiteral("Kaydet"));
        QVERIFY2(st.msg.isEmpty(), qPrintable(st.msg.texts().join('|')));
        // The chooser's red, whose number text must be stored.
        const QColor colour(0xF4, 0x43, 0x36);
        QCOMPARE(st.scalar(QStringLiteral("select durumadi || '/' || durumrenk from randevudurum where durumno = 98"))
                     .toString(),
                 QStringLiteral("KIRMIZI DURUM/") + planner::rules::colourToNumberText(colour));
        const int redRow = screen.logic().list().currentRow();
        QCOMPARE(swatchPixel(redRow), colour);

        addStatus(QStringLiteral("RENKSİZ DURUM"));
        click(QStringLiteral("Kaydet"));
        const int plainRow = screen.logic().list().currentRow();
        QCOMPARE(screen.logic().list().value(QStringLiteral("DURUMNO")).toInt(), 99);
        QCOMPARE(FrandevudurumLogic::colourText(screen.logic().list().value(QStringLiteral("DURUMRENK"))),
                 QStringLiteral("Renk Seçilmemiş"));
        // Clears the selection so its highlight does not colour the pixels compared.
        view->clearSelection();
        // With no colour set, the swatch point reads the same as the cell background.
        QCOMPARE(swatchPixel(plainRow), pixel(plainRow, false));
        QCOMPARE(swatchPixel(redRow), colour);

        addStatus(QStringLiteral("FAZLA"));
        click(QStringLiteral("Kaydet"));
        QVERIFY(!st.msg.isEmpty());
        QVERIFY(st.msg.last().text.startsWith(QStringLiteral("En fazla 99 randevu durumu tanımlanabilir")));
        QCOMPARE(st.scalar(QStringLiteral("select count(*) from randevudurum where durumadi = 'FAZLA'")).toInt(), 0);
        // Drops the refused row.
        click(QStringLiteral("Vazgeç"));
    }

    // "Sütun Genişliği": a whole number from 40 to 1000 is used, remembered and
    // stored with the file's other lines kept; anything else is refused with a message.
    void columnWidthSetting_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("width"); // 0: refused
        // Spaces around the number are accepted.
        QTest::newRow("usable") << " 250 " << 250;
        QTest::newRow("lowest") << "40" << 40;
        QTest::newRow("highest") << "1000" << 1000;
        // One below and, on the next row, one above the accepted range.
        QTest::newRow("too narrow") << "39" << 0;
        QTest::newRow("too wide") << "1001" << 0;
        QTest::newRow("not a number") << "geniş" << 0;
        QTest::newRow("fraction") << "120.5" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void columnWidthSetting()
    {
        QFETCH(QString, typed);
        QFETCH(int, width);
        // The file set in initTestCase.
        QFile f(ColumnWidth::file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The test writes its own file: another section first, then a stored width of 130 that
        // every refused input falls back to.
        f.write("[onlineprotokol]\r\nadres=https://x.example/a.asmx\r\n[sutun1]\r\nid=130\r\n");
        f.close();
        Station st(dbName());
        FrandevuplanLogic logic(st.session);
        logic.formShow();
        QCOMPARE(logic.columnWidth(), 130);
        QCOMPARE(FrandevuplanLogic::columnWidthDefault(), QStringLiteral("130"));
        st.msg.clear();
        QCOMPARE(logic.setColumnWidthText(typed), width != 0);
        QCOMPARE(logic.columnWidth(), width != 0 ? width : 130);
        QCOMPARE(ColumnWidth::read().value_or(-1), width != 0 ? width : 130);
        QCOMPARE(st.msg.isEmpty(), width != 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The other section's line survives the rewrite of the width.
        QVERIFY(f.readAll().contains("adres=https://x.example/a.asmx\r\n"));
    }

    // A column width dragged in the grid is stored like a typed one and is the
    // width of both planners the next time they open.
    void draggedColumnWidthIsStored()
    {
        // With no stored width, the planner starts at the default.
        QFile::remove(ColumnWidth::file());
        Station st(dbName());
        {
            Frandevuplan book(st.session);
            book.logic().formShow();
            QCOMPARE(book.planner1()->columnWidth(), ColumnWidth::kDefault);
            // Emitted as a drag in the grid would emit it.
            emit book.planner1()->columnWidthDragged(173);
            QCOMPARE(book.logic().columnWidth(), 173);
        }
        // Read after the first screen is gone, so the dragged width was stored by then.
        QCOMPARE(ColumnWidth::read().value_or(-1), 173);
        Frandevuplan book(st.session);
        book.logic().formShow();
        QCOMPARE(book.planner1()->columnWidth(), 173);
        // The default offered for the setting's text follows the stored width.
        QCOMPARE(FrandevuplanLogic::columnWidthDefault(), QStringLiteral("173"));
        Fhaftalikrandevu week(st.session);
        week.logic().formShow();
        QCOMPARE(week.logic().columnWidth(), 173);
        QVERIFY(st.msg.isEmpty());
    }

    // Two workstations on the test server change the same appointment: neither
    // overwrites the other; the one that finds the row changed says so and reloads.
    void twoWorkstationsChangingOneAppointment()
    {
        const QString server = TestDatabase::serverName();
        QVERIFY2(!server.isEmpty(), "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        // The copy goes where the server can open it.
        const QString file = TestDatabase::serverDirectory() + "/appointments_two.fdb";
        QFile::remove(file);
        QVERIFY(QFile::copy(dbName(), file));
        // Read and write for every user, so the server process can open the file whatever user it
        // runs as.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::WriteOther);
        // A server-and-path name, so both stations connect through the server rather than to the
        // file directly.
        const QString name = server + ":" + file;
        // Two stations, each with its own connection to the same database.
        Station a(name), b(name);
        const int clinic = a.clinic(15);
        const int doc = a.doctor(clinic, QStringLiteral("ORTAK"));
        const QString shared = a.appointment(doc, clinic, at(kDay, 9, 0), at(kDay, 9, 30), "ALİ", "VELİ");
        const QString other = a.appointment(doc, clinic, at(kDay, 14, 0), at(kDay, 14, 30), "SÜREYYA", "ÖNAL");
        Book bookA(a, clinic), bookB(b, clinic);

        // B moves it first; A's change of the name finds the row changed.
        planner::PlannerBlock moved = *bookB.logic.blockOf(shared);
        // Cells 44 and 45: 44 × 15 = 660 minutes, 11:00 to 11:30.
        moved.cells = {44, 45};
        QCOMPARE(bookB.logic.writeBlock(moved), WriteResult::Done);
        FrandevubilgiLogic dialogA(a.session, bookA.logic);
        QVERIFY(dialogA.start(shared));
        dialogA.setText(QStringLiteral("GAD"), QStringLiteral("ALİHAN"));
        // kaydet returns true, but the row changed under A, so the stored name stays ALİ and the
        // message quotes the typed one.
        QVERIFY(dialogA.kaydet());
        QVERIFY(!a.msg.isEmpty());
        QVERIFY(a.msg.last().text.contains(QStringLiteral("başka bir bilgisayarda değiştirilmiş")));
        QVERIFY(a.msg.last().text.contains(QStringLiteral("ALİHAN")));
        QCOMPARE(a.stored(shared, "GAD").toString(), QStringLiteral("ALİ"));
        QCOMPARE(a.stored(shared, "RANDEVUALISTAR").toDateTime(), at(kDay, 11, 0));
        // A's book was reloaded and shows B's move.
        QCOMPARE(bookA.logic.blockOf(shared)->cells, (CellSpan{44, 45})); // reloaded

        // A deletes what B has meanwhile renamed: refused.
        QVERIFY(bookB.logic.list.locate(shared));
        bookB.logic.list.setValue(QStringLiteral("SOYAD"), QStringLiteral("YENİ SOYAD"));
        QCOMPARE(bookB.logic.list.save(), WriteResult::Done);
        // The row changed after A's list loaded, so the delete is a Conflict and B's surname
        // stays.
        QCOMPARE(bookA.logic.remove(shared), WriteResult::Conflict);
        QCOMPARE(a.stored(shared, "SOYAD").toString(), QStringLiteral("YENİ SOYAD"));

        // B deletes the other one while A changes it: A's version is kept, not lost.
        QCOMPARE(bookB.logic.remove(other), WriteResult::Done);
        QVERIFY(dialogA.start(other));
        dialogA.setText(QStringLiteral("RNOT"), QStringLiteral("telefonla teyit edildi"));
        // The row was deleted by B, yet A's save stores A's version again and reports it. The
        // surname comes from A's copy.
        QVERIFY(dialogA.kaydet());
        QVERIFY(!a.msg.isEmpty());
        QVERIFY(a.msg.last().text.contains(QStringLiteral("silinmiş")));
        QCOMPARE(a.stored(other, "RNOT").toString(), QStringLiteral("telefonla teyit edildi"));
        QCOMPARE(a.stored(other, "SOYAD").toString(), QStringLiteral("ÖNAL"));
        QVERIFY(bookA.logic.blockOf(other));

        // Unchanged rows save as usual.
        a.msg.clear();
        QVERIFY(dialogA.start(shared));
        dialogA.setText(QStringLiteral("GAD"), QStringLiteral("ALİHAN"));
        // A's list was reloaded above, so this row is unchanged for A and the save goes through
        // with no message. B then reads it.
        QVERIFY(dialogA.kaydet());
        QVERIFY(a.msg.isEmpty());
        QCOMPARE(b.stored(shared, "GAD").toString(), QStringLiteral("ALİHAN"));
    }
};

QTEST_MAIN(TestAppointments)
#include "test_appointments.moc"
