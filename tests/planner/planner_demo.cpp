// Shows the planner grid with a clinic day; with --shot FILE it saves a picture
// of the window and ends.
#include "tests/planner/demoblocks.h"
#include "src/platform/planner/plannerwidget.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    planner::PlannerWidget w;
    w.setWindowTitle(QStringLiteral("Planlayıcı"));
    w.setColumnHeaders(demoDoctors());
    w.setColumnWidth(150);
    w.setBlocks(demoBlocks());
    w.setCellSelection(5, {40, 42});
    w.resize(1000, 700);
    w.show();
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--shot")));
    if (at > 0 && at + 1 < args.size()) {
        QTimer::singleShot(300, [&] {
            w.grab().save(args[at + 1]);
            app.quit();
        });
    }
    return app.exec();
}
