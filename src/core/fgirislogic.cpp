/*
 * Handles the main window's login, the server name kept in the INI file, and the facility picture.
 * login first drops any connection, adds the account file's password when the name is not a local
 * database, connects, and starts the session's transaction. It then rejects a schema mismatch and
 * loads the tkullanici rows for the name, keeping the first whose password verifies. An inactive
 * user is refused; otherwise a plain stored password is replaced by its hash, the user's rights go
 * into thaklar, and fveriler's datasets are reloaded. Each refusal is shown to the user and
 * returned as a LoginResult; picture and storePicture work on fveriler's shared tfirma.
 */
#include "src/core/fgirislogic.h"
#include "fields.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/ui/dbfailure.h"
#include "src/core/accountfile.h"
#include "src/core/connectionini.h"
#include "src/core/passwordhash.h"
#include "src/platform/db/query.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/schemaversion.h"
#include "src/platform/ui/messageservice.h"

namespace core {

static const QString kUyari = QStringLiteral("Uyarı");

FgirisLogic::FgirisLogic(Session& session, const QString& programDir, QObject* parent)
    : QObject(parent), m_s(session), m_programDir(programDir)
{}

QString FgirisLogic::storedServer() const { return ConnectionIni(m_programDir).read(); }

bool FgirisLogic::saveServer(const QString& server)
{
    // Declining the question returns false without touching the file.
    if (!m_s.messages.confirm(kUyari, QStringLiteral("Server kaydedilsin mi?")))
        return false;
    const ConnectionIni ini(m_programDir);
    // The message names the full file path so the user knows which folder to check.
    if (!ini.write(server)) {
        m_s.messages.error(QStringLiteral("%1 dosyasına yazılamadı! Klasörün yazma iznini ve diskteki boş yeri "
                                          "kontrol ediniz.")
                               .arg(ini.filePath()));
        return false;
    }
    return true;
}

// Makes current the first of the rows of one user name whose stored password
// matches. An unknown name costs as much as a wrong password, so the time taken
// does not tell which names exist.
static bool moveToMatchingUser(db::Dataset& user, const QString& password)
{
    // Everything is fetched before rowCount is read, so the loop and the empty check below see the
    // fetched rows.
    user.fetchAll();
    const int col = user.fieldIndex(fields::TKULLANICI::KULSIFRE);
    // When KULSIFRE is missing from the result (col < 0), the loop does not run and no row
    // matches. Users sharing a name are told apart only by the password, and the first row that
    // verifies wins.
    for (int row = 0; col >= 0 && row < user.rowCount(); ++row) {
        if (verifyPassword(password, user.valueAt(row, col).toString()))
            return user.moveTo(row);
    }
    // When rows exist, each one has already cost a verify. With no row, a single verify against a
    // hash computed once per process stands in for them.
    if (user.rowCount() == 0) {
        static const QString unknownUser = hashPassword(QStringLiteral("-"));
        verifyPassword(password, unknownUser);
    }
    return false;
}

// A password still kept as typed is replaced by its hash once it has been
// typed correctly. When the row cannot be written (another workstation holds
// it) the login goes on; the next login tries again.
void FgirisLogic::upgradePlainPassword(db::Dataset& user, const QString& password)
{
    const QString stored = user.value(fields::TKULLANICI::KULSIFRE).toString();
    // An already hashed value is left alone, so this runs at most once per user.
    if (isPasswordHash(stored))
        return;
    try {
        // The "kulsifre = :old" condition makes the update change nothing when the stored value
        // was replaced after this row was read.
        db::Query::execute(m_s.ses,
                           QStringLiteral("update tkullanici set kulsifre = :h where kulno = :n and kulsifre = :old"),
                           {{QStringLiteral("h"), hashPassword(password)},
                            {QStringLiteral("n"), user.value(fields::TKULLANICI::KULNO)},
                            {QStringLiteral("old"), stored}});
        // Committed at once, so the hash is stored even though the login goes on in the same
        // session.
        m_s.ses.commitRetaining();
    } catch (const db::DbError& e) {
        // A failing rollback is swallowed so that the login still continues; only the original
        // error is logged.
        try {
            m_s.ses.rollbackRetaining();
        } catch (const db::DbError&) {
        }
        qWarning("Password of user %s could not be replaced by its hash: %s",
                 qUtf8Printable(user.value(fields::TKULLANICI::KULADI).toString()), qUtf8Printable(e.message()));
    }
}

LoginResult FgirisLogic::login(const QString& server, const QString& userName, const QString& password)
{
    // The earlier login is dropped first, so a failed attempt never leaves the previous user
    // connected.
    m_s.setLoggedIn(false);
    m_s.dbase.disconnect();
    db::ConnectParams p = db::programParams(server);
    // A database on a server is opened with the program's password from this
    // workstation's password file; a local file needs none.
    const bool onServer = !db::isLocalDatabaseName(server);
    if (onServer) {
        const AccountFile::ReadResult account = AccountFile(m_programDir).read();
        if (!account.ok()) {
            m_s.messages.warning(kUyari, account.error);
            return LoginResult::Failed;
        }
        p.password = account.password;
    }
    try {
        m_s.dbase.connect(p);
        m_s.ses.start();
        // A database of another schema version than the program's is not used.
        if (const db::SchemaCheck schema = db::checkSchemaVersion(m_s.ses, server); schema.fit != db::SchemaFit::Same) {
            m_s.messages.warning(kUyari, schema.message);
            m_s.dbase.disconnect();
            return LoginResult::Failed;
        }

        db::Dataset& user = m_s.tkullanici;
        user.close();
        user.setSelectSql(QStringLiteral("select * from tkullanici where kuladi=:k"));
        user.setParam(QStringLiteral("k"), userName);
        user.open();
        // A missing name and a wrong password give the same message and the same result.
        if (!moveToMatchingUser(user, password)) {
            m_s.messages.warning(kUyari, QStringLiteral("Kullanıcı adı yada şifre yanlış kontrol ediniz!"));
            return LoginResult::WrongCredentials;
        }
        // Only the exact text "0" marks an inactive user; any other value, including empty, lets
        // the login go on.
        if (user.value(fields::TKULLANICI::AKTIF).toString() == QStringLiteral("0")) {
            m_s.messages.warning(kUyari, QStringLiteral("Aktif kullanıcı değilsiniz!"));
            m_s.dbase.disconnect();
            return LoginResult::Inactive;
        }

        // Reached only with a correct password and an active user, so only a verified password is
        // ever hashed into the row.
        upgradePlainPassword(user, password);

        m_s.thaklar.close();
        // The rights are loaded for the KULNO of the row that matched the password.
        m_s.thaklar.setParam(QStringLiteral("kulno"), user.value(fields::TKULLANICI::KULNO));
        m_s.thaklar.open();
        // Set before the reload, so if reloadAtLogin throws, the catch below clears it again and
        // disconnects.
        m_s.setLoggedIn(true);
        m_s.fveriler.reloadAtLogin();
        return LoginResult::LoggedIn;
    } catch (const db::DbError& e) {
        m_s.setLoggedIn(false);
        m_s.dbase.disconnect();
        // Only server databases use the account file's password, so a refused login on a local
        // file falls through to the general message.
        if (onServer && e.isLoginRefused()) {
            m_s.messages.failure(QStringLiteral("Veritabanına bağlanılamadı. Veritabanı sunucusu programın parolasını "
                                                "kabul etmedi; %1 dosyasındaki parola sunucudakiyle aynı değil. "
                                                "Sistem yöneticiniz \"orvelta-db hesap\" komutuyla dosyayı "
                                                "yenilemelidir.")
                                     .arg(AccountFile(m_programDir).filePath()),
                                 e.message());
            return LoginResult::Failed;
        }
        if (e.isNoPermission()) {
            // A database made before the program signed in as its own user.
            m_s.messages.failure(QStringLiteral("Veritabanına bağlanılamadı. Programın veritabanı kullanıcısının bu "
                                                "veritabanında yetkisi yok; sistem yöneticiniz \"orvelta-db upgrade "
                                                "%1\" komutunu çalıştırmalıdır.")
                                     .arg(server),
                                 e.message());
            return LoginResult::Failed;
        }
        // Every other database error gets the general failure display.
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Veritabanına bağlanılamadı."));
        return LoginResult::Failed;
    }
}

void FgirisLogic::cancel()
{
    m_s.setLoggedIn(false);
    m_s.dbase.disconnect();
}

void FgirisLogic::logout()
{
    // Identical to cancel: both only clear the login and disconnect.
    m_s.setLoggedIn(false);
    m_s.dbase.disconnect();
}

void FgirisLogic::reloadFirma()
{
    // An error is only shown; tfirma stays in whatever state the failed close or open left it.
    try {
        m_s.fveriler.tfirma.close();
        m_s.fveriler.tfirma.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

bool FgirisLogic::storePicture(const QByteArray& bytes)
{
    // The logo belongs to the facility's record: the same right as the facility screen.
    if (!m_s.checkAdministrator())
        return false;
    db::Dataset& firma = m_s.fveriler.tfirma;
    try {
        if (!firma.isOpen())
            firma.open();
        // An empty table gets a new row numbered FIRMANO 1, the same number FfirmaLogic::kaydet
        // stores.
        if (firma.isEmpty()) {
            // No facility row yet: the picture starts it, as the facility screen would.
            firma.append();
            firma.setValue(fields::FIRMA::FIRMANO, 1);
        } else if (!firma.isEditing()) {
            // When tfirma is already being edited, the row in edit is used as it stands, including
            // any other unsaved changes, which this post stores too.
            firma.first();
            firma.edit();
        }
        firma.setValue(fields::FIRMA::RESIM, bytes);
        firma.post();
        return true;
    } catch (const db::DbError& e) {
        // The failed edit is cancelled so tfirma is not left in edit mode holding the picture
        // bytes.
        if (firma.isEditing())
            firma.cancel();
        ui::showDatabaseFailure(m_s.messages, e);
        return false;
    }
}

QByteArray FgirisLogic::picture() const
{
    const db::Dataset& firma = m_s.fveriler.tfirma;
    // Gives empty bytes when tfirma is closed, has no current row, or returned no RESIM column,
    // instead of reading a missing value.
    if (!firma.isOpen() || firma.currentRow() < 0 || firma.fieldIndex(fields::FIRMA::RESIM) < 0)
        return {};
    return firma.value(fields::FIRMA::RESIM).toByteArray();
}

} // namespace core
