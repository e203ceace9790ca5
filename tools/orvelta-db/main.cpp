// orvelta-db: creates clinic databases and imports the official lists.
//   orvelta-db create PATH [--demo]
//   orvelta-db import icd|drugs|services FILE [--db PATH] [--dry-run]
// PATH is a local file (embedded engine) or host:/path on a Firebird server.
#include "tools/dbcreate/dbcreate.h"
#include "src/catalogues/listimport.h"
#include "src/core/connectionini.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/os/os.h"
#include "src/platform/os/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

QString advice(const db::DbError& e);

int usage()
{
    QTextStream(stderr) << "Kullanım: orvelta-db create YOL [--demo]\n"
                           "         orvelta-db import icd|drugs|services DOSYA [--db YOL] [--dry-run]\n"
                           "  YOL: yerel bir dosya yolu ya da sunucu:/yol/dosya.fdb\n"
                           "  Sütunlar için: orvelta-db import --help\n";
    return 2;
}

int importHelp()
{
    QTextStream out(stdout);
    out << "Kullanım: orvelta-db import icd|drugs|services DOSYA [--db YOL] [--dry-run]\n\n"
           "Resmi listeleri CSV ya da XLSX dosyasından okur: yeni kodlar eklenir, bilinen kodlar\n"
           "güncellenir (yalnız dosyadaki sütunlar), hiçbir şey silinmez; hepsi tek işlemde yazılır.\n"
           "İlk satır sütun adlarıdır (büyük/küçük harf fark etmez); tanınmayan sütunlar okunmaz.\n"
           "CSV: ayraç ; , ya da sekme; Türkçe metin UTF-8 ya da Windows-1254 (kendiliğinden anlaşılır).\n"
           "XLSX: ilk çalışma sayfası okunur.\n"
           "--db YOL   veritabanı (verilmezse programın baglanti.ini dosyasındaki)\n"
           "--dry-run  dosyayı denetler, sonucu yazar, veritabanına hiçbir şey yazmaz\n";
    const std::pair<const char*, catalogues::ListKind> kinds[] = {{"icd", catalogues::ListKind::Icd},
                                                                  {"drugs", catalogues::ListKind::Drugs},
                                                                  {"services", catalogues::ListKind::Services}};
    for (const auto& [name, kind] : kinds) {
        const catalogues::ListTable& t = catalogues::listTable(kind);
        out << "\n" << name << " -> " << t.table << ":\n";
        for (const catalogues::ListColumn& c : t.columns) {
            QString type = c.kind == catalogues::ValueKind::Text ? QStringLiteral("metin, en çok %1").arg(c.length)
                           : c.kind == catalogues::ValueKind::Integer ? QStringLiteral("tam sayı")
                                                                      : QStringLiteral("sayı, %1 ondalık").arg(c.scale);
            out << "  " << c.name.leftJustified(22) << c.meaning << " (" << type << ")\n";
        }
    }
    return 0;
}

int import(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return importHelp();
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    QString database;
    if (const qsizetype i = args.indexOf(QStringLiteral("--db")); i >= 0) {
        if (i + 1 >= args.size())
            return usage();
        database = args.at(i + 1);
        args.remove(i, 2);
    }
    catalogues::ListKind kind;
    if (args.size() != 2 || !catalogues::listKindFromName(args.first(), &kind) || args.at(1).startsWith(u'-'))
        return usage();
    const core::ConnectionIni ini(os::settingsFolder());
    if (database.isEmpty())
        database = ini.read();
    if (database.isEmpty()) {
        QTextStream(stderr) << "Veritabanı belirtilmemiş: --db YOL verin ya da " << ini.filePath()
                            << " dosyasına yazın.\n";
        return 2;
    }
    db::Database d;
    try {
        d.connect(db::programParams(database));
    } catch (const db::DbError& e) {
        QTextStream err(stderr);
        err << "Veritabanına bağlanılamadı: " << database << "\n";
        const QString what = advice(e);
        err << (what.isEmpty() ? e.message() : what + QStringLiteral("\nAyrıntı: ") + e.message()) << "\n";
        return 1;
    }
    const catalogues::ImportResult r = catalogues::importList(d, kind, args.at(1), dryRun);
    d.disconnect();
    (r.error.isEmpty() ? QTextStream(stdout) : QTextStream(stderr)) << r.summary() << "\n";
    return r.error.isEmpty() ? 0 : 1;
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
    if (!args.isEmpty() && args.first() == QLatin1String("import")) {
        args.removeFirst();
        db::prepareClientEnvironment();
        return import(args);
    }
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
    const os::IsolatedResult result = os::runIsolated([&] { return create(params, demo); });
    const int code = result.code;
    if (!result.death.isEmpty())
        QTextStream(stderr) << "Veritabanı oluşturulamadı: " << params.databaseName << "\n"
                            << "Oluşturma yarıda kaldı; diskte yer olduğunu ve dosyaya yazılabildiğini kontrol edip "
                               "tekrar deneyin.\nAyrıntı: "
                            << result.death << "\n";
    if (code != 0 && local && !existed && QFile::exists(params.databaseName)) {
        if (!QFile::remove(params.databaseName))
            QTextStream(stderr) << "Yarım kalan dosya silinemedi, elle silin: " << params.databaseName << "\n";
    }
    return code;
}
