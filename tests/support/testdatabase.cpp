#include "tests/support/testdatabase.h"
#include "src/platform/db/programaccount.h"

#include "tools/dbcreate/dbcreate.h"

#include <QFile>

TestDatabase::TestDatabase(bool demo)
{
    m_template = m_dir.filePath(QStringLiteral("template.fdb"));
    dbcreate::createClinicDatabase(paramsFor(m_template), demo);
}

db::ConnectParams TestDatabase::fresh()
{
    const QString path = m_dir.filePath(QStringLiteral("copy%1.fdb").arg(++m_copies));
    QFile::copy(m_template, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return paramsFor(path);
}

db::ConnectParams TestDatabase::paramsFor(const QString& path) { return db::programParams(path); }

QString TestDatabase::serverName() { return qEnvironmentVariable("ORVELTA_TEST_SERVER"); }
QString TestDatabase::serverDirectory() { return qEnvironmentVariable("ORVELTA_TEST_SERVER_DIR"); }
