#pragma once
// A clinic database for one test program: created once from the schema in a
// temporary directory; fresh() hands out a clean copy for a test that needs one.
#include "src/platform/db/database.h"

#include <QTemporaryDir>

class TestDatabase {
public:
    explicit TestDatabase(bool demo = false);
    // The template database's parameters (for tests that share it), signed in
    // as the program's own user like the program.
    db::ConnectParams params() const { return paramsFor(m_template); }
    // The same database as its administrator, for tests that change the schema.
    db::ConnectParams adminParams() const { return adminParamsFor(m_template); }
    // A new copy of the template, for a test that needs a known state.
    db::ConnectParams fresh();
    QString directory() const { return m_dir.path(); }

    // The program's user; on the test server with the password test.sh made.
    static db::ConnectParams paramsFor(const QString& path);
    // The administrator (creating databases, schema changes, upgrade, backup);
    // on the test server with its password from test.sh.
    static db::ConnectParams adminParamsFor(const QString& path);
    // Runs statements that change the schema (a test's own trigger, table or
    // generator position) as the administrator, each committed, then gives the
    // program's user its rights on what they made, as an upgrade would.
    static void changeSchema(const QString& path, const QStringList& statements);

    // A workstation's settings folder for the program's login: writes the test
    // server's password file (as orvelta-db would) into `dir` and returns it.
    static QString programFolder(const QString& dir);

    // The shared test server ("127.0.0.1/3055") and a directory it may write to;
    // empty when test.sh did not start one.
    static QString serverName();
    static QString serverDirectory();

private:
    QTemporaryDir m_dir;
    QString m_template;
    int m_copies = 0;
};
