#include "src/platform/db/win1254.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <cstring>

namespace db {
namespace {

// The 256 characters of the code page, taken once from the system's converter
// so that each conversion afterwards is a table look-up.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage()
    {
        QStringDecoder decoder("windows-1254");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            toUnicode[b] = s.isEmpty() ? char16_t(b) : char16_t(s.at(0).unicode());
            decoder.resetState();
            if (b >= 0x80)
                fromUnicode.insert(toUnicode[b], byte);
        }
    }
};

const CodePage& codePage()
{
    static const CodePage page;
    return page;
}

} // namespace

QString fromWin1254(const char* data, qsizetype size)
{
    // Most text is ASCII: let Qt widen it in one go, then put right the bytes
    // above 0x7F, starting from the first one (found eight bytes at a time).
    QString out = QString::fromLatin1(data, size);
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    if (i == size)
        return out;
    const auto& table = codePage().toUnicode;
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (; i < size; ++i) {
        const uchar b = uchar(data[i]);
        if (b >= 0x80)
            dst[i] = table[b];
    }
    return out;
}

QByteArray toWin1254(const QString& text)
{
    const auto& page = codePage();
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i].unicode();
        if (c < 0x80) {
            dst[i] = char(c);
        } else {
            auto it = page.fromUnicode.constFind(c);
            dst[i] = it == page.fromUnicode.constEnd() ? '?' : *it;
        }
    }
    return out;
}

} // namespace db
