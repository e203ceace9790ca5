// The report engine: template files, expressions, pages, PDF read back with
// pdftotext, templates kept in the facility row, spreadsheets read back with
// Python's own readers, and the preview window.
#include "tests/report/reportfixtures.h"
#include "tests/support/testdatabase.h"

#include "src/platform/db/database.h"
#include "src/platform/db/query.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/expression.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/renderer.h"
#include "src/platform/report/spreadsheet.h"
#include "src/platform/report/templateio.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/messageservice.h"

#include <QApplication>
#include <QBuffer>
#include <QPrinter>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The text pdftotext finds in a PDF, one string per page, lines kept in layout.
QStringList pdfPages(const QString& path)
{
    // Runs pdftotext with layout mode and UTF-8 output written to standard output ("-"). If it
    // runs over 30 seconds or exits non-zero, the result is an empty list, so a caller's
    // page-count check fails instead of reading half-written text.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // pdftotext ends every page with a form feed, so splitting leaves an empty last piece, which
    // is dropped next. For example, "A\fB\f" splits to ["A", "B", ""] and becomes ["A", "B"].
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Text of a prepared report through a PDF.
QStringList renderToPdfText(const Layout& layout, const DataSources& sources, const QString& path)
{
    // The fixed print time makes [Date] and [Time] give known text in every test. If writePdf
    // fails, the result is a single entry holding the error, so a page-count comparison fails and
    // the reason appears in the output.
    PreparedReport r(layout, sources, QDateTime(QDate(2026, 12, 12), QTime(14, 30)));
    r.prepare();
    QString error;
    if (!writePdf(r, path, &error))
        return {QStringLiteral("PDF yazılamadı: ") + error};
    return pdfPages(path);
}

// Positions of the given texts in `text`, which must appear in this order.
bool inOrder(const QString& text, const QStringList& parts)
{
    // Each search starts right after the end of the previous match, so the parts must appear in
    // order and must not overlap. A part listed twice (such as "J06.9" in epikrizPdf) needs two
    // separate occurrences in the text.
    qsizetype at = 0;
    for (const QString& p : parts) {
        at = text.indexOf(p, at);
        if (at < 0) {
            qWarning() << "not found in order:" << p;
            return false;
        }
        at += p.size();
    }
    return true;
}

// Builds four bands over the "hizmet" source: a group header keyed on SERVIS, one data row per
// record, a group footer and a report summary. The footer and summary use the same COUNT and SUM
// text, so only their position decides whether the totals are per group or for the whole report.
Layout groupedLayout()
{
    Layout l;
    l.name = QStringLiteral("Gruplu");
    Band header;
    header.kind = BandKind::GroupHeader;
    header.height = 6;
    header.groupBy = QStringLiteral("hizmet.\"SERVIS\"");
    // One Item is reused for every band, and its settings build up. The right alignment and
    // ",0.00" format set for the price column stay in place for the footer and summary items,
    // which change only x, w and text.
    Item t;
    t.x = 0;
    t.y = 0;
    t.w = 100;
    t.h = 6;
    t.text = QStringLiteral("Poliklinik: [hizmet.\"SERVIS\"]");
    header.items << t;
    Band row;
    row.kind = BandKind::MasterData;
    row.source = QStringLiteral("hizmet");
    row.height = 5;
    t.text = QStringLiteral("[hizmet.\"HSOYAD\"]");
    t.w = 60;
    row.items << t;
    t.x = 100;
    t.w = 40;
    t.align = Qt::AlignRight | Qt::AlignVCenter;
    t.text = QStringLiteral("[hizmet.\"HHASFIYAT\"]");
    t.format = QStringLiteral(",0.00");
    row.items << t;
    Band footer;
    footer.kind = BandKind::GroupFooter;
    footer.height = 6;
    t.x = 0;
    t.w = 140;
    t.text = QStringLiteral("Grup toplamı [COUNT(hizmet)] kayıt [SUM(hizmet.\"HHASFIYAT\")]");
    footer.items << t;
    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = 6;
    t.text = QStringLiteral("Genel toplam [COUNT(hizmet)] kayıt [SUM(hizmet.\"HHASFIYAT\")]");
    summary.items << t;
    l.bands << header << row << footer << summary;
    return l;
}

// Adds a detail band to a list layout. The band has a picture, a rectangle and a text item with
// fractional coordinates, a line width, a font family, italics, borders and justified bottom
// alignment. The title contains XML-special characters, and the text keeps leading and trailing
// spaces, a newline and "]]>". Together these make a round trip exercise escaping and whitespace
// as well as every item kind.
Layout everyKindLayout()
{
    // Each of the six PageSetup numbers differs from the others, so if the writer and reader
    // swapped any two fields the round-trip equality would fail.
    Layout l = listLayout(QStringLiteral("liste"), QStringLiteral("Örnek <&> \"liste\""),
                          {{"SIRA", "No", 15, {}, Qt::AlignRight, false, true},
                           {"TUTAR", "Tutar", 30, ",0.00", Qt::AlignRight, true, false}},
                          PageSetup{160, 210, 5, 6, 7, 8});
    // The detail band is joined to the list through NO = SIRA, and its keepTogether and
    // printOnFirstPage flags are set so the written template has to carry them.
    Band pic;
    pic.kind = BandKind::DetailData;
    pic.source = QStringLiteral("resim");
    pic.linkField = QStringLiteral("NO");
    pic.masterField = QStringLiteral("SIRA");
    pic.keepTogether = true;
    pic.printOnFirstPage = false;
    Item p;
    p.kind = ItemKind::Picture;
    p.text = QStringLiteral("resim.\"FOTO\"");
    p.x = 1.25;
    p.y = 0.5;
    p.w = 20;
    p.h = 10;
    Item rect;
    rect.kind = ItemKind::Rect;
    rect.x = 30;
    rect.w = 10;
    rect.h = 3;
    rect.lineWidth = 0.35;
    Item text;
    text.text = QStringLiteral("  boşluklu\nçok satırlı ]]> metin ");
    text.fontFamily = QStringLiteral("Liberation Serif");
    text.italic = true;
    text.borders = LeftBorder | BottomBorder;
    text.align = Qt::AlignJustify | Qt::AlignBottom;
    pic.items << p << rect << text;
    l.bands << pic;
    return l;
}

} // namespace

// m_tmp lives as long as the test object, so PDFs written through tmp() by different test
// functions share one folder that is removed when the object is destroyed.
class TestReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    // Gives a path inside the shared temporary folder.
    QString tmp(const QString& name) const { return m_tmp.filePath(name); }

private slots:
    // The round trip is checked on both built-in layouts and on the layout that uses every band
    // and item kind.
    void templateRoundTrip_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::newRow("epikriz") << defaultEpikrizLayout();
        QTest::newRow("prescription") << defaultPrescriptionLayout();
        QTest::newRow("every band and item kind") << everyKindLayout();
    }
    // Writing, reading and comparing proves the reader loses nothing the writer emits. Writing the
    // read layout again must give the same bytes, which shows the output depends only on the
    // layout.
    void templateRoundTrip()
    {
        QFETCH(Layout, layout);
        const QByteArray bytes = writeTemplate(layout);
        const TemplateReadResult read = readTemplate(bytes);
        QVERIFY2(read.layout.has_value(), qPrintable(read.error + read.detail));
        QVERIFY(*read.layout == layout);
        QCOMPARE(writeTemplate(*read.layout), bytes);
    }

    // Each row pairs broken input with the exact error text readTemplate must return for it.
    void badTemplates_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = writeTemplate(defaultEpikrizLayout());
        QTest::newRow("empty") << QByteArray() << "Rapor şablonu boş.";
        QTest::newRow("blanks") << QByteArray(" \n\t ") << "Rapor şablonu boş.";
        // Cutting the bytes in half leaves an unclosed document, which gives the "incomplete or
        // corrupt" message rather than the "empty" one.
        QTest::newRow("truncated") << good.left(good.size() / 2) << "Rapor şablonu eksik ya da bozuk.";
        // Only the version attribute changes here, so the error has to come from the version
        // check, and the message quotes the number that was found.
        QTest::newRow("unknown version") << QByteArray(good).replace("version=\"1\"", "version=\"7\"")
                                         << "Rapor şablonunun sürümü tanınmıyor (7).";
        // The length 26 is passed explicitly because the bytes contain zeros, which would
        // otherwise end the literal early.
        QTest::newRow("older program's file")
            << QByteArray("TPF0\x0bTfrxReport\x00\x01\x02 binary", 26) << "Dosya bir Orvelta rapor şablonu değil.";
        QTest::newRow("other xml") << QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4.9\"/>")
                                   << "Dosya bir Orvelta rapor şablonu değil.";
        // The input is the root start tag followed by kMaxTemplateBytes + 10 spaces and nothing
        // else. The size check has to reject it before any parse error about the unclosed root can
        // be reported.
        QTest::newRow("too large") << QByteArray(kMaxTemplateBytes + 10, ' ').prepend("<orvelta-report version=\"1\">")
                                   << "Rapor şablonu çok büyük (4096 KB üstü).";
        // Putting an element inside <text> is already deeper than the reader allows, so this short
        // input is enough to reach the depth limit.
        QTest::newRow("too deep") << QByteArray(
            "<orvelta-report version=\"1\"><band kind=\"summary\"><text><b/></text></band></orvelta-report>")
                                  << "Rapor şablonu çok derin iç içe.";
        // The loop runs from 0 to kMaxTemplateItems inclusive, which adds one more <line/> than
        // the limit.
        QByteArray many("<orvelta-report version=\"1\"><band kind=\"summary\">");
        for (int i = 0; i <= kMaxTemplateItems; ++i)
            many += "<line/>";
        many += "</band></orvelta-report>";
        QTest::newRow("too many items") << many << "Rapor şablonunda çok fazla öğe var.";
        // The entity expands to only twenty characters, so the rejection is triggered by the DTD
        // declaration itself, not by the size of the expansion.
        QTest::newRow("entity expansion") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">]>"
            "<orvelta-report version=\"1\"><band kind=\"summary\"><text>&a;&a;</text></band></orvelta-report>")
                                          << "Rapor şablonunda izin verilmeyen tanım var.";
        // 1e300 is a well-formed number, but the page width is checked against a range and this
        // value falls outside it.
        QTest::newRow("bad number") << QByteArray(
            "<orvelta-report version=\"1\"><page width=\"1e300\"/></orvelta-report>")
                                    << "Rapor şablonunda geçersiz değer var.";
        QTest::newRow("unknown band") << QByteArray("<orvelta-report version=\"1\"><band kind=\"x\"/></orvelta-report>")
                                      << "Rapor şablonunda bilinmeyen bant türü: x";
    }
    // The same bytes are checked twice: once through readTemplate and once as a file on disk. For
    // the file, loadTemplate must fall back to the given default, set isDefault, and build a
    // message that starts with the reader's error and ends with the standard-layout notice.
    void badTemplates()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const TemplateReadResult read = readTemplate(bytes);
        QVERIFY(!read.layout.has_value());
        QCOMPARE(read.error, message);

        // Loaded from a file, the standard layout is used and the user is told why.
        QTemporaryDir dir;
        // A fresh folder for each row keeps an earlier row's file from being read. The stored
        // bytes passed are empty, so the default layout is the only possible fallback.
        QFile f(dir.filePath(kEpikrizTemplateFile));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const LoadedTemplate loaded = loadTemplate(dir.path(), kEpikrizTemplateFile, {}, defaultEpikrizLayout());
        QVERIFY(loaded.isDefault);
        QVERIFY(loaded.layout == defaultEpikrizLayout());
        QVERIFY(loaded.message.startsWith(message));
        QVERIFY(loaded.message.endsWith(QStringLiteral("Standart düzen kullanılıyor.")));
    }

    // Runs the loadTemplate cases in sequence over one folder: file missing but bytes stored, file
    // present, neither available, and no writable folder. The second step depends on the file that
    // the first step wrote.
    void templateFiles()
    {
        QTemporaryDir dir;
        Layout mine = defaultPrescriptionLayout();
        mine.name = QStringLiteral("Kendi reçetem");
        const QByteArray stored = writeTemplate(mine);

        // Missing: restored from the facility row byte for byte, then used.
        LoadedTemplate t = loadTemplate(dir.path(), kPrescriptionTemplateFile, stored, defaultPrescriptionLayout());
        // Restoring the file from the stored bytes happens silently: there is no message and
        // isDefault stays false.
        QVERIFY(t.message.isEmpty());
        QVERIFY(!t.isDefault);
        QCOMPARE(t.layout.name, mine.name);
        // The file on disk must hold exactly the stored bytes, not a fresh serialisation of the
        // parsed layout.
        QFile f(dir.filePath(kPrescriptionTemplateFile));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), stored);
        f.close();

        // Present: the user's file is used and never written over by the row.
        Layout edited = mine;
        edited.name = QStringLiteral("Kullanıcının düzeni");
        QString error;
        // The restored file is overwritten with a layout under a different name, while `stored`
        // still holds `mine`.
        QVERIFY(saveTemplateFile(f.fileName(), edited, &error));
        t = loadTemplate(dir.path(), kPrescriptionTemplateFile, stored, defaultPrescriptionLayout());
        QCOMPARE(t.layout.name, edited.name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file still matches writeTemplate(edited), so loading with stored bytes did not write
        // over an existing file.
        QCOMPARE(f.readAll(), writeTemplate(edited));
        f.close();

        // Nothing stored and no file: the standard layout, no file made, nothing to say.
        t = loadTemplate(dir.path(), kEpikrizTemplateFile, {}, defaultEpikrizLayout());
        // With no stored bytes and no file, loadTemplate gives the default layout, an empty
        // message, and creates no file.
        QVERIFY(t.isDefault && t.message.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(kEpikrizTemplateFile)));

        // A working directory that cannot be written: the user's data folder.
        QCOMPARE(templateDirectory(QStringLiteral("/proc"), dir.filePath("veri")), dir.filePath("veri"));
        QCOMPARE(templateDirectory(dir.path(), dir.filePath("veri")), dir.path());
        // Saving into a folder that does not exist under /proc must fail and return false.
        QVERIFY(!saveTemplateFile(QStringLiteral("/proc/yok/recete.fr3"), edited, &error));

        // No folder can take the file: the stored template is used as it is.
        t = loadTemplate(QStringLiteral("/proc/yok"), kPrescriptionTemplateFile, stored, defaultPrescriptionLayout());
        // When the file cannot be restored anywhere, the stored bytes are still parsed and used,
        // and no message is produced.
        QVERIFY(!t.isDefault && t.message.isEmpty());
        QCOMPARE(t.layout.name, mine.name);
    }

    // Each row gives the text with its [..] parts, a format, the expected output and the expected
    // problem line. An empty problem means none. The values come from the single-row table built
    // in expressions().
    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("problem");
        // Decimal(123450, 2) is 1234.50. With ",0.00" it uses a dot for thousands and a comma for
        // decimals, giving "1.234,50".
        QTest::newRow("amount") << "[t.\"TUTAR\"] TL"
                                << ",0.00"
                                << "1.234,50 TL"
                                << "";
        // Decimal(-1234500, 2) is -12345.00, so the sign comes first and grouping works on the
        // digits: "-12.345,00".
        QTest::newRow("negative amount") << "[t.\"EKSI\"]"
                                         << ",0.00"
                                         << "-12.345,00"
                                         << "";
        // Without a format, a decimal keeps its stored scale and a comma, with no grouping. An
        // unquoted field name finds the same column as a quoted one.
        QTest::newRow("decimal as stored") << "[t.TUTAR]"
                                           << ""
                                           << "1234,50"
                                           << "";
        // A plain integer with no format prints without a thousands separator.
        QTest::newRow("whole number, no format") << "[t.\"ADET\"]"
                                                 << ""
                                                 << "1234"
                                                 << "";
        QTest::newRow("date") << "[t.\"TARIH\"]"
                              << ""
                              << "09.03.1961"
                              << "";
        // Hours and minutes are padded to two digits, so 8:05 prints as "08:05".
        QTest::newRow("time") << "[t.\"SAAT\"]"
                              << ""
                              << "08:05"
                              << "";
        // [Page#] and [TotalPages#] take the 3 and 9 given in the context, and [Date] and [Time]
        // take its print time.
        QTest::newRow("print date and page") << "[Date] [Time] Sayfa [Page#]/[TotalPages#]"
                                             << ""
                                             << "12.12.2026 14:30 Sayfa 3/9"
                                             << "";
        // ROMAN turns the integer 18 into "XVIII".
        QTest::newRow("roman") << "[ROMAN(t.\"SIRA\")]"
                               << ""
                               << "XVIII"
                               << "";
        // The number format is ignored for text: "0012" keeps its leading zeros, and the Turkish
        // capitals pass through unchanged.
        QTest::newRow("text kept") << "[t.\"KOD\"]-[t.\"AD\"]"
                                   << ",0.00"
                                   << "0012-İĞDE ŞÖÇÜ"
                                   << "";
        // An unknown field is replaced where it stands by "[HATA: ...]", the text around it is
        // kept, and one problem line is recorded.
        QTest::newRow("unknown field") << "A [t.\"YOK\"] B"
                                       << ""
                                       << "A [HATA: t.\"YOK\"] B"
                                       << "Raporda bilinmeyen ad: t.\"YOK\"";
        QTest::newRow("unknown source") << "[x.\"AD\"]"
                                        << ""
                                        << "[HATA: x.\"AD\"]"
                                        << "Raporda bilinmeyen ad: x.\"AD\"";
        // Text in brackets that is not a source.field name goes through the same unknown-name
        // path.
        QTest::newRow("not a name") << "[bu ne]"
                                    << ""
                                    << "[HATA: bu ne]"
                                    << "Raporda bilinmeyen ad: bu ne";
        // Inside SUM, the marker and the problem line name the inner field, not the whole call.
        QTest::newRow("sum of unknown field") << "[SUM(t.\"YOK\")]"
                                              << ""
                                              << "[HATA: t.\"YOK\"]"
                                              << "Raporda bilinmeyen ad: t.\"YOK\"";
        // A '[' with no closing ']' stays as plain text and records no problem.
        QTest::newRow("unclosed bracket kept as text") << "a [b"
                                                       << ""
                                                       << "a [b"
                                                       << "";
    }
    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QFETCH(QString, problem);
        // The column order matches the order of the values in addRow below.
        MemoryTable t({"TUTAR", "EKSI", "ADET", "TARIH", "SAAT", "SIRA", "KOD", "AD"});
        t.addRow({QVariant::fromValue(db::Decimal(123450, 2)), QVariant::fromValue(db::Decimal(-1234500, 2)), 1234,
                  QDate(1961, 3, 9), QTime(8, 5), 18, "0012", "İĞDE ŞÖÇÜ"});
        DataSources sources;
        sources.add("t", &t);
        const QHash<QString, int> rows{{"t", 0}};
        // The current-row map places source "t" at row 0, so field references read the only row.
        EvalContext ctx{&sources, &rows, nullptr, 3, 9, 1, QDateTime(QDate(2026, 12, 12), QTime(14, 30))};
        QStringList problems;
        // evaluate appends any problems to the list, so the comparison requires exactly one entry
        // or none.
        QCOMPARE(evaluate(parseExpression(text), ctx, format, &problems), expected);
        QCOMPARE(problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    }

    // Sums per group and for the report, worked out by hand for the fixture.
    void groupSumsInPdf()
    {
        // In the fixture, DAHİLİYE has 100,50 and 1.000,00, which make 1.100,50. GÖZ has 1.234,50,
        // 0,25 and 10,00, which make 1.244,75. The overall total is 1.100,50 + 1.244,75 =
        // 2.345,25.
        auto rows = makeServiceRows();
        DataSources sources;
        sources.add("hizmet", rows.get());
        const QStringList pages = renderToPdfText(groupedLayout(), sources, tmp("gruplu.pdf"));
        QCOMPARE(pages.size(), 1);
        // simplified() collapses the layout spacing, so pieces from one line match with single
        // spaces between them.
        const QString text = pages.first().simplified();
        QVERIFY2(
            inOrder(text, {"Poliklinik: DAHİLİYE", "AKSOY", "100,50", "ÇELİK", "1.000,00",
                           "Grup toplamı 2 kayıt 1.100,50", "Poliklinik: GÖZ", "ŞAHİN", "1.234,50", "ÖZTÜRK", "0,25",
                           "IŞIK", "10,00", "Grup toplamı 3 kayıt 1.244,75", "Genel toplam 5 kayıt 2.345,25"}),
            qPrintable(text));
    }

    // A group running over a page break repeats its header at the top of the next page;
    // the footer's sums are the whole group's.
    void groupHeaderRepeatsAfterPageBreak()
    {
        // There are 80 rows, the first 70 in DAHİLİYE and the last 10 in GÖZ, each priced 100. The
        // group totals are therefore 7.000,00 and 1.000,00, and the overall total is 8.000,00.
        MemoryTable rows({"SERVIS", "HSOYAD", "HHASFIYAT"});
        for (int i = 0; i < 80; ++i)
            rows.addRow({i < 70 ? "DAHİLİYE" : "GÖZ", QStringLiteral("HASTA%1").arg(i),
                         QVariant::fromValue(db::Decimal(100, 0))});
        DataSources sources;
        sources.add("hizmet", &rows);
        Layout l = groupedLayout();
        // The group header is set to repeat on every page. The row height goes from 5 to 6 so that
        // the first group runs past the end of page one.
        l.bands[0].repeatOnEveryPage = true;
        l.bands[1].height = 6;
        PreparedReport r(l, sources);
        r.prepare();
        QCOMPARE(r.pageCount(), 2);
        // On page two, the first text row must be the repeated DAHİLİYE header. Both group footers
        // and the summary must be there, and the GÖZ header must appear once.
        const QStringList second = r.page(1).textRows();
        QCOMPARE(second.first(), QStringLiteral("Poliklinik: DAHİLİYE"));
        QVERIFY(second.contains("Grup toplamı 70 kayıt 7.000,00"));
        QVERIFY(second.contains("Grup toplamı 10 kayıt 1.000,00"));
        QCOMPARE(second.last(), QStringLiteral("Genel toplam 80 kayıt 8.000,00"));
        QCOMPARE(second.count("Poliklinik: GÖZ"), 1);
    }

    // Page breaks: every row once and in order, captions and page numbers on every page.
    void longListPagesRepeatHeaders()
    {
        auto rows = makeLongList(130);
        // The object returned by makeEpikrizData is a temporary that is destroyed at the end of
        // this statement. Releasing facility first and giving it to keep makes the table live as
        // long as sources.
        auto facility = makeEpikrizData()->facility.release();
        std::unique_ptr<MemoryTable> keep(facility);
        DataSources sources;
        sources.add("liste", rows.get());
        sources.add("firma", facility);
        const Layout layout = listLayout("liste", "HASTA LİSTESİ",
                                         {{"SIRA", "No", 15, {}, Qt::AlignRight, false, false},
                                          {"HSOYAD", "Soyad", 50, {}, Qt::AlignLeft, false, false},
                                          {"HAD", "Ad", 40, {}, Qt::AlignLeft, false, false},
                                          {"TUTAR", "Tutar", 40, ",0.00", Qt::AlignRight, true, false}});
        Layout numbered = layout;
        // The last item of the layout's last band is replaced with page-number text, so each page
        // shows its own number and the total.
        numbered.bands.last().items.last().text = QStringLiteral("Sayfa [Page#] / [TotalPages#]");
        const QStringList pages = renderToPdfText(numbered, sources, tmp("liste.pdf"));
        QCOMPARE(pages.size(), 3);
        QString all;
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(QRegularExpression("No +Soyad +Ad +Tutar")), qPrintable(pages[p]));
            QVERIFY(pages[p].contains(QStringLiteral("Sayfa %1 / 3").arg(p + 1)));
            QVERIFY(pages[p].contains("12.12.2026 14:30"));
            all += pages[p];
        }
        // The facility title prints only once, while the column captions, page numbers and print
        // time repeat on every page.
        QCOMPARE(all.count("ÖRNEK TIP MERKEZİ"), 1); // the title only once
        QStringList expected;
        for (int i = 1; i <= 130; ++i)
            expected << QStringLiteral("AD%1 ").arg(i);
        QVERIFY(inOrder(all, expected));
        for (int i = 1; i <= 130; ++i)
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\bAD%1\\b").arg(i))), 1);
        // 1,25 + 2,50 + ... + 162,50 = 1,25 * 130 * 131 / 2
        QVERIFY(pages.last().simplified().contains("Toplamlar 10.643,75"));
    }

    void epikrizPdf()
    {
        auto data = makeEpikrizData();
        const QStringList pages = renderToPdfText(defaultEpikrizLayout(), data->sources, tmp("epikriz.pdf"));
        QCOMPARE(pages.size(), 1);
        const QString text = pages.first().simplified();
        // pdftotext reads the two-column header from left to right, so captions and values
        // alternate between the columns. "J06.9" is listed twice because it must appear both under
        // the preliminary diagnoses and under the final ones.
        QVERIFY2(inOrder(text, {"EPİKRİZ",
                                "Adı",
                                "ŞÜKRÜ",
                                "Muayene Tarihi",
                                "12.12.2026",
                                "Soyadı",
                                "ÇAĞLAYAN",
                                "Poliklinik",
                                "DAHİLİYE",
                                "Doğum Tarihi",
                                "09.03.1961",
                                "Protokol No",
                                "315",
                                "Cinsiyeti",
                                "ERKEK",
                                "Sayfa 1",
                                "ŞİKAYETİ",
                                "Boğaz ağrısı",
                                "HİKAYESİ",
                                "ığdır göçü",
                                "ÖZGEÇMİŞ",
                                "SOYGEÇMİŞ",
                                "FİZİK MUAYENESİ",
                                "Ön Tanı veya Ayırıcı Tanılar",
                                "J06.9",
                                "Akut üst solunum yolu",
                                "Ön Tanı",
                                "J02.9",
                                "Akut farenjit",
                                "Ayırıcı Tanı",
                                "LABORATUVAR İSTEM",
                                "Hemogram, CRP",
                                "RADYOLOJİ İSTEM",
                                "EKG İSTEM",
                                "Kesin Tanılar",
                                "J06.9",
                                "EPİKRİZ ÖZETİ & TAKİP SONUCU",
                                "kontrol 1 hafta sonra",
                                "Muayene Eden Hekim"}),
                 qPrintable(text));

        // Every font is embedded, so the letters are the same on any machine.
        QProcess fonts;
        // pdffonts prints two header lines, which mid(2) skips. Every font row must be a
        // DejaVuSans face with "yes" in the embedded and unicode columns; the subset column may be
        // either value.
        fonts.start("pdffonts", {tmp("epikriz.pdf")});
        QVERIFY(fonts.waitForFinished(30000));
        const QStringList rows =
            QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!rows.isEmpty());
        for (const QString& row : rows) {
            QVERIFY2(row.startsWith("DejaVuSans"), qPrintable(row));
            QVERIFY2(row.contains(QRegularExpression(" yes +(yes|no) +yes ")), qPrintable(row));
        }
    }

    // A text longer than a page breaks between its lines: nothing lost, nothing twice,
    // the repeated page header from the second page on.
    void stretchedTextBreaksAcrossPages()
    {
        // The long variant of the fixture has text with 120 numbered lines, which must spread over
        // at least three pages.
        auto data = makeEpikrizData(true);
        const QStringList pages = renderToPdfText(defaultEpikrizLayout(), data->sources, tmp("uzun.pdf"));
        QVERIFY(pages.size() >= 3);
        QString all;
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(pages[p].contains(QStringLiteral("Sayfa %1").arg(p + 1)));
            all += pages[p];
        }
        // The summary caption and the patient surname each appear once, so only the page header
        // repeats; the patient block and the summary do not.
        QCOMPARE(all.count("EPİKRİZ ÖZETİ"), 1);
        QCOMPARE(all.count("ÇAĞLAYAN"), 1);
        QStringList lines;
        for (int i = 1; i <= 120; ++i) {
            // The trailing colon means "Satır 1:" cannot match "Satır 10:". A count of one per
            // line shows that nothing was lost or printed twice at a page break.
            QCOMPARE(all.count(QStringLiteral("Satır %1:").arg(i)), 1);
            lines << QStringLiteral("Satır %1:").arg(i);
        }
        QVERIFY(inOrder(all, lines));
        QVERIFY(all.contains("şikâyet ayrıntısı ğüşıöç ĞÜŞİÖÇ"));
        // The summary keeps together: its caption and the signature share a page.
        const QString& last = pages.last();
        // The summary band keeps together, so its caption and the signature must both be on the
        // last page.
        QVERIFY(last.contains("EPİKRİZ ÖZETİ") && last.contains("Muayene Eden Hekim"));
    }

    // Drug blocks keep together; their running numbers are Roman numerals.
    void prescriptionKeepsDrugBlocksTogether()
    {
        auto data = makeEpikrizData();
        // Drugs 3 to 30 are added after the fixture's two, each with its Roman running number, so
        // the list runs past one page.
        for (int i = 3; i <= 30; ++i)
            data->drugs->addRow({1042, QStringLiteral("İLAÇ %1").arg(i), QStringLiteral("Açıklama %1").arg(i), i, 3,
                                 "DIB (BİR)", 1, "1", "2", romanNumeral(i)});
        PreparedReport r(defaultPrescriptionLayout(), data->sources);
        r.prepare();
        QVERIFY(r.pageCount() > 1);
        for (int p = 0; p < r.pageCount(); ++p) {
            const QString text = r.page(p).textRows().join(' ');
            for (int i = 3; i <= 30; ++i) {
                // The lookahead (?!\d) keeps "İLAÇ 3" from matching "İLAÇ 30". On each page a
                // drug's name and its description must be both present or both absent, which shows
                // a block is never split.
                const bool first = text.contains(QRegularExpression(QStringLiteral("İLAÇ %1(?!\\d)").arg(i)));
                const bool second = text.contains(QRegularExpression(QStringLiteral("Açıklama %1(?!\\d)").arg(i)));
                QCOMPARE(first, second);
            }
        }
        // The first page must show the facility code, the patient, the protocol, the diagnosis,
        // and then the drugs numbered I, II and III in order.
        const QString firstPage = r.page(0).textRows().join('|');
        QVERIFY2(inOrder(firstPage, {"TESİS KOD=11223344", "ŞÜKRÜ ÇAĞLAYAN", "315", "TEŞHİS", "J06.9",
                                     "I I. PAROL 500 MG 20 TABLET DIIB (İKİ)", "Tok karnına", "S: 3 X 1",
                                     "II II. AUGMENTİN BID 1000 MG DIB (BİR)", "Sabah akşam", "S: 2 X 1",
                                     "III III. İLAÇ 3 DIB (BİR)"}),
                 qPrintable(firstPage));
        QVERIFY(r.problems().isEmpty());
    }

    void unknownNamesAreShownAndReported()
    {
        auto data = makeEpikrizData();
        Layout l = defaultEpikrizLayout();
        // The second item of the first band is pointed at a field name the source does not have.
        l.bands[0].items[1].text = QStringLiteral("[hastakimlik.\"HADI\"]");
        PreparedReport r(l, data->sources);
        r.prepare();
        QVERIFY(r.page(0).textRows().join('\n').contains("[HATA: hastakimlik.\"HADI\"]"));
        ui::ScriptedMessageService msg;
        // reportProblems returns false when the report has problems and shows them as a single
        // message.
        QVERIFY(!reportProblems(r, msg));
        QCOMPARE(msg.shown().size(), 1);
        QVERIFY(msg.last().text.contains("Raporda bilinmeyen ad: hastakimlik.\"HADI\""));

        Layout other = defaultEpikrizLayout();
        // Band 5 is given a source name that is not registered, which must produce exactly one
        // unknown-data-source problem.
        other.bands[5].source = QStringLiteral("kesintani");
        PreparedReport r2(other, data->sources);
        r2.prepare();
        QCOMPARE(r2.problems(), QStringList{"Raporda bilinmeyen veri kaynağı: kesintani"});
    }

    // Detail rows under their master row only; pictures from a field, broken ones left out.
    void detailRowsAndPictures()
    {
        // The detail rows are stored in the order 2, 1, 2, yet each must print under its own
        // master row, and the masters print in their own order.
        MemoryTable orders({"NO", "AD"});
        orders.addRow({1, "BİRİNCİ"});
        orders.addRow({2, "İKİNCİ"});
        // One valid 40×20 PNG, one set of bytes that is not an image, and one null value. Only the
        // PNG should produce a picture, and none of them should produce a problem.
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        MemoryTable lines({"SIPNO", "KALEM", "RESIM"});
        lines.addRow({2, "b1", png});
        lines.addRow({1, "a1", QByteArray("bozuk resim")});
        lines.addRow({2, "b2", QVariant()});
        DataSources sources;
        sources.add("siparis", &orders);
        sources.add("kalem", &lines);
        Layout l;
        Band master;
        // The master band's kind is left at its default; only its source and height are set.
        master.source = "siparis";
        master.height = 6;
        Item t;
        t.w = 60;
        t.h = 6;
        t.text = "[siparis.\"AD\"]";
        master.items << t;
        Band detail;
        detail.kind = BandKind::DetailData;
        detail.source = "kalem";
        detail.linkField = "SIPNO";
        detail.masterField = "NO";
        detail.height = 12;
        t.x = 10;
        t.text = "- [kalem.\"KALEM\"]";
        Item pic;
        pic.kind = ItemKind::Picture;
        pic.text = "kalem.\"RESIM\"";
        pic.x = 80;
        pic.w = 20;
        pic.h = 10;
        detail.items << t << pic;
        l.bands << master << detail;
        PreparedReport r(l, sources);
        r.prepare();
        const PreparedPage page = r.page(0);
        // "- a1" follows BİRİNCİ even though it was stored second, and "- b1" and "- b2" keep
        // their stored order under İKİNCİ.
        QCOMPARE(page.textRows(), (QStringList{"BİRİNCİ", "- a1", "İKİNCİ", "- b1", "- b2"}));
        int pictures = 0;
        for (const PreparedItem& it : page.items) {
            if (it.kind == ItemKind::Picture) {
                ++pictures;
                // The picture keeps the pixel size of the source image.
                QCOMPARE(it.image.size(), QSize(40, 20));
            }
        }
        QCOMPARE(pictures, 1);
        QVERIFY(r.problems().isEmpty());
    }

    // The template made by database creation, changed, stored and loaded again
    // gives the same PDF text as the layout it came from.
    void templateStoredInDatabase()
    {
        // A fresh database already holds the built-in templates under these keys, byte for byte as
        // writeTemplate gives them.
        TestDatabase fixture;
        db::Database database;
        database.connect(fixture.fresh());
        db::Transaction tr(database);
        QCOMPARE(readStoredTemplate(tr, "AYAKTANEPIKRIZ"), writeTemplate(defaultEpikrizLayout()));
        QCOMPARE(readStoredTemplate(tr, "RECETE"), writeTemplate(defaultPrescriptionLayout()));

        Layout mine = defaultEpikrizLayout();
        mine.bands[0].items[0].text = QStringLiteral("AYAKTAN HASTA EPİKRİZ FORMU");
        storeTemplate(tr, "AYAKTANEPIKRIZ", writeTemplate(mine));
        // The change is committed before a second transaction reads it back, so the stored bytes
        // come from the committed row.
        tr.commit();
        db::Transaction tr2(database);
        QTemporaryDir dir;
        // The empty temporary folder forces loadTemplate to restore the file from the stored bytes
        // and load it.
        const LoadedTemplate t = loadTemplate(dir.path(), kEpikrizTemplateFile,
                                              readStoredTemplate(tr2, "AYAKTANEPIKRIZ"), defaultEpikrizLayout());
        QVERIFY(!t.isDefault);
        auto data = makeEpikrizData();
        const QStringList direct = renderToPdfText(mine, data->sources, tmp("dogrudan.pdf"));
        const QStringList loaded = renderToPdfText(t.layout, data->sources, tmp("yuklenen.pdf"));
        QVERIFY(direct.first().contains("AYAKTAN HASTA EPİKRİZ FORMU"));
        // The loaded layout must give exactly the same PDF text, page by page, as the layout it
        // was written from.
        QCOMPARE(loaded, direct);
    }

    void spreadsheets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("xml workbook") << int(SpreadsheetKind::XmlWorkbook);
        QTest::newRow("xlsx") << int(SpreadsheetKind::Xlsx);
    }
    // Read back by Python: openpyxl for .xlsx, the standard XML parser for the XML workbook.
    void spreadsheets()
    {
        QFETCH(int, kind);
        auto rows = makeServiceRows();
        // The extra row holds control characters, a tab and a newline, a negative decimal
        // (Decimal(-5, 1) is -0.5) and "007". The expected output drops the control characters,
        // keeps the tab and newline, and keeps the leading zeros as text.
        rows->addRow({("KONTROL\x01"
                       "KARAKTER\x0b"),
                      6, "TAB\tSATIR\nSONU", QVariant::fromValue(db::Decimal(-5, 1)), "007"});
        DataSource source("hizmet", rows.get());
        // Each pair maps a source field to the header caption of its column.
        const QVector<ExportColumn> cols{
            {"SERVIS", "Poliklinik"}, {"HASTANO", "No"}, {"HSOYAD", "SOYADI"}, {"HHASFIYAT", "Tutar"}, {"KOD", "Kod"}};
        const bool xlsx = kind == int(SpreadsheetKind::Xlsx);
        const QString path = tmp(xlsx ? "liste.xlsx" : "liste.xls");
        QString error, detail;
        QVERIFY2(exportSpreadsheet(SpreadsheetKind(kind), source, cols, path, &error, &detail),
                 qPrintable(error + detail));
        // openpyxl returns cell values as Python types. For the XML workbook, cells typed Number
        // are turned into floats and all others into strings. ensure_ascii=False keeps Turkish
        // letters as they are, so the JSON compares directly.
        const QString script =
            xlsx ? QStringLiteral(
                "import openpyxl,sys,json\n"
                "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()],ensure_ascii=False))\n")
                 : QStringLiteral(
                     "import xml.etree.ElementTree as E,sys,json\n"
                     "ns='{urn:schemas-microsoft-com:office:spreadsheet}'\n"
                     "out=[]\n"
                     "for r in E.parse(sys.argv[1]).getroot().iter(ns+'Row'):\n"
                     " row=[]\n"
                     " for c in r.findall(ns+'Cell'):\n"
                     "  d=c.find(ns+'Data')\n"
                     "  row.append(None if d is None else (float(d.text) if d.get(ns+'Type')=='Number' else d.text))\n"
                     " out.append(row)\n"
                     "print(json.dumps(out,ensure_ascii=False))\n");
        QProcess py;
        py.start("/usr/bin/python3", {"-c", script, path});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
        const QString json = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
        // In the XML workbook every number goes through float(), so whole numbers gain ".0" (1
        // becomes 1.0, 1000 becomes 1000.0), while .xlsx keeps them as integers. Values such as
        // 100.5 look the same in both formats.
        QCOMPARE(json, QStringLiteral("[[\"Poliklinik\", \"No\", \"SOYADI\", \"Tutar\", \"Kod\"], "
                                      "[\"DAHİLİYE\", 1%1, \"AKSOY\", 100.5, \"0012\"], "
                                      "[\"DAHİLİYE\", 2%1, \"ÇELİK\", 1000%2, \"0013\"], "
                                      "[\"GÖZ\", 3%1, \"ŞAHİN\", 1234.5, \"0100\"], "
                                      "[\"GÖZ\", 4%1, \"ÖZTÜRK\", 0.25, \"0101\"], "
                                      "[\"GÖZ\", 5%1, \"IŞIK\", 10%2, \"0102\"], "
                                      "[\"KONTROLKARAKTER\", 6%1, \"TAB\\tSATIR\\nSONU\", -0.5, \"007\"]]")
                           .arg(xlsx ? "" : ".0", xlsx ? "" : ".0"));

        // A folder that cannot be written: a message, and no file left behind.
        QVERIFY(!exportSpreadsheet(SpreadsheetKind(kind), source, cols, "/proc/yok/liste", &error, &detail));
        // Exporting into a folder that does not exist fails, and the error starts with the
        // file-write message.
        QVERIFY(error.startsWith("Dosya yazılamadı"));
        // A column whose field is not in the source is rejected with an error that names the
        // field.
        QVERIFY(!exportSpreadsheet(SpreadsheetKind(kind), source, {{"YOK", "Yok"}}, path, &error, &detail));
        QCOMPARE(error, QStringLiteral("Aktarılacak listede \"YOK\" alanı yok."));
    }

    void previewWindow()
    {
        // Only two columns and no facility source are used here; 130 rows still need at least
        // three pages.
        auto rows = makeLongList(130);
        DataSources sources;
        sources.add("liste", rows.get());
        const Layout layout = listLayout("liste", "HASTA LİSTESİ",
                                         {{"HSOYAD", "Soyad", 50, {}, Qt::AlignLeft, false, false},
                                          {"HAD", "Ad", 40, {}, Qt::AlignLeft, false, false}});
        PreparedReport r(layout, sources);
        r.prepare();
        QVERIFY(r.pageCount() >= 3);
        ui::ScriptedMessageService msg;
        ReportPreview preview(r, msg);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The controls are found by their object names, so renaming one in the preview breaks
        // these lookups.
        auto* label = preview.findChild<QLabel*>("sayfa");
        auto* next = preview.findChild<QPushButton*>("sonraki");
        auto* prev = preview.findChild<QPushButton*>("onceki");
        QCOMPARE(label->text(), QStringLiteral("Sayfa 1 / %1").arg(r.pageCount()));
        // The previous button is disabled on the first page.
        QVERIFY(!prev->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 1);
        QCOMPARE(label->text(), QStringLiteral("Sayfa 2 / %1").arg(r.pageCount()));
        // PageDown and PageUp change the page just as the buttons do: from page index 1 to 2 and
        // back.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(preview.currentPage(), 1);
        // Selecting the last row in the page list moves to the last page, which disables the next
        // button.
        preview.findChild<QListWidget*>("sayfalar")->setCurrentRow(r.pageCount() - 1);
        QCOMPARE(preview.currentPage(), r.pageCount() - 1);
        QVERIFY(!next->isEnabled());
        // The pixmap width is taken at the current zoom. At "%200" it must be twice as wide, give
        // or take 2 pixels for rounding.
        const int width = preview.pagePixmap().width();
        preview.findChild<QComboBox*>("yakinlik")->setCurrentText("%200");
        QCOMPARE(preview.zoom(), 2.0);
        QVERIFY(qAbs(preview.pagePixmap().width() - 2 * width) <= 2);

        QVERIFY(preview.savePdf(tmp("onizleme.pdf")));
        // The saved PDF has one page for each prepared page.
        QCOMPARE(pdfPages(tmp("onizleme.pdf")).size(), r.pageCount());
        // A failed save returns false and reports a fixed text with a non-empty detail through the
        // message service.
        QVERIFY(!preview.savePdf("/proc/yok/onizleme.pdf"));
        QCOMPARE(msg.last().text, QStringLiteral("PDF dosyası kaydedilemedi."));
        QVERIFY(!msg.last().detail.isEmpty());

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tmp("yazici.pdf"));
        // The printer range is 1-based, so pages 2 to 3 give a two-page PDF whose pages carry the
        // report's own numbers 2 and 3.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QVERIFY(preview.print(printer));
        const QStringList printed = pdfPages(tmp("yazici.pdf"));
        QCOMPARE(printed.size(), 2);
        QVERIFY(printed[0].contains("Sayfa 2") && printed[1].contains("Sayfa 3"));

        // Escape hides the preview window.
        QTest::keyClick(&preview, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }
};

// QTEST_MAIN creates the application object and runs each private slot in turn, feeding the rows
// from each _data slot to the test of the same name.
QTEST_MAIN(TestReport)
#include "test_report.moc"
