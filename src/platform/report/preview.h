#pragma once
// The preview window of a prepared report: page numbers down the side, the page
// drawn at the chosen zoom, previous and next, print, save as PDF, and (when the
// report's rows are given) export to a spreadsheet. Esc closes it. Only the page
// on screen is drawn.
#include "src/platform/report/spreadsheet.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace ui {
class MessageService;
}

namespace report {

class PreparedReport;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const PreparedReport& report, ui::MessageService& messages, QWidget* parent = nullptr);

    // Offers "Excel" for these rows and columns.
    void setExportSource(const DataSource& source, const QVector<ExportColumn>& columns);

    int currentPage() const { return m_page; }
    void setPage(int index);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    const QPixmap& pagePixmap() const { return m_pixmap; }

    // What the buttons do once the user has chosen a file or a printer.
    bool savePdf(const QString& path);
    bool print(QPrinter& printer);
    bool exportTo(const QString& path, SpreadsheetKind kind);

private:
    void showPage();
    void choosePdf();
    void choosePrinter();
    void chooseSpreadsheet();

    const PreparedReport& m_report;
    ui::MessageService& m_messages;
    DataSource m_exportSource;
    QVector<ExportColumn> m_exportColumns;
    int m_page = 0;
    double m_zoom = 1.0;
    QPixmap m_pixmap;
    QListWidget* m_pages = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_export = nullptr;
};

// Shows the report's problems (unknown names) as one Turkish warning; true when there were none.
bool reportProblems(const PreparedReport& report, ui::MessageService& messages);

} // namespace report
