// orvelta-db: creates, upgrades, backs up and restores clinic databases and
// imports the official lists.
//   orvelta-db create PATH [--demo] [--password PW] [--settings DIR]
//   orvelta-db hesap PATH [--password PW] [--file-only] [--settings DIR]
//   orvelta-db upgrade PATH
//   orvelta-db backup PATH FILE [--timeout SECONDS]
//   orvelta-db restore FILE PATH [--replace] [--timeout SECONDS]
//   orvelta-db import icd|drugs|services FILE [--db PATH] [--dry-run]
// PATH is a local file (embedded engine) or host:/path on a Firebird server.
// On a server every command but import signs in as the administrator
// (ISC_USER, default SYSDBA; password from --sysdba-password or ISC_PASSWORD);
// import signs in as the program does.
#include "tools/dbcreate/dbcreate.h"
#include "tools/dbcreate/schemaupgrade.h"
#include "src/platform/db/backupservice.h"
#include "src/catalogues/listimport.h"
#include "src/core/accountfile.h"
#include "src/core/connectionini.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/os/os.h"
#include "src/platform/os/paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <QTextStream>

namespace {

QString advice(const db::DbError& e);

// The administrator's sign-in, taken from the command line or the environment.
struct AdminLogin {
    QString user;
    QString password;
};
AdminLogin g_admin;

// Takes "--NAME VALUE" out of the arguments. False when the option is given
// without a value.
bool takeOption(QStringList& args, const QString& name, QString* value)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(u'-'))
        return false;
    *value = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

// The administrator's parameters for a database; false (with a message) when a
// server database is named and no password was given.
bool adminFor(const QString& path, db::ConnectParams* params)
{
    *params = db::adminParams(path, g_admin.password, g_admin.user);
    if (db::isLocalDatabaseName(path) || !g_admin.password.isEmpty())
        return true;
    QTextStream(stderr) << "Sunucudaki veritabanı için yönetici parolası gerekli: " << path
                        << "\nParolayı ISC_PASSWORD ortam değişkenine ya da --sysdba-password seçeneğine verin.\n";
    return false;
}

int usage()
{
    QTextStream(stderr) << "Kullanım: orvelta-db create YOL [--demo] [--password PAROLA] [--settings KLASÖR]\n"
                           "         orvelta-db hesap YOL [--password PAROLA] [--file-only] [--settings KLASÖR]\n"
                           "         orvelta-db upgrade YOL\n"
                           "         orvelta-db backup YOL YEDEKDOSYASI [--timeout SANİYE]\n"
                           "         orvelta-db restore YEDEKDOSYASI YOL [--replace] [--timeout SANİYE]\n"
                           "         orvelta-db import icd|drugs|services DOSYA [--db YOL] [--dry-run]\n"
                           "  YOL: yerel bir dosya yolu ya da sunucu:/yol/dosya.fdb\n"
                           "  Sunucudaki bir veritabanının yedek dosyası sunucunun kendi diskindeki bir yoldur.\n"
                           "  Sunucuda yönetici olarak bağlanılır: kullanıcı ISC_USER (verilmezse SYSDBA), parola\n"
                           "  ISC_PASSWORD ya da --sysdba-password PAROLA. Yerel dosya için parola gerekmez.\n"
                           "  create ve hesap programın ORVELTA kullanıcısının parolasını (verilmezse rastgele)\n"
                           "  sunucuda ayarlar ve bu bilgisayarın hesap.ini dosyasına (yalnız sahibi okur) yazar;\n"
                           "  hesap --file-only --password PAROLA yalnız dosyayı yazar (yönetici gerekmez).\n"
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
    // The lists are rows like any other: the program's own account writes them.
    db::ConnectParams params = db::programParams(database);
    if (!db::isLocalDatabaseName(database)) {
        const core::AccountFile::ReadResult account = core::AccountFile(os::settingsFolder()).read();
        if (!account.ok()) {
            QTextStream(stderr) << account.error << "\n";
            return 1;
        }
        params.password = account.password;
    }
    db::Database d;
    try {
        d.connect(params);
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

void printFailure(const QString& text, const QString& detail)
{
    QTextStream err(stderr);
    err << text << "\n";
    if (!detail.isEmpty())
        err << "Ayrıntı: " << detail << "\n";
}

void printFailure(const db::DbError& e)
{
    if (const auto* s = dynamic_cast<const db::ServiceError*>(&e))
        return printFailure(s->message(), s->detail());
    const QString what = advice(e);
    if (what.isEmpty())
        return printFailure(e.message(), {});
    printFailure(what, e.message());
}

// Makes the program's user on the server, or gives it a new password, and
// gives it the program's rights on the database.
void setProgramUser(const db::ConnectParams& admin, const QString& password)
{
    // A user's password cannot be bound as a parameter; it is written into the
    // statement only after the check that it holds letters, digits and a few
    // signs, never a quote.
    if (const QString problem = core::AccountFile::passwordProblem(password); !problem.isEmpty())
        throw db::DbError(problem);
    db::Database d;
    d.connect(admin);
    db::Transaction tr(d);
    db::Query::executeRaw(tr, QStringLiteral("create or alter user %1 password '%2'")
                                  .arg(QString::fromLatin1(db::kProgramDatabaseUser), password));
    dbcreate::grantProgramRights(tr, QString::fromLatin1(db::kProgramDatabaseUser));
    tr.commit();
    d.disconnect();
}

// Signs in as the program would, so that a password that does not work is
// never written to the file.
void checkProgramLogin(const QString& path, const QString& password)
{
    db::Database d;
    d.connect(db::programParams(path, password));
    d.disconnect();
}

int writeAccountFile(const QString& settings, const QString& password)
{
    const core::AccountFile file(settings);
    if (const QString error = file.write(password); !error.isEmpty()) {
        QTextStream(stderr) << error << "\nDosyayı yazmak için komutu \"orvelta-db hesap\" ile yeniden çalıştırın.\n";
        return 1;
    }
    QTextStream(stdout) << "Programın parola dosyası yazıldı (yalnız sahibi okuyabilir): " << file.filePath()
                        << "\nProgramı kullanan diğer bilgisayarlara bu dosyayı aynı klasöre kopyalayın (izinleri "
                           "600 kalmalı) ya da orada \"orvelta-db hesap YOL --file-only --password PAROLA\" "
                           "çalıştırın.\n";
    return 0;
}

// Sets the program user's password on the server as the administrator and
// writes this workstation's password file.
int setAccount(const db::ConnectParams& admin, const QString& password, const QString& settings)
{
    try {
        setProgramUser(admin, password);
        checkProgramLogin(admin.databaseName, password);
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "Programın veritabanı kullanıcısı (" << db::kProgramDatabaseUser
                            << ") ayarlanamadı: " << admin.databaseName << "\n";
        const QString what = advice(e);
        if (what.isEmpty())
            QTextStream(stderr) << e.message() << "\n";
        else
            QTextStream(stderr) << what << "\nAyrıntı: " << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Programın veritabanı kullanıcısı " << db::kProgramDatabaseUser
                        << " sunucuda ayarlandı; eski parolası artık geçmez.\n";
    return writeAccountFile(settings, password);
}

// "hesap": the program user's password again, or only the file on another
// workstation.
int account(QStringList args)
{
    QString password;
    QString settings = os::settingsFolder();
    const bool fileOnly = args.removeAll(QStringLiteral("--file-only")) > 0;
    if (!takeOption(args, QStringLiteral("--password"), &password)
        || !takeOption(args, QStringLiteral("--settings"), &settings) || args.size() != 1
        || args.first().startsWith(u'-'))
        return usage();
    const QString path = args.first();
    if (db::isLocalDatabaseName(path)) {
        QTextStream(stderr) << "Yerel bir veritabanı dosyası için parola gerekmez; program onu kendi kullanıcısıyla "
                               "açar: "
                            << path << "\n";
        return 2;
    }
    if (fileOnly && password.isEmpty()) {
        QTextStream(stderr) << "--file-only ile sunucudaki parola --password PAROLA olarak verilmelidir.\n";
        return 2;
    }
    if (password.isEmpty())
        password = core::AccountFile::generatePassword();
    if (const QString problem = core::AccountFile::passwordProblem(password); !problem.isEmpty()) {
        QTextStream(stderr) << problem << "\n";
        return 2;
    }
    if (!fileOnly) {
        db::ConnectParams admin;
        if (!adminFor(path, &admin))
            return 2;
        return setAccount(admin, password, settings);
    }
    try {
        checkProgramLogin(path, password);
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "Bu parolayla veritabanına bağlanılamadı; dosya yazılmadı: " << path << "\n";
        const QString what = e.isLoginRefused() ? QStringLiteral("Sunucu parolayı kabul etmedi.") : advice(e);
        QTextStream(stderr) << (what.isEmpty() ? e.message() : what + QStringLiteral("\nAyrıntı: ") + e.message())
                            << "\n";
        return 1;
    }
    return writeAccountFile(settings, password);
}

int upgrade(const QString& path)
{
    db::ConnectParams params;
    if (!adminFor(path, &params))
        return 2;
    db::Database d;
    try {
        d.connect(params);
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "Veritabanına bağlanılamadı: " << path << "\n";
        printFailure(e);
        return 1;
    }
    QTextStream out(stdout);
    dbcreate::UpgradeResult r;
    try {
        r = dbcreate::upgradeDatabase(d, [&](const QString& line) { out << line << Qt::endl; });
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "Veritabanının şema sürümü okunamadı: " << path << "\n";
        printFailure(e);
        return 1;
    }
    d.disconnect();
    if (!r.error.isEmpty()) {
        printFailure(r.error, r.detail);
        return 1;
    }
    if (r.done.isEmpty())
        out << "Veritabanı zaten güncel (şema sürümü " << r.to << "); hiçbir şey değiştirilmedi.\n";
    else
        out << "Veritabanı yükseltildi (şema sürümü " << r.from << " -> " << r.to << "): " << path << "\n";
    return 0;
}

// Reads "--timeout N" out of the arguments; false on a bad value.
bool takeTimeout(QStringList& args, db::ServiceRun& run)
{
    const qsizetype i = args.indexOf(QStringLiteral("--timeout"));
    if (i < 0)
        return true;
    bool ok = false;
    const int seconds = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
    if (!ok || seconds < 1 || seconds > 86400)
        return false;
    run.idleSeconds = seconds;
    args.remove(i, 2);
    return true;
}

db::ServiceRun printingRun(QTextStream& out)
{
    db::ServiceRun run;
    run.output = [&out](const QString& line) { out << "  " << line << Qt::endl; };
    return run;
}

int backup(QStringList args)
{
    QTextStream out(stdout);
    db::ServiceRun run = printingRun(out);
    if (!takeTimeout(args, run) || args.size() != 2 || args.at(0).startsWith(u'-') || args.at(1).startsWith(u'-'))
        return usage();
    db::ConnectParams params;
    if (!adminFor(args.at(0), &params))
        return 2;
    const QString file = args.at(1);
    // A local backup is written beside its final name and put in place only
    // when complete, so that a failed night keeps the previous good backup.
    const bool local = db::isLocalDatabaseName(params.databaseName);
    const QString work = local ? file + QStringLiteral(".yaziliyor") : file;
    if (local)
        QFile::remove(work);
    QElapsedTimer clock;
    clock.start();
    try {
        db::backupDatabase(params, work, run);
    } catch (const db::DbError& e) {
        if (local)
            QFile::remove(work);
        QTextStream(stderr) << "Yedek alınamadı: " << params.databaseName << "\n";
        printFailure(e);
        return 1;
    }
    if (local && std::rename(QFile::encodeName(work).constData(), QFile::encodeName(file).constData()) != 0) {
        QTextStream(stderr) << "Yedek " << work << " olarak yazıldı, ama " << file
                            << " adına taşınamadı; klasörün yazma iznini kontrol edin.\n";
        return 1;
    }
    out << "Yedek alındı: " << params.databaseName << " -> " << file << " (";
    if (local)
        out << QString::asprintf("%.1f MB, ", double(QFileInfo(file).size()) / (1024 * 1024));
    out << QString::asprintf("%.1f sn)\n", double(clock.elapsed()) / 1000.0);
    return 0;
}

// Row counts and the engine's validation of a restored database; true when sound.
bool checkRestored(const db::ConnectParams& params, const db::ServiceRun& run, QTextStream& out)
{
    try {
        out << "Tabloların satır sayıları:\n";
        for (const db::TableCount& c : db::countRows(params))
            out << "  " << c.table.leftJustified(24) << " " << c.rows << "\n";
        out << "Veritabanı doğrulanıyor...\n" << Qt::flush;
        db::ServiceRun quiet = run;
        quiet.output = {};
        const db::ValidationResult v = db::validateDatabase(params, quiet);
        if (!v.findings.isEmpty()) {
            QTextStream err(stderr);
            err << "Doğrulama hatalar buldu; geri yüklenen veritabanı kullanılmamalı:\n";
            for (const QString& line : v.findings)
                err << "  " << line << "\n";
            return false;
        }
        out << "Doğrulama: hata bulunmadı (" << v.lines.size() << " satır rapor).\n";
        return true;
    } catch (const db::DbError& e) {
        QTextStream(stderr) << "Geri yüklenen veritabanı denetlenemedi: " << params.databaseName << "\n";
        printFailure(e);
        return false;
    }
}

bool databaseExists(const db::ConnectParams& params)
{
    if (db::isLocalDatabaseName(params.databaseName))
        return QFileInfo::exists(params.databaseName);
    db::Database d;
    try {
        d.connect(params);
    } catch (const db::DbError&) {
        return false;
    }
    d.disconnect();
    return true;
}

int restore(QStringList args)
{
    QTextStream out(stdout);
    db::ServiceRun run = printingRun(out);
    const bool replace = args.removeAll(QStringLiteral("--replace")) > 0;
    if (!takeTimeout(args, run) || args.size() != 2 || args.at(0).startsWith(u'-') || args.at(1).startsWith(u'-'))
        return usage();
    const QString file = args.at(0);
    db::ConnectParams target;
    if (!adminFor(args.at(1), &target))
        return 2;
    const bool local = db::isLocalDatabaseName(target.databaseName);
    if (local && !QFileInfo(file).isFile()) {
        QTextStream(stderr) << "Yedek dosyası bulunamadı: " << file << "\n";
        return 1;
    }
    const bool exists = databaseExists(target);
    if (exists && !replace) {
        QTextStream(stderr) << "Veritabanı zaten var, üzerine yazılmadı: " << target.databaseName
                            << "\nÜzerine yazmak için komutu --replace ile verin.\n";
        return 1;
    }
    // A local database is restored under a name of its own and checked before
    // it takes the place of the old one: a broken backup never costs the
    // database it was meant to replace.
    db::ConnectParams work = target;
    if (local)
        work.databaseName = target.databaseName + QStringLiteral(".geriyukleniyor");
    if (local)
        QFile::remove(work.databaseName);
    out << "Geri yükleniyor: " << file << " -> " << target.databaseName << Qt::endl;
    // On a server the old database cannot be kept aside by renaming it, and the
    // engine drops it before it replaces it: the backup is therefore first
    // restored under a name of its own, and only a backup that restores fully
    // replaces the database.
    if (!local && exists) {
        db::ConnectParams trial = target;
        trial.databaseName += QStringLiteral(".geriyukleniyor");
        out << "Önce deneme olarak geri yükleniyor: " << trial.databaseName << Qt::endl;
        bool ok = true;
        try {
            db::restoreDatabase(file, trial, true, run);
        } catch (const db::DbError& e) {
            QTextStream(stderr) << "Geri yükleme yapılamadı; var olan veritabanına dokunulmadı. Yedek dosyasının bu "
                                   "programın bir yedeği olduğunu ve okunabildiğini kontrol edin.\n";
            printFailure(e);
            ok = false;
        }
        try {
            db::Database d;
            d.connect(trial);
            d.dropDatabase();
        } catch (const db::DbError&) {
            // Nothing was made, or it is left for the administrator to remove.
        }
        if (!ok)
            return 1;
    }
    try {
        db::restoreDatabase(file, work, replace && !local, run);
    } catch (const db::DbError& e) {
        if (local)
            QFile::remove(work.databaseName);
        QTextStream(stderr) << "Geri yükleme yapılamadı. Yedek dosyasının bu programın bir yedeği olduğunu, "
                               "okunabildiğini ve hedef klasöre yazılabildiğini kontrol edin.\n";
        printFailure(e);
        return 1;
    }
    if (!checkRestored(work, run, out)) {
        if (local)
            QTextStream(stderr) << "Geri yüklenen dosya incelemek için bırakıldı: " << work.databaseName << "\n";
        return 1;
    }
    if (local
        && std::rename(QFile::encodeName(work.databaseName).constData(),
                       QFile::encodeName(target.databaseName).constData())
               != 0) {
        QTextStream(stderr) << "Geri yüklenen veritabanı " << work.databaseName << " adına taşınamadı; klasörün "
                            << "yazma iznini kontrol edin.\n";
        return 1;
    }
    out << "Geri yükleme tamamlandı ve denetlendi: " << target.databaseName << "\n";
    return 0;
}

} // namespace

static int runCommand(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    g_admin.user = qEnvironmentVariable("ISC_USER", QString::fromLatin1(db::kAdminUser));
    g_admin.password = qEnvironmentVariable("ISC_PASSWORD");
    if (!takeOption(args, QStringLiteral("--sysdba-password"), &g_admin.password))
        return usage();
    if (!args.isEmpty() && args.first() == QLatin1String("hesap")) {
        args.removeFirst();
        db::prepareClientEnvironment();
        return account(args);
    }
    if (!args.isEmpty() && args.first() == QLatin1String("import")) {
        args.removeFirst();
        db::prepareClientEnvironment();
        return import(args);
    }
    const QString command = args.value(0);
    if (command == QLatin1String("upgrade") || command == QLatin1String("backup")
        || command == QLatin1String("restore")) {
        args.removeFirst();
        db::prepareClientEnvironment();
        // The embedded engine's backup program asks on the terminal for the next
        // volume of a backup that ends early; with nothing to read it gives up
        // at once instead of waiting for an answer.
        if (!std::freopen("/dev/null", "r", stdin))
            std::fclose(stdin);
        if (command == QLatin1String("backup"))
            return backup(args);
        if (command == QLatin1String("restore"))
            return restore(args);
        if (args.size() != 1 || args.first().startsWith(u'-'))
            return usage();
        return upgrade(args.first());
    }
    if (args.isEmpty() || args.takeFirst() != QLatin1String("create"))
        return usage();
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    QString password;
    QString settings = os::settingsFolder();
    if (!takeOption(args, QStringLiteral("--password"), &password)
        || !takeOption(args, QStringLiteral("--settings"), &settings) || args.size() != 1
        || args.first().startsWith(QLatin1Char('-')))
        return usage();

    db::ConnectParams params;
    if (!adminFor(args.first(), &params))
        return 2;
    // On a server the program signs in as its own user with a password of
    // this installation; a local file needs none.
    const bool server = !db::isLocalDatabaseName(params.databaseName);
    if (!server && !password.isEmpty()) {
        QTextStream(stderr) << "Yerel bir veritabanı dosyası için parola gerekmez; --password yalnız sunucudaki "
                               "veritabanı için verilir.\n";
        return 2;
    }
    if (server && password.isEmpty())
        password = core::AccountFile::generatePassword();
    if (const QString problem = core::AccountFile::passwordProblem(password); server && !problem.isEmpty()) {
        QTextStream(stderr) << problem << "\n";
        return 2;
    }

    // The embedded engine aborts the whole process when a write fails at the
    // wrong moment (a full disk while it detaches), and a database it could not
    // finish may stay behind when even dropping it fails. The database is
    // therefore made in a child process; this one reports a child that died and
    // takes away a file that a failed child made.
    const bool local = db::isLocalDatabaseName(params.databaseName);
    const bool existed = local && QFile::exists(params.databaseName);
    QTextStream(stdout).flush();
    QTextStream(stderr).flush();
    const os::IsolatedResult result = os::runIsolated([&] {
        const int created = create(params, demo);
        if (created != 0 || !server)
            return created;
        if (setAccount(params, password, settings) == 0)
            return 0;
        QTextStream(stderr) << "Veritabanı oluşturuldu, ama program ona henüz bağlanamaz; \"orvelta-db hesap "
                            << params.databaseName << "\" komutunu çalıştırın.\n";
        return 1;
    });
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

int main(int argc, char** argv)
{
    const int code = runCommand(argc, argv);
    // Every database is closed and every service let go of by now, but the
    // embedded engine may still wind a worker thread down. Unloading the engine
    // under it (the normal end of a process) can crash the tool after its work
    // succeeded, so the tool ends without unloading anything.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
