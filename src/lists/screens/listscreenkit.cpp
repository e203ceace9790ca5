#include "src/lists/screens/listscreenkit.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/preview.h"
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
    setMinimumDuration(300);
    setAutoClose(false);
    setAutoReset(false);
    connect(this, &QProgressDialog::canceled, this, [this] {
        if (m_cancelCall)
            m_cancelCall();
    });
}

Progress ProgressWindow::progress()
{
    return [this](int done, int total) {
        if (maximum() != total)
            setMaximum(total);
        setValue(done);
        QApplication::processEvents();
        return !wasCanceled();
    };
}

void ProgressWindow::callStarted(int, const QString&, const std::function<void()>& cancel)
{
    m_cancelCall = cancel;
    if (wasCanceled())
        cancel();
}

void ProgressWindow::callEnded() { m_cancelCall = nullptr; }

ExportTarget chooseExportFile(QWidget* parent, const QString& listName)
{
    const QString xls = QStringLiteral("Excel XML çalışma kitabı (*.xls)");
    const QString xlsx = QStringLiteral("Excel çalışma kitabı (*.xlsx)");
    const QString proposed = QDir::home().filePath(
        QStringLiteral("%1 %2.xls").arg(listName, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    QString filter = xls;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Excel'e Aktar"), proposed,
                                                xls + QStringLiteral(";;") + xlsx, &filter);
    if (path.isEmpty())
        return {};
    ExportTarget t;
    t.kind = filter == xlsx || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                 ? report::SpreadsheetKind::Xlsx
                 : report::SpreadsheetKind::XmlWorkbook;
    const QString ext = t.kind == report::SpreadsheetKind::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
    if (!path.endsWith(ext, Qt::CaseInsensitive))
        path += ext;
    t.path = path;
    return t;
}

void showListReport(QWidget* parent, ui::MessageService& messages, const report::Layout& layout,
                    const report::DataSources& sources)
{
    report::PreparedReport prepared(layout, sources);
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        prepared.prepare();
        QApplication::restoreOverrideCursor();
    }
    report::ReportPreview preview(prepared, messages, parent);
    preview.setWindowTitle(layout.name.isEmpty() ? QStringLiteral("Önizleme") : layout.name);
    preview.exec();
}

} // namespace lists
