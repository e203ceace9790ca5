/*
 * Lets the user group the service/patient report by dragging grid header sections into a box, and
 * shows the grouped rows in a tree. The box filters mouse events on the header's viewport: a left
 * press remembers the section, a move past the drag distance starts a drag whose data holds the
 * column number, and a drop on the box adds that column when groupColumnOf accepts it. Each change
 * to the chosen columns rebuilds the buttons and emits changed, so the owner can regroup. The tree
 * is filled from rows and groups built elsewhere, with each group's totals on its own line.
 */
#include "src/lists/screens/servicegroupbox.h"
#include "src/lists/screens/servicereportfields.h"
#include "src/platform/ui/numberformat.h"
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

namespace lists {

GroupDropBox::GroupDropBox(QHeaderView* header, QWidget* parent)
    : QFrame(parent), m_header(header), m_row(new QHBoxLayout(this)),
      m_hint(new QLabel(QStringLiteral("Gruplamak için bir sütun başlığını buraya sürükleyiniz"), this))
{
    setObjectName(QStringLiteral("grupkutusu"));
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    // The hint is greyed out and stays visible only while no column is chosen.
    m_hint->setEnabled(false);
    m_row->setContentsMargins(6, 3, 6, 3);
    m_row->addWidget(m_hint);
    // The stretch keeps the buttons packed to the left.
    m_row->addStretch();
    m_headerViewport = header->viewport();
    // Header sections get their mouse events through the viewport, so the viewport is what gets
    // filtered.
    m_headerViewport->installEventFilter(this);
}

QString GroupDropBox::mimeType() { return QStringLiteral("application/x-orvelta-grid-column"); }

int GroupDropBox::droppedColumn(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(mimeType()))
        return -1;
    bool ok = false;
    // Only the first 8 bytes are read. Text that is not a number, or a column that cannot group,
    // gives -1.
    const int c = mime->data(mimeType()).left(8).toInt(&ok);
    GroupColumn g;
    return ok && groupColumnOf(c, &g) ? c : -1;
}

void GroupDropBox::addColumn(int gridColumn)
{
    GroupColumn c;
    // A column that cannot group, or a duplicate, changes nothing and emits nothing.
    if (!groupColumnOf(gridColumn, &c) || m_columns.contains(c))
        return;
    m_columns << c;
    showColumns();
    emit changed();
}

void GroupDropBox::removeColumn(GroupColumn c)
{
    // Removing a column that is not there emits nothing.
    if (!m_columns.removeOne(c))
        return;
    showColumns();
    emit changed();
}

void GroupDropBox::clear()
{
    // Clearing an empty box emits nothing, so listeners do not regroup for no reason.
    if (m_columns.isEmpty())
        return;
    m_columns.clear();
    showColumns();
    emit changed();
}

void GroupDropBox::showColumns()
{
    for (QToolButton* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        m_row->removeWidget(b);
        b->hide();
        b->deleteLater(); // may be the button whose click is being handled
    }
    int at = 0;
    for (GroupColumn c : m_columns) {
        auto* b = new QToolButton(this);
        b->setText(groupColumnTitle(c) + QStringLiteral("  ✕"));
        b->setToolTip(QStringLiteral("Bu sütuna göre gruplamayı kaldır"));
        connect(b, &QToolButton::clicked, this, [this, c] { removeColumn(c); });
        // The buttons are inserted at 0, 1, 2 and so on, which keeps the order of m_columns ahead
        // of the hint and the stretch.
        m_row->insertWidget(at++, b);
    }
    m_hint->setVisible(m_columns.isEmpty());
}

void GroupDropBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (droppedColumn(e->mimeData()) >= 0)
        e->acceptProposedAction();
}

void GroupDropBox::dragMoveEvent(QDragMoveEvent* e)
{
    if (droppedColumn(e->mimeData()) >= 0)
        e->acceptProposedAction();
}

void GroupDropBox::dropEvent(QDropEvent* e)
{
    const int c = droppedColumn(e->mimeData());
    if (c < 0)
        return;
    e->acceptProposedAction();
    addColumn(c);
}

bool GroupDropBox::eventFilter(QObject* watched, QEvent* e)
{
    // Compared by address only: the header may be in its destructor, when its
    // own functions must not be called.
    if (watched != m_headerViewport)
        return false;
    const QEvent::Type type = e->type();
    // Only press, release and move are handled; all other events pass through untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A press with any button but the left one stores -1, so it can never start a drag.
        m_pressSection = m->button() == Qt::LeftButton ? m_header->logicalIndexAt(m->position().toPoint()) : -1;
        m_pressAt = m->position().toPoint();
        // Returning false lets the header still handle the press itself, for example to sort or
        // resize.
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        m_pressSection = -1;
        return false;
    }
    if (e->type() != QEvent::MouseMove || m_pressSection < 0)
        return false;
    auto* m = static_cast<QMouseEvent*>(e);
    GroupColumn g;
    // A drag starts only with the left button held on a section that can group, once the move
    // reaches startDragDistance. For example, with a distance of 10, a move of (4, 3) measures 7
    // and starts nothing.
    if (!(m->buttons() & Qt::LeftButton) || !groupColumnOf(m_pressSection, &g)
        || (m->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return false;
    auto* mime = new QMimeData;
    mime->setData(mimeType(), QByteArray::number(m_pressSection));
    mime->setText(groupColumnTitle(g));
    // Reset before exec, because exec runs its own loop and the release may never reach this
    // filter.
    m_pressSection = -1;
    auto* drag = new QDrag(m_header);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
    // Returning true keeps the header from also acting on this move.
    return true;
}

// ----------------------------------------------------------------- the tree

namespace {

void putTotals(QTreeWidgetItem* item, const ServiceTotals& t, int firstNumber)
{
    const auto count = ui::NumberFormat::parse(servicefields::kCount);
    const auto amount = ui::NumberFormat::parse(servicefields::kAmount);
    // The order kurumAdet, kurumFiyat, vezneAdet, vezneFiyat fills the columns firstNumber to
    // firstNumber + 3, for example 4 to 7.
    const QString texts[] = {
        ui::formatDecimal(db::Decimal::fromInt(t.kurumAdet), count), ui::formatDecimal(t.kurumFiyat, amount),
        ui::formatDecimal(db::Decimal::fromInt(t.vezneAdet), count), ui::formatDecimal(t.vezneFiyat, amount)};
    for (int i = 0; i < 4; ++i) {
        item->setText(firstNumber + i, texts[i]);
        item->setTextAlignment(firstNumber + i, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The first four columns hold the row number, the patient name, the service code and the service
// name.
constexpr int kFirstNumber = 4;

} // namespace

GroupedServiceTree::GroupedServiceTree(const QStringList& titles, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("grupluRapor"));
    setHeaderLabels(titles);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    // Column 3, the service name, takes the spare width.
    header()->setSectionResizeMode(3, QHeaderView::Stretch);
}

void GroupedServiceTree::fill(const std::vector<ServiceRow>& rows, const std::vector<ServiceGroup>& groups)
{
    // Clears the previous grouping before the new one is built.
    clear();
    for (const ServiceGroup& g : groups)
        addGroup(nullptr, rows, g);
    expandAll();
}

void GroupedServiceTree::addGroup(QTreeWidgetItem* parent, const std::vector<ServiceRow>& rows, const ServiceGroup& g)
{
    // Top-level groups hang from the tree itself; nested groups hang under their parent's item.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, g.caption());
    putTotals(item, g.totals, kFirstNumber);
    QFont bold = item->font(0);
    bold.setBold(true);
    // Every column of a group line is bold, so its totals stand apart from the leaf rows.
    for (int c = 0; c < columnCount(); ++c)
        item->setFont(c, bold);
    // Subgroups are added before the group's own rows, so they are listed first.
    for (const ServiceGroup& sub : g.groups)
        addGroup(item, rows, sub);
    for (int r : g.rows) {
        // g.rows are indexes into rows and must be in range.
        const ServiceRow& row = rows[size_t(r)];
        auto* leaf = new QTreeWidgetItem(item);
        leaf->setText(0, QString::number(row.sira));
        leaf->setText(1, row.adsoy);
        leaf->setText(2, row.kod);
        leaf->setText(3, row.ad);
        putTotals(leaf, row.totals(), kFirstNumber);
    }
}

} // namespace lists
