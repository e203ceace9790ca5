#pragma once
// What the list and report screens share: a progress window that can be
// cancelled (and, for service calls, ends the call waiting), the save dialog
// of the exports and the preview of a list report.
#include "src/lists/listquery.h"
#include "src/platform/report/spreadsheet.h"
#include "src/platform/soap/soaptransport.h"
#include "src/platform/ui/screen.h"
#include <QHideEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <memory>

class QKeyEvent;

namespace core {
class Session;
}
namespace report {
class DataSources;
class MemoryTable;
struct Layout;
} // namespace report
namespace ui {
class DatasetGrid;
class Form;
class MessageService;
} // namespace ui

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

// Prints a list: reads its rows (`rows` gets the progress callback and returns
// null when stopped), prepares the report over them as the source `source`
// with the facility row as "firma", and shows the preview. One progress window
// with a cancel button serves both steps; a cancel leaves nothing behind.
using RowReader = std::function<std::unique_ptr<report::MemoryTable>(const Progress&)>;
bool printList(QWidget* parent, core::Session& session, const QString& source, const RowReader& rows,
               const report::Layout& layout);

// An export that failed: a warning of our own, or the failure with the writer's detail under it.
void showExportProblem(ui::MessageService& messages, const QString& error, const QString& detail);

// The typed filter fields (line edits by name) and the filter's texts, read and shown.
using TextFields = std::initializer_list<std::pair<QString, QString*>>;
void readTexts(const ui::Form& form, TextFields fields);
void showTexts(const ui::Form& form, TextFields fields);

// Delete or Backspace on a chooser empties it; true when the key was used.
bool clearChooserKey(QWidget* target, QKeyEvent* e);

// What the list screens share: the session, the result grid, "Bul" and
// "Temizle", the filter fields read into the logic and shown back, and on
// hiding the fields read (they keep what the user left there) and the result
// closed. Delete or Backspace empties a chooser.
template <class Logic> class ListScreen : public ui::ScreenWith<Logic> {
public:
    ui::DatasetGrid* grid() const { return m_grid; }
    QPushButton* bulButton() const { return m_bul; }
    QPushButton* temizleButton() const { return m_temizle; }
    virtual void readFilter() = 0;
    virtual void showFilter() = 0;

protected:
    ListScreen(const ui::ScreenSetup& setup, core::Session& session, QWidget* parent)
        : ui::ScreenWith<Logic>(setup, parent, session), m_s(session),
          m_bul(new QPushButton(QStringLiteral("Bul"), this)),
          m_temizle(new QPushButton(QStringLiteral("Temizle"), this))
    {}
    void hideEvent(QHideEvent* e) override
    {
        readFilter();
        this->m_logic.formClose();
        ui::ScreenWith<Logic>::hideEvent(e);
    }
    bool formKeyDown(QWidget* target, QKeyEvent* e) override { return clearChooserKey(target, e); }

    core::Session& m_s;
    ui::DatasetGrid* m_grid = nullptr;
    QPushButton* m_bul;
    QPushButton* m_temizle;
};

} // namespace lists
