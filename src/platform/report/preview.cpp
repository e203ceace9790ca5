/*
 * Builds the preview dialog: a toolbar, a page list on the left and a scroll area whose label
 * shows the current page. Every page change, whether from buttons, list, shortcuts or callers,
 * goes through setPage, which rejects bad or unchanged indexes and then calls showPage. showPage
 * updates the label, buttons and list selection, and draws only the current page through pageImage
 * at screen resolution times the zoom, with marks. The zoom box and setZoom keep each other in
 * step. The print, PDF and spreadsheet buttons first ask for a printer or file, then call print,
 * savePdf or exportTo, which pass failures to the message service.
 */
#include "src/platform/report/preview.h"

#include "src/platform/report/paginator.h"
#include "src/platform/report/renderer.h"
#include "src/platform/ui/messageservice.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace report {

namespace {
// The screen reference resolution: at zoom 1.0 an A4 page of 210 by 297 mm is drawn as 794 by 1123
// pixels.
constexpr double kScreenDpi = 96.0;
}

ReportPreview::ReportPreview(const PreparedReport& report, ui::MessageService& messages, QWidget* parent)
    : QDialog(parent), m_report(report), m_messages(messages)
{
    setWindowTitle(QStringLiteral("Önizleme - %1").arg(report.layout().name));
    setObjectName(QStringLiteral("raporonizleme"));
    resize(1000, 720);

    auto* bar = new QHBoxLayout;
    m_prev = new QPushButton(QStringLiteral("◀ Önceki"), this);
    m_next = new QPushButton(QStringLiteral("Sonraki ▶"), this);
    m_prev->setObjectName(QStringLiteral("onceki"));
    m_next->setObjectName(QStringLiteral("sonraki"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("sayfa"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("yakinlik"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    // Index 2 is 100 %, matching the initial m_zoom of 1.0; it is set before the handlers are
    // connected, so setZoom does not run here.
    m_zoomBox->setCurrentIndex(2);
    auto* print = new QPushButton(QStringLiteral("Yazdır..."), this);
    auto* pdf = new QPushButton(QStringLiteral("PDF Kaydet..."), this);
    m_export = new QPushButton(QStringLiteral("Excel..."), this);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    print->setObjectName(QStringLiteral("yazdir"));
    pdf->setObjectName(QStringLiteral("pdfkaydet"));
    m_export->setObjectName(QStringLiteral("excel"));
    // Hidden until setExportSource supplies rows and columns.
    m_export->setVisible(false);
    for (QPushButton* b : {m_prev, m_next, print, pdf, m_export, close})
        b->setAutoDefault(false);
    bar->addWidget(m_prev);
    bar->addWidget(m_next);
    bar->addWidget(m_pageLabel);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Yakınlık"), this));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(m_export);
    bar->addWidget(close);

    m_pages = new QListWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    m_pages->setFixedWidth(90);
    m_pages->setUniformItemSizes(true);
    // One row per page, so a row index is the page index; both showPage and the currentRowChanged
    // handler rely on this.
    for (int i = 0; i < report.pageCount(); ++i)
        m_pages->addItem(QStringLiteral("Sayfa %1").arg(i + 1));

    m_canvas = new QLabel;
    m_canvas->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_canvas);
    // The label is resized to fill the viewport, and its centre alignment keeps smaller pages in
    // the middle.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* body = new QHBoxLayout;
    body->addWidget(m_pages);
    body->addWidget(m_scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    connect(m_prev, &QPushButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(m_page + 1); });
    // A cleared selection reports row -1, which setPage ignores.
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) { setPage(row); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    // Page Up and Page Down turn the pages wherever the focus is.
    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageDown, &QShortcut::activated, this, [this] { setPage(m_page + 1); });
    connect(pageUp, &QShortcut::activated, this, [this] { setPage(m_page - 1); });
    connect(print, &QPushButton::clicked, this, &ReportPreview::choosePrinter);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::choosePdf);
    connect(m_export, &QPushButton::clicked, this, &ReportPreview::chooseSpreadsheet);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Draws the first page, or only shows the empty-report text and disabled buttons when there
    // are no pages.
    showPage();
}

void ReportPreview::setExportSource(const DataSource& source, const QVector<ExportColumn>& columns)
{
    m_exportSource = source;
    m_exportColumns = columns;
    // The button appears only after this call; exportTo uses the source and columns stored here.
    m_export->setVisible(true);
}

void ReportPreview::setPage(int index)
{
    // An unchanged index returns early, so syncing the list selection in showPage does not draw
    // the page twice; with zero pages every index is rejected.
    if (index < 0 || index >= m_report.pageCount() || index == m_page)
        return;
    m_page = index;
    showPage();
}

void ReportPreview::setZoom(double zoom)
{
    // Values between list entries, such as 0.3, still apply; findData then finds nothing and the
    // box keeps its previous entry.
    zoom = std::clamp(zoom, 0.25, 4.0);
    // Besides skipping useless redraws, this ends the round trip in which setCurrentIndex below
    // emits currentIndexChanged and calls setZoom again with the same value.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    const int i = m_zoomBox->findData(zoom);
    if (i >= 0 && i != m_zoomBox->currentIndex())
        m_zoomBox->setCurrentIndex(i);
    showPage();
}

void ReportPreview::showPage()
{
    const int count = m_report.pageCount();
    m_pageLabel->setText(count ? QStringLiteral("Sayfa %1 / %2").arg(m_page + 1).arg(count)
                               : QStringLiteral("Boş rapor"));
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    // The signal blocker keeps currentRowChanged from calling setPage again; the count check
    // covers an empty list.
    if (m_pages->currentRow() != m_page && m_page < m_pages->count()) {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentRow(m_page);
    }
    // With no pages, report.page is never asked for and the canvas is left as it is.
    if (!count)
        return;
    // The page is laid out again by report.page on every call; the pixmap is kept so pagePixmap
    // can return it.
    m_pixmap = QPixmap::fromImage(pageImage(m_report.page(m_page), kScreenDpi * m_zoom, true));
    m_canvas->setPixmap(m_pixmap);
}

bool ReportPreview::savePdf(const QString& path)
{
    QString error;
    if (!writePdf(m_report, path, &error)) {
        // The error text from writePdf is passed as the detail under a fixed heading.
        m_messages.failure(QStringLiteral("PDF dosyası kaydedilemedi."), error);
        return false;
    }
    return true;
}

bool ReportPreview::print(QPrinter& printer)
{
    // Full-page mode puts the origin at the paper corner, which matches the zero-margin layouts
    // that renderPages sets.
    printer.setFullPage(true);
    int first = 0, last = -1;
    // A chosen range of 2 to 4 gives first 1 and last 3; otherwise first 0 and last -1 print the
    // whole report, because renderPages reads a negative last as the final page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    }
    QString error;
    if (!renderPages(printer, m_report, &error, first, last)) {
        m_messages.failure(QStringLiteral("Rapor yazdırılamadı."), error);
        return false;
    }
    return true;
}

bool ReportPreview::exportTo(const QString& path, SpreadsheetKind kind)
{
    QString error, detail;
    // exportSpreadsheet supplies both the heading and the detail shown on failure.
    if (!exportSpreadsheet(kind, m_exportSource, m_exportColumns, path, &error, &detail)) {
        m_messages.failure(error, detail);
        return false;
    }
    return true;
}

void ReportPreview::choosePdf()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"), QString(),
                                                QStringLiteral("PDF belgesi (*.pdf)"));
    if (path.isEmpty())
        return;
    // The extension is added when it is missing ("rapor" becomes "rapor.pdf"), and any letter case
    // is accepted ("A.PDF" stays as it is).
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdf(path);
}

void ReportPreview::choosePrinter()
{
    // renderPages scales by the printer's logical resolution, so high resolution gives finer
    // output.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The maximum is at least 1 even for an empty report; printing then fails in renderPages with
    // its no-pages message.
    dialog.setMinMax(1, std::max(1, m_report.pageCount()));
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

void ReportPreview::chooseSpreadsheet()
{
    const QString xml = QStringLiteral("Excel XML çalışma kitabı (*.xls)");
    const QString xlsx = QStringLiteral("Excel çalışma kitabı (*.xlsx)");
    // The dialog writes the filter the user chose back into this variable.
    QString filter = xml;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Excel'e Aktar"), QString(),
                                                xml + QStringLiteral(";;") + xlsx, &filter);
    if (path.isEmpty())
        return;
    // A typed .xlsx name wins over the XML filter; with the xlsx filter, "a.xls" becomes Xlsx and
    // is then saved as "a.xls.xlsx".
    const SpreadsheetKind kind = filter == xlsx || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                                     ? SpreadsheetKind::Xlsx
                                     : SpreadsheetKind::XmlWorkbook;
    const QString ext = kind == SpreadsheetKind::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
    if (!path.endsWith(ext, Qt::CaseInsensitive))
        path += ext;
    exportTo(path, kind);
}

bool reportProblems(const PreparedReport& report, ui::MessageService& messages)
{
    const QStringList problems = report.problems();
    if (problems.isEmpty())
        return true;
    // Each problem goes on its own line under one fixed lead sentence; the false result lets the
    // caller see that the warning was shown.
    messages.warning(QStringLiteral("Uyarı"),
                     QStringLiteral("Rapor şablonunda tanınmayan adlar var; ilgili alanlar \"HATA\" olarak basılır.\n")
                         + problems.join(QLatin1Char('\n')));
    return false;
}

} // namespace report
