/*
 * Sets up one clinic database per TestDatabase from the schema in a temporary directory and hands
 * out numbered file copies of it. The connection parameters sign in either as the program's user
 * or as the administrator. A password is read from the environment only for database names that
 * are not local. `changeSchema` runs statements as the administrator and then grants the program
 * its rights again.
 */
#include "tests/support/testdatabase.h"
#include "src/core/accountfile.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/db/query.h"

#include "tools/dbcreate/dbcreate.h"

#include <QFile>

TestDatabase::TestDatabase(bool demo)
{
    m_template = m_dir.filePath(QStringLiteral("template.fdb"));
    dbcreate::createClinicDatabase(adminParamsFor(m_template), demo);
}

db::ConnectParams TestDatabase::fresh()
{
    const QString path = m_dir.filePath(QStringLiteral("copy%1.fdb").arg(++m_copies));
    // The copy number is incremented before use, so the copies are named copy1, copy2 and so on
    // and never overwrite each other. The owner gets read and write on each copy whatever the
    // template's permissions are.
    QFile::copy(m_template, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return paramsFor(path);
}

db::ConnectParams TestDatabase::paramsFor(const QString& path)
{
    return db::programParams(path,
                             db::isLocalDatabaseName(path) ? QString() : qEnvironmentVariable("ORVELTA_TEST_PASSWORD"));
}

db::ConnectParams TestDatabase::adminParamsFor(const QString& path)
{
    return db::adminParams(path, db::isLocalDatabaseName(path) ? QString()
                                                               : qEnvironmentVariable("ORVELTA_TEST_ADMIN_PASSWORD"));
}

QString TestDatabase::serverName() { return qEnvironmentVariable("ORVELTA_TEST_SERVER"); }
QString TestDatabase::serverDirectory() { return qEnvironmentVariable("ORVELTA_TEST_SERVER_DIR"); }

void TestDatabase::changeSchema(const QString& path, const QStringList& statements)
{
    db::Database d;
    d.connect(adminParamsFor(path));
    db::Transaction tr(d);
    for (const QString& sql : statements) {
        // Committing after each statement lets later statements use the objects that earlier ones
        // created.
        db::Query::executeRaw(tr, sql);
        tr.commit();
    }
    dbcreate::grantProgramRights(tr, QString::fromLatin1(db::kProgramDatabaseUser));
    tr.commit();
    d.disconnect();
}

QString TestDatabase::programFolder(const QString& dir)
{
    const QString password = qEnvironmentVariable("ORVELTA_TEST_PASSWORD");
    // With no password set, no account file is written and `dir` is returned unchanged. A write
    // error stops the test program.
    if (!password.isEmpty()) {
        const QString error = core::AccountFile(dir).write(password);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
    }
    return dir;
}
