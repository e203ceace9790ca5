// The list importer on a real database: CSV and XLSX files with Turkish
// letters, a bad line and a repeated code; updates of known codes, the dry
// run, and files that are broken or too big.
#include "tests/support/testdatabase.h"
#include "src/catalogues/listimport.h"
#include "src/catalogues/sheetreader.h"
#include "src/platform/db/query.h"
#include "src/platform/db/win1254.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <xlsxwriter.h>

using catalogues::ImportResult;
using catalogues::ListKind;

namespace {

// A workbook of one sheet; each cell a string, or a number when it parses as one and `numbers` says so.
void writeXlsx(const QString& path, const QVector<QStringList>& rows, bool numbers = true)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            bool isNumber = false;
            const double d = rows[r][c].toDouble(&isNumber);
            if (numbers && isNumber && r > 0)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), d, nullptr);
            else if (!rows[r][c].isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
        }
    }
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestListImport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;

    struct Db {
        db::Database d;
        explicit Db(const db::ConnectParams& p) { d.connect(p); }
        ~Db() { d.disconnect(); }
        QVariant scalar(const QString& sql)
        {
            db::Transaction t(d);
            return db::Query::scalar(t, sql);
        }
    };

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(false); }

    // The same drug list as CSV (UTF-8 and Windows-1254) and as XLSX: Turkish
    // letters kept, the bad line and the repeated code refused with their line
    // numbers, the rest in; the dry run writes nothing; a second run updates.
    void drugs_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv utf-8") << "utf8";
        QTest::newRow("csv windows-1254") << "win1254";
        QTest::newRow("xlsx") << "xlsx";
    }
    void drugs()
    {
        QFETCH(QString, format);
        const QVector<QStringList> rows = {
            {"ilacno", "ILACADI", "AMBALAJMIKTAR", "BAŞKA"},
            {"8690001", "ŞEKERSİZ ŞURUP ığüşöç", "20", "x"},
            {"8690002", "GÖZ DAMLASI; 5 ML", "1.5", ""},
            {"8690003", "KÖTÜ SATIR", "yirmi", ""},
            {"8690001", "TEKRAR", "3", ""},
        };
        QString path = m_dir.filePath(QStringLiteral("ilac_%1").arg(format));
        if (format == QLatin1String("xlsx")) {
            path += QStringLiteral(".xlsx");
            writeXlsx(path, rows);
        } else {
            QString csv;
            for (const QStringList& r : rows) {
                QStringList cells;
                for (const QString& c : r)
                    cells << (c.contains(u';') ? u'"' + c + u'"' : c);
                csv += cells.join(u';') + QStringLiteral("\r\n");
            }
            path += QStringLiteral(".csv");
            writeFile(path, format == QLatin1String("utf8") ? csv.toUtf8() : db::toWin1254(csv));
        }
        Db db(m_db->fresh());
        const ImportResult dry = catalogues::importList(db.d, ListKind::Drugs, path, true);
        QVERIFY2(dry.error.isEmpty(), qPrintable(dry.summary()));
        QCOMPARE(dry.inserted, 2);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ilacliste")).toInt(), 0);

        const ImportResult r = catalogues::importList(db.d, ListKind::Drugs, path, false);
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.updated, 0);
        QCOMPARE(r.refused.size(), 2);
        QCOMPARE(r.refused[0].line, 4);
        QVERIFY(r.refused[0].reason.contains(QStringLiteral("AMBALAJMIKTAR bir sayı olmalı")));
        QCOMPARE(r.refused[1].line, 5);
        QVERIFY(r.refused[1].reason.contains(QStringLiteral("tekrarlanıyor (ilk: satır 2)")));
        QCOMPARE(r.ignoredColumns, QStringList{QStringLiteral("BAŞKA")});
        QVERIFY(r.summary().startsWith(QStringLiteral("İçe aktarma bitti: eklenen 2, güncellenen 0, reddedilen 2")));
        if (format != QLatin1String("xlsx"))
            QCOMPARE(r.encoding, format == QLatin1String("utf8") ? QStringLiteral("UTF-8") : "Windows-1254");
        QCOMPARE(db.scalar(QStringLiteral("select ilacadi from ilacliste where ilacno = '8690001'")).toString(),
                 QStringLiteral("ŞEKERSİZ ŞURUP ığüşöç"));
        QCOMPARE(db.scalar(QStringLiteral("select ilacadi || '|' || ambalajmiktar from ilacliste "
                                          "where ilacno = '8690002'"))
                     .toString(),
                 QStringLiteral("GÖZ DAMLASI; 5 ML|1.50"));

        // Again: known codes are updated, nothing is added.
        const ImportResult again = catalogues::importList(db.d, ListKind::Drugs, path, false);
        QCOMPARE(again.inserted, 0);
        QCOMPARE(again.updated, 2);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ilacliste")).toInt(), 2);
    }

    // Services: a new one gets the flags the services screen fills in; a known
    // one changes only in the columns the file has.
    void services()
    {
        Db db(m_db->fresh());
        {
            db::Transaction t(db.d);
            db::Query::execute(t, QStringLiteral("insert into lhizmet (hizmetkod, hizmetadi, ozelfiyat, pasif) "
                                                 "values ('S1', 'ESKİ AD', 10, '1')"));
            t.commit();
        }
        const QString path = m_dir.filePath(QStringLiteral("hizmet.csv"));
        writeFile(path, QStringLiteral("HIZMETKOD,HIZMETADI\nS1,Yeni Ad\nS2,İdrar Tahlili\n").toUtf8());
        const ImportResult r = catalogues::importList(db.d, ListKind::Services, path, false);
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.updated, 1);
        QCOMPARE(db.scalar(QStringLiteral("select hizmetadi || '|' || ozelfiyat || '|' || pasif from lhizmet "
                                          "where hizmetkod = 'S1'"))
                     .toString(),
                 QStringLiteral("Yeni Ad|10.000|1"));
        QCOMPARE(db.scalar(QStringLiteral("select pasif || '|' || gunustlim from lhizmet where hizmetkod = 'S2'"))
                     .toString(),
                 QStringLiteral("0|0"));
    }

    // Files that cannot be imported: a Turkish message, nothing written.
    void badFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key column") << "nokey.csv" << QByteArray("ADI;X\nA;B\n") << "ICDKODNO sütunu yok";
        QTest::newRow("empty") << "empty.csv" << QByteArray("") << "Dosya boş";
        QTest::newRow("open quote") << "quote.csv" << QByteArray("ICDKODNO;ICDKODACIKLAMA\nA00;\"kolera\n")
                                    << "tırnak kapanmamış";
        QTest::newRow("zip that is no workbook")
            << "broken.xlsx" << QByteArray("PK\x03\x04garbage", 11) << "XLSX dosyası okunamadı";
        QTest::newRow("missing file") << "" << QByteArray() << "Dosya açılamadı";
    }
    void badFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString path = m_dir.filePath(name.isEmpty() ? QStringLiteral("yok.csv") : name);
        if (!name.isEmpty())
            writeFile(path, bytes);
        Db db(m_db->fresh());
        const int before = db.scalar(QStringLiteral("select count(*) from icdkod")).toInt();
        const ImportResult r = catalogues::importList(db.d, ListKind::Icd, path, false);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QVERIFY(r.summary().startsWith(QStringLiteral("İçe aktarma yapılamadı, hiçbir kayıt yazılmadı")));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from icdkod")).toInt(), before);
    }

    // The reader's bounds: a sheet that unpacks beyond the limit (a zip bomb),
    // too many rows, and XML nested too deep are refused, not read.
    void readerBounds()
    {
        // A sheet of 20,000 equal rows packs small and unpacks large.
        QVector<QStringList> rows{{"ICDKODNO", "ICDKODACIKLAMA"}};
        for (int i = 0; i < 20000; ++i)
            rows << QStringList{QString::number(100000 + i), QString(60, u'Z')};
        const QString big = m_dir.filePath(QStringLiteral("big.xlsx"));
        writeXlsx(big, rows);
        catalogues::SheetLimits small;
        small.maxUnpackedBytes = qint64(256) * 1024;
        QVERIFY(QFileInfo(big).size() < small.maxUnpackedBytes);
        QVERIFY(catalogues::readXlsx(big, small).error.contains(QStringLiteral("çok büyük")));
        QVERIFY(catalogues::readXlsx(big).error.isEmpty());
        QCOMPARE(catalogues::readXlsx(big).rows.size(), 20001);
        catalogues::SheetLimits fewRows;
        fewRows.maxRows = 100;
        QVERIFY(catalogues::readXlsx(big, fewRows).error.contains(QStringLiteral("çok fazla satır")));

        // XML nested deeper than the bound.
        const QString deepPath = m_dir.filePath(QStringLiteral("deep.xlsx"));
        writeXlsx(deepPath, {{"ICDKODNO"}, {"A00"}}, false);
        catalogues::SheetLimits shallow;
        shallow.maxXmlDepth = 3; // the sheet itself nests deeper than this
        QVERIFY(catalogues::readXlsx(deepPath, shallow).error.contains(QStringLiteral("okunamadı")));
        QVERIFY(catalogues::readXlsx(deepPath).error.isEmpty());

        // CSV: too long a cell.
        catalogues::SheetLimits shortCells;
        shortCells.maxCellChars = 10;
        QVERIFY(catalogues::readCsv("A;B\n12345678901;x\n", shortCells).error.contains(QStringLiteral("Satır 2")));
    }
};

QTEST_MAIN(TestListImport)
#include "test_listimport.moc"
