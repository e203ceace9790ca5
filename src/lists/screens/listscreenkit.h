#pragma once
// What the list and report screens share: a progress window that can be
// cancelled (and, for service calls, ends the call waiting), the save dialog
// of the exports and the preview of a list report.
#include "src/lists/listquery.h"
#include "src/platform/report/spreadsheet.h"
#include "src/platform/soap/soaptransport.h"
#include <QProgressDialog>
#include <functional>

namespace report {
class DataSources;
struct Layout;
} // namespace report
namespace ui {
class MessageService;
}

namespace lists {

class ProgressWindow : public QProgressDialog, public soap::CallMonitor {
    Q_OBJECT
public:
    ProgressWindow(const QString& text, QWidget* parent);
    // The callback of the work: moves the bar and says whether to go on.
    Progress progress();
    void callStarted(int seconds, const QString& note, const std::function<void()>& cancel) override;
    void callEnded() override;

private:
    std::function<void()> m_cancelCall;
};

// Where an export goes: a file and its kind.
struct ExportTarget {
    QString path;
    report::SpreadsheetKind kind = report::SpreadsheetKind::XmlWorkbook;
};
// Asks for the file; the proposed name is the list's name and today's date.
// Empty when the user gave none. Tests replace it.
using ExportChooser = std::function<ExportTarget(QWidget* parent, const QString& listName)>;
ExportTarget chooseExportFile(QWidget* parent, const QString& listName);

// Prepares the report and shows it in the preview window (modal).
void showListReport(QWidget* parent, ui::MessageService& messages, const report::Layout& layout,
                    const report::DataSources& sources);

} // namespace lists
