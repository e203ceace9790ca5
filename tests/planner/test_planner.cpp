// The planner: its geometry and the appointment row rules as plain code, the
// binding between the appointment list and the blocks against a real database,
// and the grid's mouse and keys driven by events under the offscreen platform.
#include "tests/support/testdatabase.h"
#include "tests/support/fetched.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/query.h"
#include "src/platform/planner/appointmentrules.h"
#include "src/platform/planner/plannerbinding.h"
#include "src/platform/planner/plannerblock.h"
#include "src/platform/planner/plannergeometry.h"
#include "src/platform/planner/plannerwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace planner;

// Lets CellSpan be held in a QVariant, which QSignalSpy needs to record the span arguments that
// the tests read back with value<CellSpan>().
Q_DECLARE_METATYPE(planner::CellSpan)

namespace {

// Local date-time at h:m on day d; the tables use it for appointment ends, which may fall on
// another day.
QDateTime at(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); }

// Mouse events with the buttons held, sent to the grid's viewport.
void mouse(PlannerWidget& w, QEvent::Type type, const QPoint& pos, Qt::MouseButtons held = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A move event must carry NoButton as its changing button. Press, release and double-click
    // name the left button, while held says which buttons are down afterwards, so callers pass
    // NoButton for releases.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the viewport so it agrees with the local one for any code
    // that reads either.
    QMouseEvent e(type, QPointF(pos), QPointF(w.viewport()->mapToGlobal(pos)), button, held, mods);
    // sendEvent delivers at once, so each test can check the grid's state on the next line without
    // running the event loop.
    QApplication::sendEvent(w.viewport(), &e);
}

// Press, a move to the midpoint, a move to the target, then release: the grid sees an intermediate
// position rather than a jump from press to release.
void drag(PlannerWidget& w, const QPoint& from, const QPoint& to)
{
    mouse(w, QEvent::MouseButtonPress, from);
    mouse(w, QEvent::MouseMove, (from + to) / 2);
    mouse(w, QEvent::MouseMove, to);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Follows the order Qt gives a real double-click, so the grid handles a whole first click before
// the double-click event arrives.
void doubleClick(PlannerWidget& w, const QPoint& pos)
{
    mouse(w, QEvent::MouseButtonPress, pos);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    mouse(w, QEvent::MouseButtonDblClick, pos);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Notes and colours keep the PlannerBlock defaults; the caption goes through the same displayName
// and captionText rules the binding uses.
PlannerBlock makeBlock(const QString& key, int column, int first, int last)
{
    PlannerBlock b;
    b.key = key;
    b.column = column;
    b.cells = {first, last};
    b.caption = rules::captionText(rules::displayName(key), QStringLiteral("Yılmaz"));
    return b;
}

// Both binding tests read through this list query. It keeps every appointment on or after :tarih,
// so rows of later days reach the binding, which must drop or place them itself.
const char* const kListSelect =
    "select randevusira,GAD,gerceklesti,RANALAN,RANVERTAR,rnot,kurumgrupno,PLANNERKEY,doktorno,"
    "servisno,soyad,ad,tarih,randevualistar,saat,evtel,ceptel from randevu h where tarih >= :tarih";
// Rows are matched on the key held before the edit, so an update finds its row even if the written
// values change PLANNERKEY.
const char* const kListUpdate =
    "update randevu set DOKTORNO=:DOKTORNO, RNOT=:RNOT, GAD=:GAD, RANALAN=:RANALAN, RANVERTAR=:RANVERTAR, "
    "GERCEKLESTI=:GERCEKLESTI, KURUMGRUPNO=:KURUMGRUPNO, SERVISNO=:SERVISNO, SOYAD=:SOYAD, AD=:AD, TARIH=:TARIH, "
    "RANDEVUSIRA=:RANDEVUSIRA, RANDEVUALISTAR=:RANDEVUALISTAR, SAAT=:SAAT, EVTEL=:EVTEL, CEPTEL=:CEPTEL "
    "where PLANNERKEY=:OLD_PLANNERKEY";

} // namespace

// One TestDatabase serves the whole run. Each binding test connects to its own fresh database from
// it; the grid tests use none.
class TestPlanner : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // A grid of three doctor columns with 15-minute cells, shown and laid out.
    std::unique_ptr<PlannerWidget> makeGrid()
    {
        auto w = std::make_unique<PlannerWidget>();
        // Three 120 px columns fit the 500 px width, while 400 px shows only part of the day,
        // which the scrolling tests rely on.
        w->resize(500, 400);
        w->setColumnHeaders({QStringLiteral("Ayşe"), QStringLiteral("Çağrı"), QStringLiteral("Öztürk")});
        w->setColumnWidth(120);
        // Shown so the viewport has its size before cellRect, blockRect and scrolling are asked
        // for.
        w->show();
        return w;
    }

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }

    // ---------------------------------------------------------------- geometry

    void rowsFollowTheInterval_data()
    {
        // Cell numbers count cell lengths from midnight, and the asked range 32..90 is kept as
        // numbers. At 20 minutes, 90 × 20 = 1800 minutes passes 1440, so the last row clamps to
        // cell 71 (23:40). At 60 minutes even cell 32 lies past the 24 rows of a day, so rows
        // 0..23 show.
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("firstRow");
        QTest::addColumn<QTime>("lastRow");
        QTest::addColumn<int>("cellOf0900");
        QTest::addColumn<int>("cellOf0914");
        // At 10 minutes the same cell numbers mean earlier times: 32 × 10 = 320 minutes is 05:20
        // and 90 × 10 = 900 is 15:00. 09:14 is 554 minutes, which floors to cell 55.
        QTest::newRow("10 minutes") << 10 << QTime(5, 20) << QTime(15, 0) << 54 << 55;
        // 15 minutes is the length the range was asked in: 32 is 08:00 and 90 is 22:30. 09:00 and
        // 09:14 both fall in cell 36.
        QTest::newRow("15 minutes") << 15 << QTime(8, 0) << QTime(22, 30) << 36 << 36;
        // Cell 90 would be past midnight: the rows end with the day.
        QTest::newRow("20 minutes") << 20 << QTime(10, 40) << QTime(23, 40) << 27 << 27;
        // Cell 32 itself is past midnight: the whole day is shown.
        QTest::newRow("60 minutes") << 60 << QTime(0, 0) << QTime(23, 0) << 9 << 9;
    }

    // The range is set before the cell length. The last checks show that setCellMinutes derives
    // rows from the asked range each time, not from the clamped range left by the previous length.
    void rowsFollowTheInterval()
    {
        QFETCH(int, minutes);
        PlannerGeometry g;
        g.setVisibleCells(32, 90);
        g.setCellMinutes(minutes);
        QCOMPARE(g.timeOfCell(g.firstCell()), FETCHED(QTime, firstRow));
        QCOMPARE(g.timeOfCell(g.lastCell()), FETCHED(QTime, lastRow));
        QCOMPARE(g.cellOfTime(QTime(9, 0)), FETCHED(int, cellOf0900));
        QCOMPARE(g.cellOfTime(QTime(9, 14)), FETCHED(int, cellOf0914));
        // Going back to 15 minutes restores the asked range.
        g.setCellMinutes(15);
        QCOMPARE(g.firstCell(), 32);
        QCOMPARE(g.lastCell(), 90);
    }

    void appointmentTimesToCellsAndBack_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QTime>("writtenStart");
        QTest::addColumn<QDateTime>("writtenEnd");
        const QDate d(2026, 3, 10);
        // At 15 minutes, 09:00 is 540 / 15 = cell 36. The end is exclusive, so 09:30 (the start of
        // cell 38) makes the last cell 37.
        QTest::newRow("two 15-minute cells")
            << 15 << QTime(9, 0) << at(d, 9, 30) << 36 << 37 << QTime(9, 0) << at(d, 9, 30);
        QTest::newRow("end inside a cell takes it")
            << 15 << QTime(9, 0) << at(d, 9, 31) << 36 << 38 << QTime(9, 0) << at(d, 9, 45);
        QTest::newRow("start inside a cell")
            << 15 << QTime(9, 7) << at(d, 9, 20) << 36 << 37 << QTime(9, 0) << at(d, 9, 30);
        QTest::newRow("no length is one cell")
            << 15 << QTime(9, 0) << at(d, 9, 0) << 36 << 36 << QTime(9, 0) << at(d, 9, 15);
        QTest::newRow("end before start is one cell")
            << 15 << QTime(9, 0) << at(d, 8, 0) << 36 << 36 << QTime(9, 0) << at(d, 9, 15);
        // An end at midnight closes cell 95. An end on a later day is clipped to that midnight, so
        // the written end moves back to the next day's 00:00.
        QTest::newRow("ends at midnight")
            << 15 << QTime(23, 30) << at(d.addDays(1), 0, 0) << 94 << 95 << QTime(23, 30) << at(d.addDays(1), 0, 0);
        QTest::newRow("ends on a later day")
            << 15 << QTime(23, 30) << at(d.addDays(2), 10, 0) << 94 << 95 << QTime(23, 30) << at(d.addDays(1), 0, 0);
        QTest::newRow("10 minutes") << 10 << QTime(10, 40) << at(d, 11, 0) << 64 << 65 << QTime(10, 40) << at(d, 11, 0);
        // At 20 minutes, 10:40 is 640 / 20 = cell 32 and 11:40 closes cell 34.
        QTest::newRow("20 minutes") << 20 << QTime(10, 40) << at(d, 11, 40) << 32 << 34 << QTime(10, 40)
                                    << at(d, 11, 40);
        // At 60 minutes, 09:30 floors to cell 9 and 10:30 reaches into cell 10, so the written
        // times widen to 09:00 and 11:00.
        QTest::newRow("60 minutes") << 60 << QTime(9, 30) << at(d, 10, 30) << 9 << 10 << QTime(9, 0) << at(d, 11, 0);
    }

    // Reads an appointment's times into cells and writes the cells back. startOfSpan and endOfSpan
    // give cell boundaries, so the written times are the read ones rounded outwards to whole
    // cells.
    void appointmentTimesToCellsAndBack()
    {
        QFETCH(int, minutes);
        const QDate d(2026, 3, 10);
        const auto span = rules::spanOnDay(d, QDateTime(d, FETCHED(QTime, start)), FETCHED(QDateTime, end), minutes);
        QVERIFY(span);
        QCOMPARE(span->first, FETCHED(int, first));
        QCOMPARE(span->last, FETCHED(int, last));
        QCOMPARE(rules::startOfSpan(d, *span, minutes), QDateTime(d, FETCHED(QTime, writtenStart)));
        QCOMPARE(rules::endOfSpan(d, *span, minutes), FETCHED(QDateTime, writtenEnd));
    }

    // spanOnDay gives nothing for an appointment that starts on another day, even one that runs
    // into the day shown, and nothing for a null start.
    void appointmentOfAnotherDayHasNoCells()
    {
        const QDate d(2026, 3, 10);
        QVERIFY(!rules::spanOnDay(d, at(d.addDays(1), 9, 0), at(d.addDays(1), 9, 30), 15));
        QVERIFY(!rules::spanOnDay(d, at(d.addDays(-1), 23, 0), at(d, 0, 30), 15));
        QVERIFY(!rules::spanOnDay(d, QDateTime(), at(d, 9, 30), 15));
    }

    // cellMinutesFor falls back to 15 for a missing value, for zero, for a negative value and for
    // 2000, past the 1440 minutes of a day. It takes 20 and 60 as given.
    void cellLengthOfTheClinic_data()
    {
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<int>("minutes");
        QTest::newRow("null") << QVariant() << 15;
        QTest::newRow("zero") << QVariant(0) << 15;
        QTest::newRow("negative") << QVariant(-10) << 15;
        QTest::newRow("over a day") << QVariant(2000) << 15;
        QTest::newRow("20") << QVariant(20) << 20;
        QTest::newRow("60") << QVariant(60) << 60;
    }

    void cellLengthOfTheClinic()
    {
        QCOMPARE(rules::cellMinutesFor(FETCHED(QVariant, interval)), FETCHED(int, minutes));
    }

    // Each Lane gives a block's lane within its column and the number of lanes its overlap group
    // uses, returned in the order the spans were given. Spans are inclusive, so 36..37 and 37..38
    // overlap on cell 37, and only spans of the same column count.
    void overlappingBlocksStandSideBySide_data()
    {
        QTest::addColumn<QVector<PlacedSpan>>("spans");
        QTest::addColumn<QVector<Lane>>("lanes");
        QTest::newRow("apart") << QVector<PlacedSpan>{{0, {36, 37}}, {0, {38, 39}}} << QVector<Lane>{{0, 1}, {0, 1}};
        QTest::newRow("two overlap") << QVector<PlacedSpan>{{0, {36, 39}}, {0, {37, 38}}}
                                     << QVector<Lane>{{0, 2}, {1, 2}};
        QTest::newRow("other columns do not count")
            << QVector<PlacedSpan>{{0, {36, 39}}, {1, {36, 39}}} << QVector<Lane>{{0, 1}, {0, 1}};
        // A and C do not meet, but both meet B: one group of two lanes, C reuses A's lane.
        QTest::newRow("chain shares the lanes") << QVector<PlacedSpan>{{0, {36, 37}}, {0, {37, 38}}, {0, {38, 39}}}
                                                << QVector<Lane>{{0, 2}, {1, 2}, {0, 2}};
        // 36..45 covers the other two, so all three meet at cell 40 and need three lanes. 50..51
        // meets nothing and stands alone with a count of one.
        QTest::newRow("three at once, given out of order")
            << QVector<PlacedSpan>{{2, {40, 41}}, {2, {36, 45}}, {2, {40, 40}}, {2, {50, 51}}}
            << QVector<Lane>{{1, 3}, {0, 3}, {2, 3}, {0, 1}};
    }

    void overlappingBlocksStandSideBySide()
    {
        QFETCH(QVector<PlacedSpan>, spans);
        QCOMPARE(placeSideBySide(spans), FETCHED(QVector<Lane>, lanes));
    }

    // ---------------------------------------------------------------- row rules

    void captionAndNames()
    {
        // displayName wraps a name in <B> and </B> and caps the result at 30 characters. For the
        // 25-character name, 3 + 25 + 4 would be 32, so the cut leaves the closing mark as </.
        QCOMPARE(rules::displayName(QStringLiteral("Ali")), QStringLiteral("<B>Ali</B>"));
        QCOMPARE(rules::displayName(QString()), QStringLiteral("<B></B>"));
        const QString longName = QStringLiteral("Abdurrahmangazişerefettin"); // 25 characters
        QCOMPARE(rules::displayName(longName).size(), 30);
        QCOMPARE(rules::displayName(longName), QStringLiteral("<B>") + longName + QStringLiteral("</"));
        // captionText puts an outer <b> … </B> around the wrapped given name, a space and the
        // surname.
        QCOMPARE(rules::captionText(rules::displayName(QStringLiteral("Gül")), QStringLiteral("Şahin")),
                 QStringLiteral("<b><B>Gül</B> Şahin</B>"));
        // Keys are braced upper-case GUID text, and each call makes a new one.
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                .match(rules::newPlannerKey())
                .hasMatch());
        QVERIFY(rules::newPlannerKey() != rules::newPlannerKey());
    }

    // captionRuns treats only <b> and <B> and their closes as marks, in either case; any other tag
    // or entity stays literal text. Nesting counts: after <b><B>, the first </B> does not end
    // bold. A close with nothing open is dropped, an unclosed mark stays bold to the end, and
    // adjacent text of the same weight merges into one run.
    void captionMarksMakeBoldAndNothingElse_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QVector<TextRun>>("runs");
        QTest::newRow("the book's caption") << "<b><B>Gül</B> Şahin</B>" << QVector<TextRun>{{"Gül Şahin", true}};
        QTest::newRow("empty names") << "<b><B></B> </B>" << QVector<TextRun>{{" ", true}};
        QTest::newRow("markup in a name is text")
            << "<b><B><img src=x></B> <i>a&amp;b</i></B>" << QVector<TextRun>{{"<img src=x> <i>a&amp;b</i>", true}};
        QTest::newRow("unclosed mark") << "x<b>Ali" << QVector<TextRun>{{"x", false}, {"Ali", true}};
        QTest::newRow("stray close") << "Ali</B> <B>Veli</b>!"
                                     << QVector<TextRun>{{"Ali ", false}, {"Veli", true}, {"!", false}};
    }

    void captionMarksMakeBoldAndNothingElse()
    {
        QFETCH(QString, caption);
        QCOMPARE(captionRuns(caption), FETCHED(QVector<TextRun>, runs));
    }

    // One hundred thousand '<' that start no mark stay text, so the length cap has to cut them.
    // The single bold run comes out three shorter than kMaxCaptionLength and ends in an ellipsis.
    // Notes of 5000 CRLF lines are kept under both the line and length limits and also end in an
    // ellipsis.
    void hugeTextsAreCut()
    {
        const QVector<TextRun> runs = captionRuns(QStringLiteral("<b>") + QString(100000, QLatin1Char('<')));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].text.size(), kMaxCaptionLength - 3);
        QVERIFY(runs[0].text.endsWith(QChar(0x2026)));
        const QString notes = notesText(QStringLiteral("satır\r\n").repeated(5000));
        QVERIFY(notes.count(QLatin1Char('\n')) < kMaxNoteLines);
        QVERIFY(notes.size() <= kMaxNoteLength);
        QVERIFY(notes.endsWith(QChar(0x2026)));
    }

    // Status text is a colour number with red in the low byte: 255 is red, and 16711680 is
    // 0xFF0000, so blue. Surrounding spaces are ignored. Anything that is not a number from 0 to
    // 16777215 gives the default colours.
    void statusColours_data()
    {
        QTest::addColumn<QVariant>("text"); // null: no status row found
        QTest::addColumn<bool>("usesDefaults");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("no status") << QVariant() << true << QColor();
        QTest::newRow("empty") << QVariant(QString()) << true << QColor();
        QTest::newRow("not a number") << QVariant(QStringLiteral("kırmızı")) << true << QColor();
        QTest::newRow("negative (a system colour)") << QVariant(QStringLiteral("-16777211")) << true << QColor();
        QTest::newRow("too large") << QVariant(QStringLiteral("16777216")) << true << QColor();
        QTest::newRow("red") << QVariant(QStringLiteral("255")) << false << QColor(255, 0, 0);
        QTest::newRow("blue with spaces") << QVariant(QStringLiteral(" 16711680 ")) << false << QColor(0, 0, 255);
        QTest::newRow("mixed") << QVariant(QStringLiteral("8421440")) << false << QColor(0x40, 0x80, 0x80);
    }

    void statusColours()
    {
        QFETCH(QVariant, text);
        QFETCH(QColor, colour);
        // A null variant stands for no status row and becomes nullopt; both it and an empty string
        // end in the defaults.
        const BlockColours c =
            rules::coloursForStatus(text.isNull() ? std::nullopt : std::optional<QString>(text.toString()));
        if (FETCHED(bool, usesDefaults)) {
            QCOMPARE(c, rules::defaultColours());
            // The stored numbers of the defaults, blue in the high byte.
            QCOMPARE(rules::colourToNumberText(c.caption), QStringLiteral("15921648"));
            QCOMPARE(rules::colourToNumberText(c.captionTo), QStringLiteral("13222589"));
            QCOMPARE(rules::colourToNumberText(c.body), QStringLiteral("16777215"));
            QCOMPARE(rules::colourToNumberText(c.bodyTo), QStringLiteral("15389633"));
        } else {
            // A valid number sets all four colour fields to the same colour.
            QCOMPARE(c, (BlockColours{colour, colour, colour, colour}));
        }
    }

    // ---------------------------------------------------------------- binding

    void bindingTurnsRowsIntoBlocks()
    {
        // Each binding test connects to a fresh database, so rows written by the other test are
        // not seen.
        db::Database d;
        d.connect(m_db->fresh());
        db::Transaction tr(d);
        const QDate day(2026, 3, 10);
        // Inserts one appointment. AD holds the given name already wrapped by displayName, and
        // every row gets SOYAD 'Öztürk' and SERVISNO 1.
        auto add = [&](const QString& key, int doctor, const QDateTime& s, const QDateTime& e, const QVariant& status,
                       const QString& gad, const QString& rnot) {
            db::Query::execute(tr,
                               QStringLiteral("insert into randevu (PLANNERKEY, DOKTORNO, SERVISNO, RANDEVUALISTAR, "
                                              "TARIH, GERCEKLESTI, GAD, AD, SOYAD, RNOT) values (:k, :d, 1, :s, :e, "
                                              ":g, :gad, :ad, 'Öztürk', :n)"),
                               {{"k", key},
                                {"d", doctor},
                                {"s", s},
                                {"e", e},
                                {"g", status},
                                {"gad", gad},
                                {"ad", rules::displayName(gad)},
                                {"n", rnot}});
        };
        // The five rows cover the binding's cases: a placed row with notes, a status whose colour
        // is not a number, a status missing from the map, a doctor with no column, and a row two
        // days later.
        add("A", 7, at(day, 9, 0), at(day, 9, 30), "1", "Gül", "ilk satır\nikinci");
        add("B", 9, at(day, 10, 0), at(day, 10, 15), "2", "Ali", "");  // status with a broken colour
        add("C", 7, at(day, 11, 0), at(day, 11, 15), "77", "Can", ""); // status that does not exist
        add("D", 5, at(day, 9, 0), at(day, 9, 15), "1", "Eda", "");    // doctor without a column
        add("E", 7, at(day.addDays(2), 9, 0), at(day.addDays(2), 9, 15), QVariant(), "Naz", ""); // later day
        // Commits the inserts while tr stays in use, since the dataset below reads through the
        // same transaction.
        tr.commitRetaining();

        db::Dataset list(tr);
        // Ordered by key, so the expected blocks come back as A, B, C.
        list.setSelectSql(QString::fromLatin1(kListSelect) + QStringLiteral(" order by plannerkey"));
        // With the day start as the bound, E (two days later) stays in the list, so the
        // doctor-column binding has to drop it itself.
        list.setParam(QStringLiteral("tarih"), QDateTime(day, QTime(0, 0)));
        list.open();

        PlannerBinding doctors;
        // A doctor's column is his place in this list: doctor 9 is column 0 and doctor 7 is column
        // 1. Doctor 5 has no column, so D is dropped.
        doctors.setDoctorColumns({9, 7}, day);
        doctors.setCellMinutes(15);
        // Status 1 maps to 255, red. Status 2 maps to text that is not a number, and status 77 is
        // absent, so B and C fall back to the defaults.
        doctors.setStatusColours({{"1", "255"}, {"2", "yeşil"}});
        const QVector<PlannerBlock> blocks = doctors.blocksFromList(list);
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks[0].key, QStringLiteral("A"));
        QCOMPARE(blocks[0].column, 1);
        // A runs from 09:00 to 09:30, which is cells 36 and 37 at 15 minutes.
        QCOMPARE(blocks[0].cells, (CellSpan{36, 37}));
        QCOMPARE(blocks[0].caption, QStringLiteral("<b><B>Gül</B> Öztürk</B>"));
        QCOMPARE(blocks[0].notes, QStringLiteral("ilk satır\nikinci"));
        QCOMPARE(blocks[0].colours.body, QColor(255, 0, 0));
        QCOMPARE(blocks[1].key, QStringLiteral("B"));
        QCOMPARE(blocks[1].column, 0);
        QCOMPARE(blocks[1].colours, rules::defaultColours());
        QCOMPARE(blocks[2].key, QStringLiteral("C"));
        QCOMPARE(blocks[2].colours, rules::defaultColours());

        // Day columns of one doctor: his rows of every shown day, whatever the clinic map.
        PlannerBinding week;
        // Columns are days from the 10th, and every listed row is placed by its date alone. B and
        // D, of doctors 9 and 5, also land in column 0, and E, on the 12th, lands in column 2.
        week.setDayColumns(day, 7);
        QStringList keys;
        for (const auto& b : week.blocksFromList(list))
            keys << b.key + QString::number(b.column);
        QCOMPARE(keys, (QStringList{"A0", "B0", "C0", "D0", "E2"}));
    }

    // The block covers cells 40..42. With no cell length set on the binding, it is written back as
    // 10:00 (40 × 15 minutes) to 10:45 (the end of cell 42).
    void bindingWritesBlocksIntoRows_data()
    {
        QTest::addColumn<bool>("dayColumns");
        QTest::addColumn<int>("column");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("doctor");
        const QDate day(2026, 3, 10);
        // Doctor columns {9, 7} on the 10th; a block over cells 40..42 of column 0.
        QTest::newRow("doctor column") << false << 0 << at(day, 10, 0) << at(day, 10, 45) << 9;
        // Day columns from the 10th for doctor 7: column 2 is the 12th.
        QTest::newRow("day column") << true << 2 << at(day.addDays(2), 10, 0) << at(day.addDays(2), 10, 45) << 7;
    }

    // The row starts at 09:00 for doctor 7 with AD 'eski'. After the block is written, the times
    // and doctor come from the block's column and cells, while SERVISNO, RANALAN and RANVERTAR
    // come from the extra values passed to blockToRow.
    void bindingWritesBlocksIntoRows()
    {
        QFETCH(bool, dayColumns);
        db::Database d;
        d.connect(m_db->fresh());
        db::Transaction tr(d);
        const QDate day(2026, 3, 10);
        db::Query::execute(tr,
                           QStringLiteral("insert into randevu (PLANNERKEY, DOKTORNO, SERVISNO, RANDEVUALISTAR, "
                                          "TARIH, GAD, AD, RANALAN) values ('K', 7, 1, :s, :e, 'Gül', 'eski', 'Eski')"),
                           {{"s", at(day, 9, 0)}, {"e", at(day, 9, 30)}});
        tr.commitRetaining();
        db::Dataset list(tr);
        list.setSelectSql(QString::fromLatin1(kListSelect));
        list.setUpdateSql(QString::fromLatin1(kListUpdate));
        list.setParam(QStringLiteral("tarih"), QDateTime(day, QTime(0, 0)));
        list.open();

        PlannerBinding binding;
        if (dayColumns)
            binding.setDayColumns(day, 7);
        else
            binding.setDoctorColumns({9, 7}, day);
        PlannerBlock b = makeBlock(QStringLiteral("K"), FETCHED(int, column), 40, 42);
        // The list must stand on the block's row before blockToRow writes into the current row.
        QVERIFY(list.moveTo(PlannerBinding::rowOfKey(list, QStringLiteral("K"))));
        binding.blockToRow(list, b, {QVariant(3), QStringLiteral("Zeynep Çelik"), QDate(2026, 3, 1), QVariant(7)});
        PlannerBinding::beforeSave(list);
        QVERIFY(list.post());

        db::Query q(tr, QStringLiteral("select RANDEVUALISTAR, TARIH, DOKTORNO, SERVISNO, RANALAN, RANVERTAR, AD "
                                       "from randevu where PLANNERKEY='K'"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDateTime(), FETCHED(QDateTime, start));
        QCOMPARE(q.value(1).toDateTime(), FETCHED(QDateTime, end));
        QCOMPARE(q.value(2).toInt(), FETCHED(int, doctor));
        QCOMPARE(q.value(3).toInt(), 3);
        QCOMPARE(q.value(4).toString(), QStringLiteral("Zeynep Çelik"));
        QCOMPARE(q.value(5).toDate(), QDate(2026, 3, 1));
        // AD was inserted as 'eski' yet comes back as displayName of GAD. So the write rebuilds AD
        // from GAD rather than keeping the stored text or taking the block's caption.
        QCOMPARE(q.value(6).toString(), QStringLiteral("<B>Gül</B>"));
    }

    // ---------------------------------------------------------------- the grid

    void dragSelectsCellsOfOneColumn()
    {
        auto w = makeGrid();
        QSignalSpy changed(w.get(), &PlannerWidget::cellSelectionChanged);
        // Across into another column: the selection stays in the column it began in.
        drag(*w, w->cellRect(1, 34).center(), w->cellRect(2, 37).center());
        QCOMPARE(w->cellSelection().column, 1);
        QCOMPARE(w->cellSelection().cells, (CellSpan{34, 37}));
        // The press and each move may change the selection, so at least two changes are signalled.
        // The span stays in column 1 and takes the cells the drag passed over, 34..37.
        QVERIFY(changed.count() >= 2);
        // Upwards from the anchor.
        drag(*w, w->cellRect(0, 38).center(), w->cellRect(0, 35).center());
        QCOMPARE(w->cellSelection().column, 0);
        QCOMPARE(w->cellSelection().cells, (CellSpan{35, 38}));
        // Shift-click extends it.
        mouse(*w, QEvent::MouseButtonPress, w->cellRect(0, 40).center(), Qt::LeftButton, Qt::ShiftModifier);
        mouse(*w, QEvent::MouseButtonRelease, w->cellRect(0, 40).center(), Qt::NoButton, Qt::ShiftModifier);
        // Shift-click at 40 grows 35..38 down to 35..40 and keeps its top.
        QCOMPARE(w->cellSelection().cells, (CellSpan{35, 40}));
    }

    // insertRequested carries the column and the span, and is emitted only when the selection
    // touches no block. 32..35 ends just above A at 36, while 34..36 reaches into it, and an empty
    // selection emits nothing.
    void insertCreatesOnlyOverFreeCells()
    {
        auto w = makeGrid();
        w->setBlock(makeBlock(QStringLiteral("A"), 1, 36, 37));
        QSignalSpy insert(w.get(), &PlannerWidget::insertRequested);
        w->setCellSelection(1, {32, 35});
        QTest::keyClick(w.get(), Qt::Key_Insert);
        QCOMPARE(insert.count(), 1);
        QCOMPARE(insert[0][0].toInt(), 1);
        QCOMPARE(insert[0][1].value<CellSpan>(), (CellSpan{32, 35}));
        // A selection that reaches into a block is not free.
        w->setCellSelection(1, {34, 36});
        QTest::keyClick(w.get(), Qt::Key_Insert);
        w->clearCellSelection();
        QTest::keyClick(w.get(), Qt::Key_Insert);
        QCOMPARE(insert.count(), 1);
    }

    void arrowKeysMoveAndSizeTheSelection()
    {
        auto w = makeGrid();
        QTest::keyClick(w.get(), Qt::Key_Down); // nothing selected: the first cell of the first column
        QCOMPARE(w->cellSelection().column, 0);
        QCOMPARE(w->cellSelection().cells, (CellSpan{32, 32}));
        QTest::keyClick(w.get(), Qt::Key_Down);
        // Right keeps the cell and moves to column 1, so the shift-extended span starts at 33.
        QTest::keyClick(w.get(), Qt::Key_Right);
        QTest::keyClick(w.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(w.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w->cellSelection().column, 1);
        QCOMPARE(w->cellSelection().cells, (CellSpan{33, 35}));
        QTest::keyClick(w.get(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(w->cellSelection().cells, (CellSpan{33, 34}));
        // A plain Up collapses 33..34 to the single cell above its first, 32.
        QTest::keyClick(w.get(), Qt::Key_Up);
        QCOMPARE(w->cellSelection().cells, (CellSpan{32, 32}));
        QTest::keyClick(w.get(), Qt::Key_Up); // stays on the first row
        QCOMPARE(w->cellSelection().cells, (CellSpan{32, 32}));
        // Down past the bottom of the view scrolls it.
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(w.get(), Qt::Key_Down);
        // Forty steps down from 32 end at 72, and the view has scrolled so that cell is shown.
        QCOMPARE(w->cellSelection().cells, (CellSpan{72, 72}));
        QVERIFY(w->viewport()->rect().contains(w->cellRect(1, 72)));
        QSignalSpy insert(w.get(), &PlannerWidget::insertRequested);
        // The cell scrolled to is free, so Insert still asks for it.
        QTest::keyClick(w.get(), Qt::Key_Insert);
        QCOMPARE(insert.count(), 1);
    }

    void doubleClickOnFreeCellsAndOnBlocks()
    {
        auto w = makeGrid();
        w->setBlock(makeBlock(QStringLiteral("A"), 0, 36, 37));
        QSignalSpy free(w.get(), &PlannerWidget::freeCellsDoubleClicked);
        QSignalSpy onBlock(w.get(), &PlannerWidget::blockDoubleClicked);
        // Inside a selection of three cells: all three.
        drag(*w, w->cellRect(2, 40).center(), w->cellRect(2, 42).center());
        doubleClick(*w, w->cellRect(2, 41).center());
        QCOMPARE(free.count(), 1);
        QCOMPARE(free[0][0].toInt(), 2);
        QCOMPARE(free[0][1].value<CellSpan>(), (CellSpan{40, 42}));
        // Outside the selection: that cell alone.
        doubleClick(*w, w->cellRect(1, 33).center());
        QCOMPARE(free.count(), 2);
        QCOMPARE(free[1][1].value<CellSpan>(), (CellSpan{33, 33}));
        // A double-click outside the selection also moves the selection to that cell's column.
        QCOMPARE(w->cellSelection().column, 1);
        // On a block: the block, and it becomes the selected one.
        QSignalSpy selected(w.get(), &PlannerWidget::blockSelected);
        // Double-clicking a block reports its key, selects it with a single blockSelected, and
        // reports no free cells.
        doubleClick(*w, w->blockRect(QStringLiteral("A")).center());
        QCOMPARE(onBlock.count(), 1);
        QCOMPARE(onBlock[0][0].toString(), QStringLiteral("A"));
        QCOMPARE(free.count(), 2);
        QCOMPARE(w->selectedBlock(), QStringLiteral("A"));
        QCOMPARE(selected.count(), 1);
    }

    void movesAreAskedAndMayBeRefused_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("refused") << false;
        QTest::newRow("accepted") << true;
    }

    // changeRequest is asked before a move is applied, and its answer decides it; blockChanged
    // fires only for accepted changes.
    void movesAreAskedAndMayBeRefused()
    {
        QFETCH(bool, accept);
        auto w = makeGrid();
        w->setBlock(makeBlock(QStringLiteral("A"), 0, 36, 37));
        QVector<BlockChange> asked;
        w->changeRequest = [&](const BlockChange& c) {
            asked.push_back(c);
            return accept;
        };
        QSignalSpy changed(w.get(), &PlannerWidget::blockChanged);
        // Grab the block by its second cell, drop that cell on column 2, 09:45.
        drag(*w, w->cellRect(0, 37).center(), w->cellRect(2, 39).center());
        // The grab point keeps its place within the block, so 36..37 grabbed at 37 and dropped on
        // 39 becomes 38..39, not 39..40.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, BlockChange::Move);
        QCOMPARE(asked[0].before.column, 0);
        QCOMPARE(asked[0].before.cells, (CellSpan{36, 37}));
        QCOMPARE(asked[0].after.column, 2);
        QCOMPARE(asked[0].after.cells, (CellSpan{38, 39}));
        // A refused change leaves the block in its old column and cells.
        const PlannerBlock* b = w->block(QStringLiteral("A"));
        QCOMPARE(b->column, accept ? 2 : 0);
        QCOMPARE(b->cells, (accept ? CellSpan{38, 39} : CellSpan{36, 37}));
        QCOMPARE(changed.count(), accept ? 1 : 0);
        // A click without moving asks nothing.
        mouse(*w, QEvent::MouseButtonPress, w->blockRect(QStringLiteral("A")).center());
        mouse(*w, QEvent::MouseButtonRelease, w->blockRect(QStringLiteral("A")).center(), Qt::NoButton);
        QCOMPARE(asked.size(), 1);
    }

    void edgesResizeTheBlock()
    {
        auto w = makeGrid();
        w->setBlock(makeBlock(QStringLiteral("A"), 1, 36, 37));
        QVector<BlockChange> asked;
        w->changeRequest = [&](const BlockChange& c) {
            asked.push_back(c);
            return true;
        };
        QRect r = w->blockRect(QStringLiteral("A"));
        // A press one pixel inside the bottom edge grabs that edge, so the drag asks for a Resize
        // and moves only the last cell, to 40.
        drag(*w, QPoint(r.center().x(), r.bottom() - 1), w->cellRect(1, 40).center());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, BlockChange::Resize);
        QCOMPARE(w->block(QStringLiteral("A"))->cells, (CellSpan{36, 40}));
        r = w->blockRect(QStringLiteral("A"));
        // The top edge moves only the first cell: 36..40 becomes 39..40.
        drag(*w, QPoint(r.center().x(), r.top() + 1), w->cellRect(1, 39).center());
        QCOMPARE(w->block(QStringLiteral("A"))->cells, (CellSpan{39, 40}));
        // Dragged past the other edge, the block keeps one cell.
        r = w->blockRect(QStringLiteral("A"));
        drag(*w, QPoint(r.center().x(), r.bottom() - 1), w->cellRect(1, 33).center());
        // The bottom edge dragged above the top, to 33, leaves 39..39 rather than turning the span
        // over.
        QCOMPARE(w->block(QStringLiteral("A"))->cells, (CellSpan{39, 39}));
        QCOMPARE(w->block(QStringLiteral("A"))->column, 1);
    }

    void rightClickSelectsForThePopUpMenu()
    {
        auto w = makeGrid();
        w->setBlock(makeBlock(QStringLiteral("A"), 1, 36, 38));
        QSignalSpy menu(w.get(), &PlannerWidget::contextMenuRequested);
        // Sends a right press and then the context-menu event. Argument 1 of contextMenuRequested
        // is the block key, and it is empty over free cells.
        auto rightClick = [&](const QPoint& pos) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(w->viewport()->mapToGlobal(pos)),
                              Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(w->viewport(), &press);
            QContextMenuEvent e(QContextMenuEvent::Mouse, pos, w->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(w->viewport(), &e);
        };
        rightClick(w->blockRect(QStringLiteral("A")).center());
        QCOMPARE(w->selectedBlock(), QStringLiteral("A"));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu[0][1].toString(), QStringLiteral("A"));
        // On a free cell: no block, and the cell becomes the selection to paste into.
        rightClick(w->cellRect(2, 40).center());
        QVERIFY(w->selectedBlock().isEmpty());
        QCOMPARE(w->cellSelection().column, 2);
        QCOMPARE(w->cellSelection().cells, (CellSpan{40, 40}));
        QCOMPARE(menu.count(), 2);
        QVERIFY(menu[1][1].toString().isEmpty());
    }

    void escapeEndsADragWhereItBegan()
    {
        auto w = makeGrid();
        w->setBlock(makeBlock(QStringLiteral("A"), 0, 36, 37));
        int asked = 0;
        // Counts change requests; the Escape in mid-drag must leave the count at zero.
        w->changeRequest = [&](const BlockChange&) { return ++asked, true; };
        mouse(*w, QEvent::MouseButtonPress, w->cellRect(0, 36).center());
        mouse(*w, QEvent::MouseMove, w->cellRect(2, 40).center());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        mouse(*w, QEvent::MouseButtonRelease, w->cellRect(2, 40).center(), Qt::NoButton);
        // The release after Escape asks for nothing, and A keeps 36..37 even though the pointer
        // ended over column 2.
        QCOMPARE(asked, 0);
        QCOMPARE(w->block(QStringLiteral("A"))->cells, (CellSpan{36, 37}));
    }

    void draggingAtTheEdgeScrolls()
    {
        auto w = makeGrid();
        QScrollBar* bar = w->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const QPoint start = w->cellRect(0, 34).center();
        mouse(*w, QEvent::MouseButtonPress, start);
        // Three pixels above the viewport bottom, the grid scrolls at once on the move.
        mouse(*w, QEvent::MouseMove, QPoint(start.x(), w->viewport()->height() - 3));
        QVERIFY(bar->value() > 0);
        // Held there, it keeps scrolling and the selection follows.
        QTRY_VERIFY(bar->value() >= 5 * w->gridGeometry().rowHeight());
        mouse(*w, QEvent::MouseButtonRelease, QPoint(start.x(), w->viewport()->height() - 3), Qt::NoButton);
        const int scrolled = bar->value();
        // The selection keeps its anchor at 34 and follows the scrolling past cell 44.
        QVERIFY(w->cellSelection().cells.last > 34 + 10);
        QCOMPARE(w->cellSelection().cells.first, 34);
        // After the release, 150 ms of event loop must bring no more scrolling.
        QTest::qWait(150);
        QCOMPARE(bar->value(), scrolled); // and stops with the button
    }

    void scrollToBlockBringsItIntoView()
    {
        auto w = makeGrid();
        // Twenty columns put column 15 to the right of the 500 px view, and cells 85..88 lie below
        // it.
        w->setColumnHeaders(QStringList(20, QStringLiteral("Dr")));
        w->setBlock(makeBlock(QStringLiteral("late"), 15, 85, 88));
        // The viewport rect is taken once; scrolling moves the content, not the viewport, so the
        // same rect is checked afterwards.
        const QRect view = w->viewport()->rect();
        QVERIFY(!view.contains(w->blockRect(QStringLiteral("late"))));
        w->scrollToBlock(QStringLiteral("late"));
        QVERIFY(view.contains(w->blockRect(QStringLiteral("late"))));
        // blockAt at the centre of the scrolled rect finds the block, so hit tests follow the
        // scroll.
        QVERIFY(w->blockAt(w->blockRect(QStringLiteral("late")).center()) == QStringLiteral("late"));
        w->setBlock(makeBlock(QStringLiteral("early"), 0, 32, 32));
        // Scrolling back to a block at column 0, cell 32 shows it as well.
        w->scrollToBlock(QStringLiteral("early"));
        QVERIFY(view.contains(w->blockRect(QStringLiteral("early"))));
    }

    void headerBorderDragsTheCommonWidth()
    {
        auto w = makeGrid();
        QSignalSpy dragged(w.get(), &PlannerWidget::columnWidthDragged);
        // The header is hit at y = 10, on the right border of column 1.
        const int border = w->cellRect(1, 32).right() + 1; // between columns 1 and 2
        drag(*w, QPoint(border, 10), QPoint(border + 60, 10));
        QCOMPARE(dragged.count(), 1);
        QCOMPARE(w->columnWidth(), 150); // column 1's border moved 60 px: (240 + 60) / 2
        // The signal carries the new common width once, for the whole drag.
        QCOMPARE(dragged[0][0].toInt(), 150);
        // Never narrower than 40.
        drag(*w, QPoint(w->cellRect(0, 32).right() + 1, 10), QPoint(10, 10));
        QCOMPARE(w->columnWidth(), PlannerGeometry::kMinColumnWidth);
    }

    void overlappingBlocksShareTheColumn()
    {
        auto w = makeGrid();
        // The second A repeats a key. The checks show the first A stays, since only in column 0
        // does A share lanes with B and get half of 120 px.
        w->setBlocks({makeBlock(QStringLiteral("A"), 0, 36, 39), makeBlock(QStringLiteral("B"), 0, 37, 38),
                      makeBlock(QStringLiteral("A"), 2, 40, 40)});
        QCOMPARE(w->blockCount(), 2); // a repeated key stands for one block
        const QRect a = w->blockRect(QStringLiteral("A")), b = w->blockRect(QStringLiteral("B"));
        QCOMPARE(a.width(), 60);
        // B's lane starts right after A's, and a hit at B's centre finds B, not A.
        QCOMPARE(b.left(), a.right() + 1);
        QCOMPARE(w->blockAt(b.center()), QStringLiteral("B"));
        w->removeBlock(QStringLiteral("B"));
        // With B removed, A is alone and takes the whole column again.
        QCOMPARE(w->blockRect(QStringLiteral("A")).width(), 120);
    }

    void paintsHostileBlocksAndAnEmptyGrid()
    {
        auto w = makeGrid();
        QVector<PlannerBlock> blocks;
        // 300 blocks over three columns get 5000-character captions inside table markup, 500-line
        // notes of image markup and an unknown status. Painting must finish both at the top and
        // scrolled to the bottom.
        for (int i = 0; i < 300; ++i) {
            PlannerBlock b = makeBlock(QString::number(i), i % 3, 32 + i % 50, 32 + i % 50 + i % 4);
            b.caption = QStringLiteral("<b><table><tr><td>") + QString(5000, QChar(0x15F)) + QStringLiteral("</B>");
            b.notes = QStringLiteral("<img src=\"file:///etc/passwd\">\n").repeated(500);
            b.colours = rules::coloursForStatus(QStringLiteral("yok"));
            blocks.push_back(b);
        }
        w->setBlocks(blocks);
        // A selected block is painted among them too.
        w->setSelectedBlock(QStringLiteral("7"));
        QVERIFY(!w->grab().isNull());
        w->verticalScrollBar()->setValue(w->verticalScrollBar()->maximum());
        QVERIFY(!w->grab().isNull());

        // No columns: the line says why, nothing else is drawn.
        w->setColumnHeaders({});
        w->setEmptyText(QStringLiteral("Bu poliklinikte etkin doktor yok."));
        QVERIFY(w->blockAt(QPoint(100, 100)).isEmpty());
        QVERIFY(!w->grab().isNull());
        QTest::keyClick(w.get(), Qt::Key_Insert);
        doubleClick(*w, QPoint(100, 100));
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot, once per data
// row where a table exists.
QTEST_MAIN(TestPlanner)
#include "test_planner.moc"
