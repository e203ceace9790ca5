// Orvelta: start-up. Creates the main window and the screens in their order,
// then runs until the main window closes.
#include "src/admission/screens/admissionscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/clinical/screens/clinicalscreens.h"
#include "src/clinical/pickers/screens/pickercalls.h"
#include "src/clinical/pickers/screens/pickerscreens.h"
#include "src/catalogues/screens/cataloguescreens.h"
#include "src/appointments/screens/appointmentscreens.h"
#include "src/core/mainmenu.h"
#include "src/core/screens/corescreens.h"
#include "src/core/screens/fgiris.h"
#include "src/core/session.h"
#include "src/lists/screens/listscreens.h"
#include "src/platform/db/database.h"
#include "src/platform/os/paths.h"
#include "src/onlineprotocol/screens/onlineprotocolscreens.h"
#include "src/platform/ui/qtmessageservice.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"
#include "fields.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>

int main(int argc, char* argv[])
{
    db::prepareClientEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvelta"));
    // Installed, the settings live in the user's folders; the first run copies the defaults there.
    os::prepareUserFolders();
    // Qt's own dialogs (the colour chooser of the service types) speak Turkish.
    QTranslator qtTurkish;
    if (qtTurkish.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTurkish);

    ui::QtMessageService messages;
    core::Session session(messages);
    // The composer and the pickers the examination screen calls; made before
    // the screens that call them and gone only after them.
    clinical::PickerCalls clinicalCalls(session);
    ui::ScreenRegistry screens;
    core::registerCoreScreens(screens, session);
    admission::registerAdmissionScreens(screens, session);
    onlineprotocol::registerOnlineProtocolScreens(screens, session);
    // The examination record works on the admission screen's current visit.
    clinical::registerClinicalScreens(screens, session, &clinicalCalls, [&screens] {
        auto* fhasta = screens.screenAs<admission::Fhasta>(screenname::fhasta);
        return fhasta ? fhasta->logic().visit(fields::HASTAKABUL::HASTASIRA).toLongLong() : 0;
    });
    clinical::registerPickerScreens(screens, session);
    lists::registerListScreens(screens, session);
    catalogues::registerCatalogueScreens(screens, session);
    appointments::registerAppointmentScreens(screens, session);

    core::Fgiris fgiris(session, screens, os::settingsFolder());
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
