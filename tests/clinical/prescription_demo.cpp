// The prescription tab on its own, over a visit of DATABASE (the demo clinic's
// first visit unless --visit N), logged in as the demo user:
//   prescription_demo DATABASE [--visit N] [--locked] [--pdf FILE] [--shot FILE.png]
// --pdf writes the current prescription as PDF when the window closes; --shot
// saves a picture of the window and ends.
#include "src/clinical/prescription/recetetab.h"
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/renderer.h"
#include "src/platform/ui/qtmessageservice.h"
#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace {
// Returns the argument that follows the flag called name. It returns an empty string when the flag
// is absent or is the last argument. Checking at > 0 keeps the program name at index 0 from ever
// matching. With {prog, clinic.fdb, --visit, 5}, "--visit" is found at 2 and 3 < 4, so "5" comes
// back.
QString option(const QStringList& args, const QString& name)
{
    const int at = int(args.indexOf(name));
    return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The database must be the first argument. An empty command line, or one whose first argument
    // is already a flag, gets the usage text and exit code 2.
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--"))) {
        QTextStream(stderr) << "Kullanım: prescription_demo VERITABANI [--visit N] [--locked] [--pdf DOSYA] "
                               "[--shot DOSYA.png]\n";
        return 2;
    }
    ui::QtMessageService messages;
    core::Session session(messages);
    core::FgirisLogic giris(session, QDir::currentPath());
    // Logs in to the given database as admin/admin. Any result other than LoggedIn ends with exit
    // code 1.
    if (giris.login(args[1], QStringLiteral("admin"), QStringLiteral("admin")) != core::LoginResult::LoggedIn)
        return 1;
    QVariant visit = option(args, QStringLiteral("--visit"));
    // Without --visit, the lowest visit number in hastakabul is used.
    if (visit.toString().isEmpty())
        visit = db::Query::scalar(session.ses, QStringLiteral("select min(hastasira) from hastakabul"));
    db::Query q(session.ses, QStringLiteral("select doktorno, htip, hmuatar, had, hsoyad from hastakabul where "
                                            "hastasira=:h"));
    q.setParam(QStringLiteral("h"), visit);
    q.exec();
    // An unknown visit number is named on stderr and ends with exit code 1.
    if (!q.next()) {
        QTextStream(stderr) << "Geliş bulunamadı: " << visit.toString() << "\n";
        return 1;
    }
    // The visit carries its number, doctor, htip and date, and opens read-only only when --locked
    // is present.
    clinical::ReceteVisit v{visit, q.value(0), q.value(1).toString(), q.value(2).toDate(),
                            args.contains(QStringLiteral("--locked"))};
    const QString title = q.value(3).toString() + QLatin1Char(' ') + q.value(4).toString();
    q.close();

    clinical::ReceteTab tab(session, nullptr);
    // Messages without a parent of their own appear over the tab.
    messages.setFallbackParent(&tab);
    tab.setWindowTitle(title + QStringLiteral("   Reçete"));
    tab.resize(1250, 720);
    tab.open(v);
    tab.show();
    const QString shot = option(args, QStringLiteral("--shot"));
    // The 400 ms delay lets the shown window paint before it is grabbed. Quitting then returns
    // from app.exec below, so --pdf is still handled after a screenshot.
    if (!shot.isEmpty())
        QTimer::singleShot(400, &app, [&] {
            tab.grab().save(shot);
            app.quit();
        });
    const int rc = app.exec();
    // The PDF is written only after the event loop ends, so it holds whatever prescription the tab
    // had when it closed.
    const QString pdf = option(args, QStringLiteral("--pdf"));
    if (!pdf.isEmpty()) {
        auto r = tab.logic().prepareReport();
        // Without a prepared report nothing is written and the exit code is 1.
        if (!r)
            return 1;
        report::PreparedReport prepared(r->layout, r->sources);
        prepared.prepare();
        QString error;
        if (!report::writePdf(prepared, pdf, &error)) {
            QTextStream(stderr) << error << "\n";
            return 1;
        }
    }
    // Disconnects first, then returns the event loop's own exit code.
    session.dbase.disconnect();
    return rc;
}
