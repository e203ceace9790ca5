/*
 * Spells a digit string in words by splitting it into groups of three from the right and writing,
 * for each group, its hundreds, its tens or teens, its ones and, if the group is not zero, a scale
 * word. convert serves both languages from a Words table once checkDomain has accepted the input.
 * setSayi reduces any text to its digits and shows conversion errors through the message service
 * instead of throwing them.
 */
#include "src/platform/numberwords/tsayiyaz.h"
#include "src/platform/ui/messageservice.h"
#include <array>

namespace numberwords {

namespace {

// One language's words. Index 0 of the ones, tens and scale tables is unused so
// that a digit or a group number indexes its word directly.
struct Words {
    std::array<const char*, 10> ones;
    std::array<const char*, 10> tens;
    std::array<const char*, 7> scale;  // after group 2, 3, ... 7
    std::array<const char*, 10> teens; // 10 to 19; empty when the language has none
    const char* hundred;
    const char* oneHundred; // the hundreds digit 1
};

// The Turkish tables keep the stored spelling, TTRİLYON included.
const Words kTurkish{{"", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"},
                     {"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"},
                     {"", "BİN", "MİLYON", "MİLYAR", "TTRİLYON", "KATRİLYON", "TRİLYAR"},
                     {},
                     "YÜZ",
                     "YÜZ"};

const Words kEnglish{
    {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"},
    {"", "Ten", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"},
    {"", "Thousand", "Milion", "Milyar", "Trilyon", "Katrilyon", "Trilyar"},
    {"Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"},
    "Hundred",
    "OneHundred"};

QString word(const char* utf8) { return QString::fromUtf8(utf8); }

// Characters are checked before length, so a long text containing a non-digit reports the
// character problem; only its first 40 characters are quoted.
void checkDomain(const QString& digits)
{
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw SayiYazHatasi(
                QStringLiteral("\"%1\" yalnız rakamlardan oluşmuyor; yazıya yalnız rakamlar çevrilebilir.")
                    .arg(digits.left(40)));
    }
    if (digits.size() > kMaxDigits)
        throw SayiYazHatasi(QStringLiteral("Sayı %1 basamaklı; yazıya en çok %2 basamaklı sayılar çevrilebilir.")
                                .arg(digits.size())
                                .arg(kMaxDigits));
}

QString convert(const QString& input, const Words& w)
{
    checkDomain(input);
    QString digits = input;
    QString out;
    // 1000 to 1999 written with exactly four digits read "thousand ...", never "one thousand".
    if (digits.size() == 4 && digits[0] == QLatin1Char('1')) {
        out += word(w.scale[1]);
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return out;
    // For example, "12345" gives 2 groups and is padded to "012345", then read as 012 and 345:
    // ONİKİBİNÜÇYÜZKIRKBEŞ.
    const int groups = int((digits.size() + 2) / 3);
    digits = digits.rightJustified(qsizetype(groups) * 3, QLatin1Char('0'));
    for (int g = groups; g >= 1; --g) {
        const int at = (groups - g) * 3;
        const int h = digits[at].digitValue(), t = digits[at + 1].digitValue(), u = digits[at + 2].digitValue();
        if (h == 1)
            out += word(w.oneHundred);
        else if (h > 1)
            out += word(w.ones[h]) + word(w.hundred);
        // Only English has teens; the empty Turkish table leaves teens[0] null, so in Turkish a
        // tens digit 1 becomes ON followed by the ones word.
        if (t == 1 && w.teens[0] != nullptr) {
            out += word(w.teens[u]);
        } else {
            if (t > 0)
                out += word(w.tens[t]);
            if (u > 0)
                out += word(w.ones[u]);
        }
        // All-zero groups get no scale word, so "1000000" gives BİRMİLYON.
        if (g > 1 && (h | t | u) != 0)
            out += word(w.scale[g - 1]);
    }
    return out;
}

} // namespace

TSayiYaz::TSayiYaz(ui::MessageService* messages, QObject* parent) : QObject(parent), m_messages(messages) {}

QString TSayiYaz::Cevir(const QString& digits) { return convert(digits, kTurkish); }

QString TSayiYaz::CevirING(const QString& digits) { return convert(digits, kEnglish); }

void TSayiYaz::setSayi(const QString& text)
{
    // The text is stored before converting, so Sayi changes even when the conversion fails.
    m_sayi = text;
    // Only digits pass this filter, so too many digits is the only error left to catch below.
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    try {
        m_yaziyla = Cevir(digits);
    } catch (const SayiYazHatasi& e) {
        if (m_messages)
            m_messages->show(ui::Message(QStringLiteral("Yazıya Çevirme Hatası"),
                                         ui::boundedMessageText(text)
                                             + QStringLiteral(" Değeri Yazıya Çevrilirken Hata ")
                                             + QStringLiteral("\r\n") + e.message(),
                                         ui::MessageIcon::Error));
        return;
    }
    emit OnSayiDegisti(this);
}

} // namespace numberwords
