/*
 * Gives each appointment test a logged-in workstation and a few helpers that insert and read rows.
 * The constructor logs in, and it stops the run when login fails. Every helper uses the session's
 * own transaction. Each write is committed with retaining, so later reads on this station, and a
 * second station on the same database, see it.
 */
#pragma once
// One workstation of the clinic for the appointment tests: a logged-in session
// on a database, with the scripted message service; and small builders for the
// clinics, doctors and appointments a test needs (keys past any the database holds).
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>
#include <QTemporaryDir>

struct Station {
    // The session takes this service in its initializer and members are built in declaration
    // order, so this must stay above session.
    ui::ScriptedMessageService msg;
    core::Session session{msg};
    // Must stay above giris, whose initializer uses its path.
    QTemporaryDir programDir;
    core::FgirisLogic giris{session, TestDatabase::programFolder(programDir.path())};

    explicit Station(const QString& databaseName)
    {
        // A failed login ends the whole run and prints every message the scripted service
        // collected.
        if (giris.login(databaseName, QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
    }
    ~Station() { session.dbase.disconnect(); }
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        return db::Query::scalar(session.ses, sql, params);
    }
    void exec(const QString& sql, const QVariantHash& params = {})
    {
        db::Query::execute(session.ses, sql, params);
        // commitRetaining makes the write visible to other connections and keeps the transaction
        // open for the next statement.
        session.ses.commitRetaining();
    }

    // A clinic with this appointment interval (null: none set); returns its SERVISNO.
    int clinic(const QVariant& interval)
    {
        // On an empty table coalesce gives 0, so the first clinic is number 1.
        const int no = scalar(QStringLiteral("select coalesce(max(servisno), 0) + 1 from tservis")).toInt();
        exec(QStringLiteral("insert into tservis (servisno, servisadi, servistip, ranaralik) values (:n, :a, 'P', :r)"),
             {{QStringLiteral("n"), no},
              {QStringLiteral("a"), QStringLiteral("TEST POLİKLİNİK %1").arg(no)},
              {QStringLiteral("r"), interval}});
        return no;
    }
    // A doctor of the clinic; returns DOKTORNO.
    int doctor(int servisno, const QString& name, const QVariant& aktif = QStringLiteral("0"), int ransira = 1)
    {
        const int no = scalar(QStringLiteral("select coalesce(max(doktorno), 0) + 1 from tdoktor")).toInt();
        exec(QStringLiteral("insert into tdoktor (doktorno, doktoradi, servisno, doktorunvan, aktif, tip, ransira) "
                            "values (:n, :a, :s, 'Dr.', :k, 'D', :r)"),
             {{QStringLiteral("n"), no},
              {QStringLiteral("a"), name},
              {QStringLiteral("s"), servisno},
              {QStringLiteral("k"), aktif},
              {QStringLiteral("r"), ransira}});
        return no;
    }
    // An appointment stored as another program would; returns its key.
    QString appointment(int doktorno, int servisno, const QDateTime& start, const QDateTime& end, const QString& gad,
                        const QString& soyad, const QVariant& durum = {})
    {
        // The counter is shared by every station in the run. With the millisecond time, it keeps
        // two keys made in the same millisecond apart.
        static int n = 0;
        QString key = QStringLiteral("{TEST-%1-%2}").arg(QDateTime::currentMSecsSinceEpoch()).arg(++n);
        // AD is built in SQL as the given name between "<B>" and "</B>". RANDEVUALISTAR takes the
        // start and TARIH the end, and a null durum leaves GERCEKLESTI null.
        exec(QStringLiteral("insert into randevu (plannerkey, doktorno, servisno, gad, ad, soyad, randevualistar, "
                            "tarih, gerceklesti) values (:k, :d, :s, :g, '<B>' || :g || '</B>', :y, :b, :t, :r)"),
             {{QStringLiteral("k"), key},
              {QStringLiteral("d"), doktorno},
              {QStringLiteral("s"), servisno},
              {QStringLiteral("g"), gad},
              {QStringLiteral("y"), soyad},
              {QStringLiteral("b"), start},
              {QStringLiteral("t"), end},
              {QStringLiteral("r"), durum}});
        return key;
    }
    QVariant stored(const QString& key, const QString& column)
    {
        // The column name is pasted into the statement text, so it must be a plain column of
        // randevu.
        return scalar(QStringLiteral("select %1 from randevu where plannerkey = :k").arg(column),
                      {{QStringLiteral("k"), key}});
    }
    int count(const QString& where, const QVariantHash& params = {})
    {
        return scalar(QStringLiteral("select count(*) from randevu where ") + where, params).toInt();
    }
};
