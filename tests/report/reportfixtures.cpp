/*
 * Builds in-memory tables for the report tests. makeEpikrizData fills six tables for one visit and
 * registers each in the struct's sources under the name templates use, passing the pointer from
 * get() while the struct keeps ownership, so the struct must outlive any report run on those
 * sources. makeServiceRows and makeLongList return standalone tables with known group sums and
 * sizes.
 */
#include "tests/report/reportfixtures.h"

#include "src/platform/db/decimal.h"

#include <QDate>

using report::MemoryTable;

std::unique_ptr<EpikrizData> makeEpikrizData(bool longTexts)
{
    auto d = std::make_unique<EpikrizData>();
    d->visit = std::make_unique<MemoryTable>(QStringList{"HASTASIRA", "HASTANO", "HAD", "HSOYAD", "HDOGTAR",
                                                         "HCINSIYET", "HMUATAR", "HTCKIMLIK", "HPROVIZYONNO"});
    // Values are given in column order; HASTASIRA 1042 is repeated in the epikriz and drug rows so
    // all of them describe the same visit.
    d->visit->addRow(
        {1042, 77, "ŞÜKRÜ", "ÇAĞLAYAN", QDate(1961, 3, 9), "ERKEK", QDate(2026, 12, 12), "12345 678901", "PRV-9"});
    d->epikriz = std::make_unique<MemoryTable>(QStringList{"HASTASIRA", "SIKAYETI", "HIKAYESI", "OZGECMIS", "SOYGECMIS",
                                                           "FIZIKMUAYENE", "LABACIKLAMA", "RADACIKLAMA", "EKGACIKLAMA",
                                                           "YNOT", "PROTOKOLNO", "SERVIS", "YATANPROTOKOLNO"});
    QString history = QStringLiteral("Üç gündür öksürük ve ateş; ığdır göçü sonrası başladı.");
    // With longTexts the history becomes 120 newline-joined lines full of Turkish letters, long
    // enough to push the epikriz onto a second page.
    if (longTexts) {
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("Satır %1: şikâyet ayrıntısı ğüşıöç ĞÜŞİÖÇ.").arg(i);
        history = lines.join('\n');
    }
    d->epikriz->addRow({1042, "Boğaz ağrısı, öksürük", history, "Hipertansiyon", "Annede diyabet",
                        "Farenks hiperemik. TA 130/80", "Hemogram, CRP", "Akciğer grafisi", "",
                        "Üst solunum yolu enfeksiyonu; ilaç önerildi, kontrol 1 hafta sonra.", 315, "DAHİLİYE", ""});
    d->preliminary = std::make_unique<MemoryTable>(QStringList{"ICDKOD", "ICDACIKLAMA", "TIP"});
    d->preliminary->addRow({"J06.9", "Akut üst solunum yolu enfeksiyonu", "Ön Tanı"});
    d->preliminary->addRow({"J02.9", "Akut farenjit", "Ayırıcı Tanı"});
    d->final = std::make_unique<MemoryTable>(QStringList{"ICDKOD", "ICDACIKLAMA", "BIRINCILTANI"});
    d->final->addRow({"J06.9", "Akut üst solunum yolu enfeksiyonu", "E"});
    d->drugs = std::make_unique<MemoryTable>(QStringList{"HASTASIRA", "ILACAD", "ACIKLAMA", "ILACSIRA", "DOKTORNO",
                                                         "ROMAGOSTRIM", "ADET", "DOZ", "ARALIK", "SIRA"});
    d->drugs->addRow({1042, "PAROL 500 MG 20 TABLET", "Tok karnına", 1, 3, "DIIB (İKİ)", 2, "1", "3", "I"});
    d->drugs->addRow({1042, "AUGMENTİN BID 1000 MG", "Sabah akşam", 2, 3, "DIB (BİR)", 1, "1", "2", "II"});
    d->facility = std::make_unique<MemoryTable>(QStringList{"UNVAN", "TESISKOD"});
    d->facility->addRow({"ÖRNEK TIP MERKEZİ", "11223344"});
    // These names are how templates address the tables, as in the test template's
    // [kabulliste."SIKAYETI"] field.
    d->sources.add("hastakimlik", d->visit.get());
    d->sources.add("kabulliste", d->epikriz.get());
    d->sources.add("ontanii", d->preliminary.get());
    d->sources.add("kesintanii", d->final.get());
    d->sources.add("recetee", d->drugs.get());
    d->sources.add("firma", d->facility.get());
    return d;
}

std::unique_ptr<MemoryTable> makeServiceRows()
{
    auto t = std::make_unique<MemoryTable>(QStringList{"SERVIS", "HASTANO", "HSOYAD", "HHASFIYAT", "KOD"});
    // Turns an amount in cents into a two-place decimal: 10050 becomes 100.50 and 25 becomes 0.25.
    auto money = [](qint64 cents) { return QVariant::fromValue(db::Decimal(cents, 2)); };
    // Rows are ordered by SERVIS so each group is contiguous: DAHİLİYE sums 10050+100000 =
    // 1,100.50, and GÖZ sums 123450+25+1000 = 1,244.75.
    t->addRow({"DAHİLİYE", 1, "AKSOY", money(10050), "0012"});
    t->addRow({"DAHİLİYE", 2, "ÇELİK", money(100000), "0013"});
    t->addRow({"GÖZ", 3, "ŞAHİN", money(123450), "0100"});
    t->addRow({"GÖZ", 4, "ÖZTÜRK", money(25), "0101"});
    t->addRow({"GÖZ", 5, "IŞIK", money(1000), "0102"});
    return t;
}

std::unique_ptr<MemoryTable> makeLongList(int rows)
{
    auto t = std::make_unique<MemoryTable>(QStringList{"SIRA", "HSOYAD", "HAD", "SERVIS", "TUTAR", "KOD"});
    // Row numbers start at 1, so a rows value of zero or less leaves the table empty.
    t->reserve(rows);
    static const char* names[] = {"ŞAHİN", "ÇELİK", "ÖZTÜRK", "IŞIK", "GÜNEŞ", "AYDIN"};
    for (int i = 1; i <= rows; ++i) {
        // Names cycle through the six entries by i%6, so row 1 gets ÇELİK. Odd rows go to DAHİLİYE
        // and even rows to GÖZ. TUTAR is i*125 cents, so row 3 holds 3.75. KOD is i%100 padded to
        // four digits, so row 105 repeats "0005".
        t->addRow({i, QString::fromUtf8(names[i % 6]), QStringLiteral("AD%1").arg(i),
                   i % 2 ? QStringLiteral("DAHİLİYE") : QStringLiteral("GÖZ"),
                   QVariant::fromValue(db::Decimal(qint64(i) * 125, 2)),
                   QStringLiteral("%1").arg(i % 100, 4, 10, QLatin1Char('0'))});
    }
    return t;
}
