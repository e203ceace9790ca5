/*
 * Shows a dataset in a table view through a DatasetModel and keeps the view's current row equal to
 * the dataset's current row in both directions. m_syncing stops each direction from re-entering
 * the other. Column setup takes widths from the column definitions. An optional footer bar, drawn
 * by GridFooterBar, shows totals that the model computes under their columns. The bar stays hidden
 * until the first setFooter and is repainted whenever the header resizes, the view scrolls
 * sideways or the model reports footer changes.
 */
#include "src/platform/ui/datasetgrid.h"
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

// The footer line: texts drawn under their columns, following the header's
// sizes and horizontal scrolling.
class GridFooterBar : public QWidget {
public:
    GridFooterBar(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        // Height is one text line plus 8 pixels of padding, measured in the normal font before
        // switching to bold.
        setFixedHeight(fontMetrics().height() + 8);
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }
    QHash<int, QString> texts;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().windowText().color());
        const QHeaderView* h = m_view->horizontalHeader();
        // Cells start after the row header when it is shown, so footer texts line up with the data
        // columns; the constructor hides that header, which gives 0 here.
        const int x0 = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            if (h->isSectionHidden(it.key()))
                continue;
            // sectionViewportPosition already includes horizontal scrolling, which is why the bar
            // only needs a repaint on scroll. Adding the frame width aligns the text with the
            // viewport's left edge.
            const QRect r(x0 + m_view->frameWidth() + h->sectionViewportPosition(it.key()), 0, h->sectionSize(it.key()),
                          height());
            p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
        }
    }

private:
    QTableView* m_view;
};

DatasetGrid::DatasetGrid(db::Dataset& dataset, QWidget* parent) : QWidget(parent), m_ds(dataset)
{
    m_model = new DatasetModel(dataset, this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height is one line of the view's font plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setVisible(false);
    m_view->setAlternatingRowColors(false);
    m_footer = new GridFooterBar(m_view, this);
    m_footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DatasetGrid::viewRowChanged);
    connect(&m_ds, &db::Dataset::currentRowChanged, this, &DatasetGrid::datasetRowChanged);
    // A reset or an insertion can clear or shift the view's current index, so the selection is put
    // back on the dataset's current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { datasetRowChanged(m_ds.currentRow()); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { datasetRowChanged(m_ds.currentRow()); });
    connect(m_model, &DatasetModel::footersChanged, this, &DatasetGrid::updateFooter);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Only Button columns emit buttonClicked; clicks on other columns are left to the view.
        if (m_model->column(i.column()).kind == ColumnKind::Button)
            emit buttonClicked(i.row(), i.column());
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
}

void DatasetGrid::setListColumns(const QVector<GridColumn>& columns)
{
    setColumns(columns);
    // With no edit triggers no cell editor can open, so a list is read-only in place whatever its
    // columns' readOnly says.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setStretchLastSection(true);
}

void DatasetGrid::setListColumns(QVector<GridColumn> columns, const LookupLists& lists)
{
    for (GridColumn& c : columns) {
        // Only Lookup columns without a dataset of their own take the list that lists gives for
        // their keyField.
        if (c.kind == ColumnKind::Lookup && !c.lookup)
            c.lookup = lists.value(c.keyField);
    }
    setListColumns(columns);
}

void DatasetGrid::setColumns(const QVector<GridColumn>& columns)
{
    m_model->setColumns(columns);
    const QFontMetrics fm(m_view->font());
    for (int i = 0; i < columns.size(); ++i) {
        int width = columns[i].width;
        if (!columns[i].widest.isEmpty()) {
            // Text plus the cell's margins and the grid line.
            const int margin = 2 * m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 8;
            width = std::max({width, fm.horizontalAdvance(columns[i].widest) + margin,
                              fm.horizontalAdvance(columns[i].title) + margin});
        }
        // A width of 0 with no widest text leaves the view's default column width.
        if (width > 0)
            m_view->setColumnWidth(i, width);
        m_view->horizontalHeader()->setSectionResizeMode(i, columns[i].stretch ? QHeaderView::Stretch
                                                                               : QHeaderView::Interactive);
    }
    // setColumns resets the model, which clears the view's current index, so the dataset's row is
    // selected again.
    datasetRowChanged(m_ds.currentRow());
}

void DatasetGrid::setFooter(int column, const GridFooter& footer)
{
    m_model->setFooter(column, footer);
    m_footer->show();
    updateFooter();
}

QString DatasetGrid::footerText(int column) const { return m_footer->texts.value(column); }

void DatasetGrid::updateFooter()
{
    // With no footers the model is not asked, since computing a footer reads every row.
    if (!m_model->hasFooters())
        return;
    QHash<int, QString> texts;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString t = m_model->footerText(c);
        if (!t.isEmpty())
            texts.insert(c, t);
    }
    m_footer->texts = texts;
    m_footer->update();
}

void DatasetGrid::datasetRowChanged(int row)
{
    // Ignored while viewRowChanged is moving the dataset, so the two handlers do not call each
    // other back and forth.
    if (m_syncing)
        return;
    m_syncing = true;
    const QModelIndex current = m_view->currentIndex();
    // With no current dataset row, or one the model has not yet counted, the grid shows no
    // selection.
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->selectionModel()->clear();
    } else if (!current.isValid() || current.row() != row) {
        // The column the user was on is kept when the row changes, so keyboard navigation does not
        // jump back to the first column.
        const int col = current.isValid() ? current.column() : 0;
        m_view->setCurrentIndex(m_model->index(row, col));
        m_view->scrollTo(m_model->index(row, col));
    }
    m_syncing = false;
}

void DatasetGrid::viewRowChanged(const QModelIndex& current, const QModelIndex&)
{
    if (m_syncing || !current.isValid() || current.row() == m_ds.currentRow())
        return;
    m_syncing = true;
    // A row being typed is neither saved nor lost by clicking elsewhere in the
    // grid: the grid stays on it until it is saved or cancelled.
    if (!m_ds.isEditing())
        m_ds.moveTo(current.row());
    // The row the dataset actually ended on is read back rather than assumed, since moveTo may not
    // have moved it.
    const int row = m_ds.currentRow();
    // If the dataset stayed on another row (while editing, or when the move failed), the view is
    // put back on that row so both show the same one.
    if (row >= 0 && row != current.row())
        m_view->setCurrentIndex(m_model->index(row, current.column()));
    m_syncing = false;
}

} // namespace ui
