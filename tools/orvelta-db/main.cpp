// orvelta-db: creates clinic databases.
//   orvelta-db create PATH [--demo]
// PATH is a local file (embedded engine) or host:/path on a Firebird server.
#include "tools/dbcreate/dbcreate.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/programaccount.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int usage()
{
    QTextStream(stderr) << "Kullanım: orvelta-db create YOL [--demo]\n"
                           "  YOL: yerel bir dosya yolu ya da sunucu:/yol/dosya.fdb\n";
    return 2;
}

// What the administrator can do about a refusal, in Turkish; the client's own
// text follows as detail.
QString advice(const db::DbError& e)
{
    if (e.isNetworkError())
        return QStringLiteral(
            "Sunucuya ulaşılamadı; sunucu adını, kapıyı ve ağ bağlantısını kontrol edip tekrar deneyin.");
    if (e.isIoError())
        return QStringLiteral("Dosya açılamadı ya da yazılamadı; klasörün var olduğunu, yazma iznini ve diskte yer "
                              "olduğunu kontrol edip tekrar deneyin.");
    if (e.gdsCodes().isEmpty())
        return {};
    return QStringLiteral("Veritabanı sunucusu isteği reddetti; ayrıntıya bakıp tekrar deneyin.");
}

int create(const db::ConnectParams& params, bool demo)
{
    try {
        dbcreate::createClinicDatabase(params, demo);
    } catch (const db::DbError& e) {
        QTextStream err(stderr);
        err << "Veritabanı oluşturulamadı: " << params.databaseName << "\n";
        const QString what = advice(e);
        if (what.isEmpty())
            err << e.message() << "\n";
        else
            err << what << "\nAyrıntı: " << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Veritabanı oluşturuldu: " << params.databaseName << (demo ? " (örnek verilerle)" : "")
                        << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.takeFirst() != QLatin1String("create"))
        return usage();
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return usage();

    db::ConnectParams params = db::programParams(args.first());

    // The embedded engine aborts the whole process when a write fails at the
    // wrong moment (a full disk while it detaches), and a database it could not
    // finish may stay behind when even dropping it fails. The database is
    // therefore made in a child process; this one reports a child that died and
    // takes away a file that a failed child made.
    const bool local = db::isLocalDatabaseName(params.databaseName);
    const bool existed = local && QFile::exists(params.databaseName);
    QTextStream(stdout).flush();
    QTextStream(stderr).flush();
    const pid_t child = fork();
    if (child < 0)
        return create(params, demo);
    if (child == 0)
        _exit(create(params, demo));

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool died = !WIFEXITED(status);
    const int code = died ? 1 : WEXITSTATUS(status);
    if (died)
        QTextStream(stderr) << "Veritabanı oluşturulamadı: " << params.databaseName << "\n"
                            << "Oluşturma yarıda kaldı; diskte yer olduğunu ve dosyaya yazılabildiğini kontrol edip "
                               "tekrar deneyin.\nAyrıntı: "
                            << (WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                                    : QStringLiteral("status %1").arg(status))
                            << "\n";
    if (code != 0 && local && !existed && QFile::exists(params.databaseName)) {
        if (!QFile::remove(params.databaseName))
            QTextStream(stderr) << "Yarım kalan dosya silinemedi, elle silin: " << params.databaseName << "\n";
    }
    return code;
}
