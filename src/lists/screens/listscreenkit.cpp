/*
 * Helpers the list screens share: a progress dialog that drives long reads and service calls and
 * can cancel them, the save dialog of the spreadsheet exports, the print-and-preview path of a
 * list, and small helpers that move filter texts between the form and the filter or empty a
 * chooser. printList ties these together: one ProgressWindow serves both reading the rows and
 * laying out the pages, and that window is gone before the preview opens.
 */
#include "src/lists/screens/listscreenkit.h"
#include "src/core/session.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/messageservice.h"
#include <QKeyEvent>
#include <QLineEdit>
#include "src/platform/ui/form.h"
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>

namespace lists {

ProgressWindow::ProgressWindow(const QString& text, QWidget* parent)
    : QProgressDialog(text, QStringLiteral("İptal"), 0, 0, parent)
{
    setWindowTitle(QStringLiteral("Lütfen bekleyiniz"));
    setWindowModality(Qt::WindowModal);
    // The window appears only when the work lasts longer than 300 ms.
    setMinimumDuration(300);
    // Reaching the maximum neither hides nor resets the window, so one window can serve several
    // steps with different totals, as it does in printList.
    setAutoClose(false);
    setAutoReset(false);
    connect(this, &QProgressDialog::canceled, this, [this] {
        if (m_cancelCall)
            m_cancelCall();
    });
}

Progress ProgressWindow::progress()
{
    // The callback captures this, so it must not outlive the window. It raises the maximum only
    // when the total changes, lets events run so Cancel can be clicked, and answers false once
    // canceled; for example, step(3, 10) sets the maximum to 10 and the value to 3.
    return [this](int done, int total) {
        if (maximum() != total)
            setMaximum(total);
        setValue(done);
        QApplication::processEvents();
        return !wasCanceled();
    };
}

// If Cancel was pressed before the call began, the call is canceled at once instead of waiting.
void ProgressWindow::callStarted(int, const QString&, const std::function<void()>& cancel)
{
    m_cancelCall = cancel;
    if (wasCanceled())
        cancel();
}

// Clearing the hook stops a later Cancel from reaching a call that has already finished.
void ProgressWindow::callEnded() { m_cancelCall = nullptr; }

ExportTarget chooseExportFile(QWidget* parent, const QString& listName)
{
    const QString xls = QStringLiteral("Excel XML çalışma kitabı (*.xls)");
    const QString xlsx = QStringLiteral("Excel çalışma kitabı (*.xlsx)");
    // The proposed file sits in the home folder and is named after listName followed by today's
    // date as day.month.year.
    const QString proposed = QDir::home().filePath(
        QStringLiteral("%1 %2.xls").arg(listName, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    QString filter = xls;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Excel'e Aktar"), proposed,
                                                xls + QStringLiteral(";;") + xlsx, &filter);
    if (path.isEmpty())
        return {};
    ExportTarget t;
    // The xlsx filter or a typed .xlsx ending picks Xlsx. For example, "a.xlsx" typed under the
    // xls filter gives Xlsx, while "a" under the xls filter becomes "a.xls".
    t.kind = filter == xlsx || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                 ? report::SpreadsheetKind::Xlsx
                 : report::SpreadsheetKind::XmlWorkbook;
    const QString ext = t.kind == report::SpreadsheetKind::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
    if (!path.endsWith(ext, Qt::CaseInsensitive))
        path += ext;
    t.path = path;
    return t;
}

namespace {

// Prepares the report with the progress window showing the pages laid out.
bool prepareWith(report::PreparedReport& prepared, ProgressWindow& wait)
{
    wait.setLabelText(QStringLiteral("Rapor hazırlanıyor..."));
    const Progress step = wait.progress();
    return prepared.prepare(nullptr, [&wait, &step](int pages) {
        wait.setLabelText(QStringLiteral("Rapor hazırlanıyor... %1 sayfa").arg(pages));
        // The total of 0 keeps the bar busy while the label counts pages; a false answer after
        // Cancel stops prepare.
        return step(pages, 0);
    });
}

void preview(QWidget* parent, ui::MessageService& messages, const report::PreparedReport& prepared)
{
    report::ReportPreview preview(prepared, messages, parent);
    const QString name = prepared.layout().name;
    preview.setWindowTitle(name.isEmpty() ? QStringLiteral("Önizleme") : name);
    preview.exec();
}

} // namespace

bool printList(QWidget* parent, core::Session& session, const QString& source, const RowReader& rows,
               const report::Layout& layout)
{
    std::unique_ptr<report::MemoryTable> table;
    // Declared before prepared, so prepared is destroyed first and never outlives the sources it
    // reads.
    report::DatasetTable firma(session.fveriler.tfirma);
    report::DataSources sources;
    std::unique_ptr<report::PreparedReport> prepared;
    {
        ProgressWindow wait(QStringLiteral("Liste okunuyor..."), parent);
        table = rows(wait.progress());
        // A null table means the read was stopped; nothing is prepared and no preview opens.
        if (!table)
            return false;
        sources.add(source, table.get());
        sources.add(QStringLiteral("firma"), &firma);
        prepared = std::make_unique<report::PreparedReport>(layout, sources);
        if (!prepareWith(*prepared, wait))
            return false;
    }
    preview(parent, session.messages, *prepared);
    return true;
}

void showExportProblem(ui::MessageService& messages, const QString& error, const QString& detail)
{
    if (detail.isEmpty())
        messages.warning(QStringLiteral("Uyarı"), error);
    else
        messages.failure(error, detail);
}

void readTexts(const ui::Form& form, TextFields fields)
{
    for (const auto& [name, text] : fields)
        *text = form.editorAs<QLineEdit>(name)->text();
}

void showTexts(const ui::Form& form, TextFields fields)
{
    for (const auto& [name, text] : fields)
        form.editorAs<QLineEdit>(name)->setText(*text);
}

bool clearChooserKey(QWidget* target, QKeyEvent* e)
{
    auto* combo = dynamic_cast<ui::DbLookupCombo*>(target);
    // Only lookup combos are handled; every other widget keeps its own key handling.
    if (!combo || (e->key() != Qt::Key_Delete && e->key() != Qt::Key_Backspace))
        return false;
    // An empty QVariant leaves the lookup with no value.
    combo->setFieldValue(QVariant());
    return true;
}

} // namespace lists
