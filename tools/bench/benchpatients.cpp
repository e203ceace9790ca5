/*
 * Shared helpers for the large clinic: connection parameters, SQL expressions that derive names
 * from a number, a server-side patient fill, a schema upgrade and the login. The visit fill in the
 * admission figures uses the same name expressions, so its names agree with the patients'.
 */
#include "tools/bench/benchpatients.h"
#include "src/platform/db/programaccount.h"

#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "tools/dbcreate/schemaupgrade.h"
#include "src/platform/ui/messageservice.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace bench {

db::ConnectParams paramsFor(const QString& path) { return db::adminParams(path); }

QString surnameFor(const QString& i)
{
    // Chooses by the number mod 10: for example 41 gives 1, which is 'KAYA'. The tenth case, 9,
    // falls to the default 'ARSLAN'.
    return QStringLiteral("decode(mod(%1, 10), 0, 'YILMAZ', 1, 'KAYA', 2, 'DEMİR', 3, 'ŞAHİN', "
                          "4, 'ÇELİK', 5, 'YILDIZ', 6, 'ÖZTÜRK', 7, 'AYDIN', 8, 'ÖZDEMİR', 'ARSLAN')")
        .arg(i);
}

QString nameFor(const QString& i)
{
    // Chooses by the number mod 7: for example 41 gives 6, the default 'HÜSEYİN'.
    return QStringLiteral("decode(mod(%1, 7), 0, 'MEHMET', 1, 'AYŞE', 2, 'MUSTAFA', 3, 'FATMA', "
                          "4, 'ALİ', 5, 'ZEYNEP', 'HÜSEYİN')")
        .arg(i);
}

void insertPatients(db::Transaction& t)
{
    // Starts at 41, after the demo clinic's first 40 patients, and writes blocks of 50,000.
    for (int from = 41; from <= kPatients; from += 50000) {
        const int to = std::min(kPatients, from + 49999);
        db::Query::executeRaw(
            t, QStringLiteral(
                   "execute block as declare i integer = %1; begin while (i <= %2) do begin "
                   "insert into lhasta (hastano, hsoyad, had, htckimlik, hcinsiyet, hevtel, hil, kurumno, hgelistar) "
                   "values "
                   "(:i, %3, %4, lpad(mod(:i * 7919, 100000), 5, '0') || ' ' || lpad(:i, 6, '0'), "
                   "iif(mod(:i, 2) = 0, 'E', 'B'), '(212)' || lpad(:i, 7, '0'), 34, 1, current_date - mod(:i, 3650)); "
                   "i = i + 1; end end")
                   .arg(from)
                   .arg(to)
                   .arg(surnameFor(QStringLiteral(":i")), nameFor(QStringLiteral(":i"))));
        t.commitRetaining();
    }
    // Records kPatients, the last patient number written, in evraksira.hastanosira.
    db::Query::executeRaw(t, QStringLiteral("update evraksira set hastanosira = %1").arg(kPatients));
}

bool upgradeSchema(const QString& path, QTextStream& out)
{
    db::Database d;
    d.connect(paramsFor(path));
    // Echoes each progress line of the upgrade, indented.
    const dbcreate::UpgradeResult r = dbcreate::upgradeDatabase(d, [&](const QString& line) {
        out << "  " << line << "\n";
        out.flush();
    });
    d.disconnect();
    if (!r.error.isEmpty())
        out << "schema upgrade failed: " << r.error << " " << r.detail << "\n";
    // True only when the upgrade reported no error.
    return r.error.isEmpty();
}

bool logIn(core::Session& session, ui::ScriptedMessageService& messages, const QString& path, QTextStream& out)
{
    if (!upgradeSchema(path, out))
        return false;
    // A program directory that exists only for this login.
    QTemporaryDir programDir;
    core::FgirisLogic giris(session, programDir.path());
    if (giris.login(path, QStringLiteral("admin"), QStringLiteral("admin")) == core::LoginResult::LoggedIn)
        return true;
    out << "login failed: " << messages.texts().join(QStringLiteral(" | ")) << "\n";
    return false;
}

} // namespace bench
