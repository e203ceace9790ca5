// orvelta-db: creates clinic databases.
//   orvelta-db create PATH [--demo]
// PATH is a local file (embedded engine) or host:/path on a Firebird server.
#include "dbcreate.h"
#include "dberror.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage() {
    QTextStream(stderr) << "Kullanım: orvelta-db create YOL [--demo]\n"
                           "  YOL: yerel bir dosya yolu ya da sunucu:/yol/dosya.fdb\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.takeFirst() != QLatin1String("create"))
        return usage();
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return usage();

    db::ConnectParams params;
    params.databaseName = args.first();
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("plumtrees");
    try {
        dbcreate::createClinicDatabase(params, demo);
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "Veritabanı oluşturulamadı: " << params.databaseName << "\n" << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Veritabanı oluşturuldu: " << params.databaseName << (demo ? " (örnek verilerle)" : "") << "\n";
    return 0;
}
