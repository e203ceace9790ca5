#pragma once
// One workstation of the clinic without widgets: a logged-in session on a
// database and the admission logic on it, with every focus request recorded.
#include "src/admission/fhastalogic.h"
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"
#include "tests/support/testdatabase.h"
#include <QTemporaryDir>
#include <memory>

struct Clinic {
    ui::ScriptedMessageService msg;
    core::Session session{msg};
    QTemporaryDir programDir;
    core::FgirisLogic giris{session, TestDatabase::programFolder(programDir.path())};
    std::unique_ptr<admission::FhastaLogic> fhasta;
    QList<admission::FhastaField> focus;

    explicit Clinic(const QString& databaseName)
    {
        if (giris.login(databaseName, QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn)
            qFatal("login failed: %s", qPrintable(msg.texts().join(QLatin1Char('|'))));
        fhasta = std::make_unique<admission::FhastaLogic>(session);
        QObject::connect(fhasta.get(), &admission::FhastaLogic::focusRequested,
                         [this](admission::FhastaField f) { focus.append(f); });
        fhasta->formShow();
    }
    ~Clinic()
    {
        fhasta.reset();
        session.dbase.disconnect();
    }

    // Typed into the visit as the editors would.
    void set(const QVariantMap& values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            fhasta->thastakabul.setValue(it.key(), it.value());
    }
    // A visit that passes every check, at the clinic and doctor given.
    static QVariantMap validVisit(qint64 servisno, qint64 doktorno)
    {
        return {{"HSOYAD", QStringLiteral("YILDIZ")},
                {"HAD", QStringLiteral("ŞÜKRÜ")},
                {"HCINSIYET", "E"},
                {"HEVTEL", "(212)5551234"},
                {"SERVISNO", servisno},
                {"DOKTORNO", doktorno},
                {"HTIP", "MUAYENE"}};
    }
    // The visit on the screen as the parameter :s of a statement.
    QVariantHash thisVisit() const { return {{QStringLiteral("s"), fhasta->visit(QStringLiteral("HASTASIRA"))}}; }
    QVariant scalar(const QString& sql, const QVariantHash& params = {})
    {
        return db::Query::scalar(session.ses, sql, params);
    }
    void exec(const QString& sql)
    {
        db::Query::execute(session.ses, sql);
        session.ses.commitRetaining();
    }
};
