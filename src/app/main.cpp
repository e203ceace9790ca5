// Orvelta: start-up. Creates the main window and the screens in their order,
// then runs until the main window closes.
#include "src/admission/screens/admissionscreens.h"
#include "src/appointments/screens/appointmentscreens.h"
#include "src/core/mainmenu.h"
#include "src/core/screens/corescreens.h"
#include "src/core/screens/fgiris.h"
#include "src/core/session.h"
#include "src/platform/db/database.h"
#include "src/onlineprotocol/screens/onlineprotocolscreens.h"
#include "src/platform/ui/qtmessageservice.h"
#include "src/platform/ui/screenregistry.h"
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
    admission::registerAdmissionScreens(screens, session);
    onlineprotocol::registerOnlineProtocolScreens(screens, session);
    appointments::registerAppointmentScreens(screens, session);

    core::Fgiris fgiris(session, screens, QCoreApplication::applicationDirPath());
    screens.setParent(&fgiris);
    messages.setFallbackParent(&fgiris);
    screens.createInOrder(core::startupScreens());
    // A desktop logout or shutdown ends the program as closing the window does.
    fgiris.endOnTerminationSignals();

    // The main window fills the screen and cannot be resized. Without a window
    // manager nobody honours "maximised", so the size is set as well.
    const QRect screenArea = fgiris.screen()->availableGeometry();
    fgiris.setGeometry(screenArea);
    fgiris.setFixedSize(screenArea.size());
    fgiris.showMaximized();
    return app.exec();
}
