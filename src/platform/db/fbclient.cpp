#include "fbclient.h"

#include "database.h"
#include "win1254.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>
#include <cstdlib>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace db {

void prepareClientEnvironment() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString shared = QStringLiteral("/tmp/firebird");
    const QFileInfo info(shared);
    if (!info.exists() || (info.isDir() && access(shared.toLocal8Bit().constData(), W_OK | X_OK) == 0))
        return;
    const QString own = QDir::tempPath() + QStringLiteral("/orvelta-fb-%1").arg(getuid());
    QDir().mkpath(own);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}

namespace fb {

#if defined(__x86_64__) || defined(__i386__)
namespace {
[[gnu::target("avx")]] void zeroUpper() { _mm256_zeroupper(); }
} // namespace

void clearVectorUpperHalves() {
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

Firebird::IMaster* master() {
    static Firebird::IMaster* m = [] {
        prepareClientEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

DbError toError(Firebird::IStatus* status) {
    char buffer[4096];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    const QString text = fromWin1254(buffer, qstrlen(buffer));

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
