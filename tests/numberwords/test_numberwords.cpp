// Number to words in Turkish and English, the property interface, and Roman numerals.
#include "src/platform/numberwords/roman.h"
#include "src/platform/numberwords/tsayiyaz.h"
#include "src/platform/ui/messageservice.h"
#include <QSignalSpy>
#include <QtTest>

using numberwords::TSayiYaz;

// Data-driven QtTest cases: each *_data slot fills a table of rows, and the slot of the same name
// is run once per row, reading it with QFETCH. Other tests drive a TSayiYaz object through its
// setter and property names, and use a scripted message service to see any error it shows.
class TestNumberWords : public QObject {
    Q_OBJECT
private slots:
    void turkish_data();
    void turkish();
    void english_data();
    void english();
    void outsideTheDomain_data();
    void outsideTheDomain();
    void sayiKeepsDigitsAndAnnounces();
    void sayiOutsideTheDomainShowsTheErrorAndKeepsTheWords();
    void roman_data();
    void roman();
};

void TestNumberWords::turkish_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");
    // Leading zeros are dropped ("007" gives "YEDİ"), and "0", "000" and the empty string all give
    // an empty result rather than an error.
    const QList<std::pair<const char*, const char*>> rows{
        {"1", "BİR"},
        {"12", "ONİKİ"},
        {"100", "YÜZ"},
        {"215", "İKİYÜZONBEŞ"},
        {"1000", "BİN"},
        {"01000", "BİRBİN"}, // only four digits starting with 1 take the special thousand
        {"1985", "BİNDOKUZYÜZSEKSENBEŞ"},
        {"2000", "İKİBİN"},
        {"21000", "YİRMİBİRBİN"},
        {"1000000", "BİRMİLYON"},
        {"1001000", "BİRMİLYONBİRBİN"},
        {"0", ""},
        {"000", ""},
        {"007", "YEDİ"},
        {"", ""},
        {"32767", "OTUZİKİBİNYEDİYÜZALTMIŞYEDİ"},
        {"100000000000000000001", "YÜZTRİLYARBİR"}, // 21 digits, the widest the tables reach
    };
    // The empty digit string is given the row name "empty" so that its row still has a readable
    // name in the test output.
    for (const auto& [d, w] : rows)
        QTest::newRow(d[0] ? d : "empty") << QString::fromUtf8(d) << QString::fromUtf8(w);
}

void TestNumberWords::turkish()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    // Cevir is called without an object, so these rows test the static conversion alone.
    QCOMPARE(TSayiYaz::Cevir(digits), words);
}

void TestNumberWords::english_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");
    // The rows pin "1500" to "ThousandFiveHundred" with no leading "One", while "2000" gives
    // "TwoThousand" and "1000000" starts with "One".
    const QList<std::pair<const char*, const char*>> rows{
        {"15", "Fifteen"},        {"115", "OneHundredFifteen"},
        {"110", "OneHundredTen"}, {"1500", "ThousandFiveHundred"},
        {"2000", "TwoThousand"},  {"1000000", "OneMilion"},
        {"21", "TwentyOne"},      {"0", ""},
    };
    for (const auto& [d, w] : rows)
        QTest::newRow(d) << QString::fromUtf8(d) << QString::fromUtf8(w);
}

void TestNumberWords::english()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QCOMPARE(TSayiYaz::CevirING(digits), words);
}

void TestNumberWords::outsideTheDomain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named"); // a word the message must hold
    // 22 ones is one digit wider than the 21 the tables reach. Every other row holds a character
    // that is not an ASCII digit, and its message must contain "rakam".
    QTest::newRow("22 digits") << QString(22, QLatin1Char('1')) << QStringLiteral("22 basamaklı");
    QTest::newRow("minus") << QStringLiteral("-5") << QStringLiteral("rakam");
    QTest::newRow("decimal comma") << QStringLiteral("1,5") << QStringLiteral("rakam");
    QTest::newRow("blank") << QStringLiteral(" 12") << QStringLiteral("rakam");
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("١٢") << QStringLiteral("rakam");
}

void TestNumberWords::outsideTheDomain()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    // Both static converters take and return a QString, so one loop checks both. Each must throw
    // SayiYazHatasi, and a normal return fails the row, showing the words it gave.
    for (auto convert : {&TSayiYaz::Cevir, &TSayiYaz::CevirING}) {
        try {
            const QString words = convert(text);
            QFAIL(qPrintable(QStringLiteral("no error, gave \"%1\"").arg(words)));
        } catch (const numberwords::SayiYazHatasi& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }
}

void TestNumberWords::sayiKeepsDigitsAndAnnounces()
{
    // The scripted service keeps the messages the object shows, so the test can inspect or count
    // them instead of showing a dialog.
    ui::ScriptedMessageService messages;
    TSayiYaz cevir1(&messages);
    QSignalSpy changed(&cevir1, &TSayiYaz::OnSayiDegisti);
    // The setter keeps only the digits: "1.250,00" becomes 125000, so the two decimal zeros count
    // as digits. Sayi still returns the raw text.
    cevir1.setSayi(QStringLiteral("1.250,00"));
    QCOMPARE(cevir1.Sayi(), QStringLiteral("1.250,00"));
    QCOMPARE(cevir1.Yaziyla(), QStringLiteral("YÜZYİRMİBEŞBİN"));
    QCOMPARE(changed.size(), 1);
    // The signal's only argument is the object that emitted it.
    QCOMPARE(changed[0][0].value<TSayiYaz*>(), &cevir1);
    // The property interface works by name as well.
    QVERIFY(cevir1.setProperty("Sayi", QStringLiteral("TL 7")));
    QCOMPARE(cevir1.property("Yaziyla").toString(), QStringLiteral("YEDİ"));
    QCOMPARE(changed.size(), 2);
    QVERIFY(messages.isEmpty());
}

void TestNumberWords::sayiOutsideTheDomainShowsTheErrorAndKeepsTheWords()
{
    ui::ScriptedMessageService messages;
    TSayiYaz cevir1(&messages);
    // "12" is set before the spy exists, so the spy counts only the failing call.
    cevir1.setSayi(QStringLiteral("12"));
    QSignalSpy changed(&cevir1, &TSayiYaz::OnSayiDegisti);
    // Without its dots this is a 1 followed by 21 zeros, 22 digits in all.
    const QString tooLong = QStringLiteral("1.000.000.000.000.000.000.000");
    cevir1.setSayi(tooLong);
    // A failed conversion leaves the previous words in place, emits no signal and shows exactly
    // one message.
    QCOMPARE(cevir1.Yaziyla(), QStringLiteral("ONİKİ"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(messages.shown().size(), 1);
    const ui::Message& m = messages.last();
    QCOMPARE(m.caption, QStringLiteral("Yazıya Çevirme Hatası"));
    QCOMPARE(m.icon, ui::MessageIcon::Error);
    // The text starts with the input and a fixed heading ending in CRLF; the converter's own
    // message follows it.
    QVERIFY(m.text.startsWith(tooLong + QStringLiteral(" Değeri Yazıya Çevrilirken Hata \r\n")));
    QVERIFY(m.text.contains(QStringLiteral("22 basamaklı")));
}

void TestNumberWords::roman_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("numeral");
    // Zero and negative values give an empty numeral. 4, 9, 40, 90 and 400 check the subtractive
    // pairs, and 1994 traces as M, CM, XC, IV.
    const QList<std::pair<qint64, const char*>> rows{{0, ""},
                                                     {1, "I"},
                                                     {4, "IV"},
                                                     {9, "IX"},
                                                     {14, "XIV"},
                                                     {18, "XVIII"},
                                                     {40, "XL"},
                                                     {90, "XC"},
                                                     {400, "CD"},
                                                     {1994, "MCMXCIV"},
                                                     {3888, "MMMDCCCLXXXVIII"},
                                                     {-3, ""}};
    for (const auto& [v, n] : rows)
        QTest::newRow(qPrintable(QString::number(v))) << v << QString::fromLatin1(n);
}

void TestNumberWords::roman()
{
    QFETCH(qint64, value);
    QFETCH(QString, numeral);
    QCOMPARE(numberwords::roman(value), numeral);
}

// A GUI-less main needs only QCoreApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestNumberWords)
#include "test_numberwords.moc"
