// Orvelta: start-up. Creates the main window and the screens in their order,
// then runs until the main window closes.
#include "core/mainmenu.h"
#include "core/screens/corescreens.h"
#include "core/screens/fgiris.h"
#include "core/session.h"
#include "db/database.h"
#include "ui/qtmessageservice.h"
#include "ui/screenregistry.h"
#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    db::prepareClientEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvelta"));

    ui::QtMessageService messages;
    core::Session session(messages);
    ui::ScreenRegistry screens;
    core::registerCoreScreens(screens, session);

    core::Fgiris fgiris(session, screens, QCoreApplication::applicationDirPath());
    screens.setParent(&fgiris);
    messages.setFallbackParent(&fgiris);
    screens.createInOrder(core::startupScreens());

    // Without a window manager (a bare X server) nobody honours "maximised":
    // start at the size of the screen so the window fills it either way.
    fgiris.setGeometry(fgiris.screen()->availableGeometry());
    fgiris.showMaximized();
    return app.exec();
}
