#pragma once
// A clinic database for one test program: created once from the schema in a
// temporary directory; fresh() hands out a clean copy for a test that needs one.
#include "src/platform/db/database.h"

#include <QTemporaryDir>

class TestDatabase {
public:
    explicit TestDatabase(bool demo = false);
    // The template database's parameters (for tests that share it).
    db::ConnectParams params() const { return paramsFor(m_template); }
    // A new copy of the template, for a test that needs a known state.
    db::ConnectParams fresh();
    QString directory() const { return m_dir.path(); }

    static db::ConnectParams paramsFor(const QString& path);
    // The shared test server ("127.0.0.1/3055") and a directory it may write to;
    // empty when test.sh did not start one.
    static QString serverName();
    static QString serverDirectory();

private:
    QTemporaryDir m_dir;
    QString m_template;
    int m_copies = 0;
};
