// A workstation for the termination test: logs in to the database named on the
// command line, opens the users screen and waits; test_core sends it SIGTERM.
// It prints "hazir" once it waits and, on ending, whether the connection is open.
#include "src/core/screens/corescreens.h"
#include "src/core/screens/fgiris.h"
#include "src/core/session.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screenregistry.h"
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    ui::ScriptedMessageService msg;
    core::Session session(msg);
    ui::ScreenRegistry screens;
    core::registerCoreScreens(screens, session);
    QTemporaryDir programDir;
    core::Fgiris fgiris(session, screens, programDir.path());
    screens.setParent(&fgiris);
    fgiris.endOnTerminationSignals();
    fgiris.show();
    fgiris.srvedit()->setText(QString::fromLocal8Bit(argv[1]));
    fgiris.kullaniciEdit()->setText(QStringLiteral("admin"));
    fgiris.sifreEdit()->setText(QStringLiteral("admin"));
    fgiris.tamamClick();
    if (!session.isLoggedIn())
        return 3;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] {
        std::printf("bagli=%d\n", session.dbase.isConnected() ? 1 : 0);
        std::fflush(stdout);
    });
    // Waiting inside a screen's modal loop, as a user working in it would.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] {
            std::printf("hazir\n");
            std::fflush(stdout);
        });
        screens.showModal(QStringLiteral("fkullanicitanim"));
    });
    return app.exec();
}
