#include "src/platform/db/fbclient.h"

#include "src/platform/db/database.h"
#include "src/platform/db/win1254.h"
#include "src/platform/os/os.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace db {

void prepareClientEnvironment() { os::prepareEngineLockFolder(); }

namespace fb {

#if defined(__x86_64__) || defined(__i386__)
namespace {
[[gnu::target("avx")]] void zeroUpper() { _mm256_zeroupper(); }
} // namespace

void clearVectorUpperHalves()
{
    static const bool hasAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (hasAvx)
        zeroUpper();
}
#else
void clearVectorUpperHalves() {}
#endif

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = [] {
        prepareClientEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

namespace {

// The client writes at most size bytes and may leave the text unterminated when
// it does not fit: the length is taken from what it reports and bounded by the
// buffer, and the buffer grows until the whole text fits (a long file name in
// the message), up to a size no real message comes near.
QString statusText(Firebird::IStatus* status)
{
    constexpr unsigned kLargest = 1u << 20;
    QByteArray buffer;
    for (unsigned size = 4096;; size *= 2) {
        buffer = QByteArray(int(size), '\0');
        const unsigned written = master()->getUtilInterface()->formatStatus(buffer.data(), size, status);
        const unsigned length = unsigned(qstrnlen(buffer.constData(), std::min(written, size)));
        if (length + 1 < size || size >= kLargest) {
            buffer.truncate(int(length));
            break;
        }
    }
    return decodeClientText(buffer);
}

} // namespace

QString decodeClientText(const QByteArray& bytes)
{
    // File names travel as UTF-8; everything else the client sends is ASCII or
    // the connection's WIN1254.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWin1254(bytes.constData(), bytes.size());
}

DbError toError(Firebird::IStatus* status)
{
    const QString text = statusText(status);

    QVector<long> codes;
    const intptr_t* v = status->getErrors();
    QVector<ISC_STATUS> legacy;
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        const intptr_t kind = *p;
        legacy << ISC_STATUS(p[0]);
        if (kind == isc_arg_gds)
            codes << long(p[1]);
        if (kind == isc_arg_cstring) {
            legacy << ISC_STATUS(p[1]) << ISC_STATUS(p[2]);
            p += 3;
        } else {
            legacy << ISC_STATUS(p[1]);
            p += 2;
        }
    }
    legacy << isc_arg_end;
    char state[6] = {};
    fb_sqlstate(state, legacy.constData());
    return DbError(text.trimmed(), codes, int(isc_sqlcode(legacy.constData())), QString::fromLatin1(state, 5));
}

} // namespace fb
} // namespace db
