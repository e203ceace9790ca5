#include "src/core/fgirislogic.h"
#include "fields.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/ui/dbfailure.h"
#include "src/core/connectionini.h"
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
    if (!m_s.messages.confirm(kUyari, QStringLiteral("Server kaydedilsin mi?")))
        return false;
    const ConnectionIni ini(m_programDir);
    if (!ini.write(server)) {
        m_s.messages.error(QStringLiteral("%1 dosyasına yazılamadı! Klasörün yazma iznini ve diskteki boş yeri "
                                          "kontrol ediniz.")
                               .arg(ini.filePath()));
        return false;
    }
    return true;
}

LoginResult FgirisLogic::login(const QString& server, const QString& userName, const QString& password)
{
    m_s.setLoggedIn(false);
    m_s.dbase.disconnect();
    const db::ConnectParams p = db::programParams(server);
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
        user.setSelectSql(QStringLiteral("select * from tkullanici where kuladi=:k and kulsifre=:p"));
        user.setParam(QStringLiteral("k"), userName);
        user.setParam(QStringLiteral("p"), password);
        user.open();
        if (user.isEmpty()) {
            m_s.messages.warning(kUyari, QStringLiteral("Kullanıcı adı yada şifre yanlış kontrol ediniz!"));
            return LoginResult::WrongCredentials;
        }
        user.first();
        if (user.value(fields::TKULLANICI::AKTIF).toString() == QStringLiteral("0")) {
            m_s.messages.warning(kUyari, QStringLiteral("Aktif kullanıcı değilsiniz!"));
            m_s.dbase.disconnect();
            return LoginResult::Inactive;
        }

        m_s.thaklar.close();
        m_s.thaklar.setParam(QStringLiteral("kulno"), user.value(fields::TKULLANICI::KULNO));
        m_s.thaklar.open();
        m_s.setLoggedIn(true);
        m_s.fveriler.reloadAtLogin();
        return LoginResult::LoggedIn;
    } catch (const db::DbError& e) {
        m_s.setLoggedIn(false);
        m_s.dbase.disconnect();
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
    m_s.setLoggedIn(false);
    m_s.dbase.disconnect();
}

void FgirisLogic::reloadFirma()
{
    try {
        m_s.fveriler.tfirma.close();
        m_s.fveriler.tfirma.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

bool FgirisLogic::storePicture(const QByteArray& bytes)
{
    db::Dataset& firma = m_s.fveriler.tfirma;
    try {
        if (!firma.isOpen())
            firma.open();
        if (firma.isEmpty()) {
            // No facility row yet: the picture starts it, as the facility screen would.
            firma.append();
            firma.setValue(fields::FIRMA::FIRMANO, 1);
        } else if (!firma.isEditing()) {
            firma.first();
            firma.edit();
        }
        firma.setValue(fields::FIRMA::RESIM, bytes);
        firma.post();
        return true;
    } catch (const db::DbError& e) {
        if (firma.isEditing())
            firma.cancel();
        ui::showDatabaseFailure(m_s.messages, e);
        return false;
    }
}

QByteArray FgirisLogic::picture() const
{
    const db::Dataset& firma = m_s.fveriler.tfirma;
    if (!firma.isOpen() || firma.currentRow() < 0 || firma.fieldIndex(fields::FIRMA::RESIM) < 0)
        return {};
    return firma.value(fields::FIRMA::RESIM).toByteArray();
}

} // namespace core
