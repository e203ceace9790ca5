/*
 * Tree of ICD codes grouped by the query's group-name column, with the "Pasif" tick box as the
 * only thing the user can change. formShow loads the logic and then fills the tree; each tick is
 * sent to FicdkodlisteLogic::setPassive, and a refused tick is put back. done clears the tree
 * before the logic closes its data. The m_filling flag keeps ticks the code sets itself from being
 * treated as user changes.
 */
#include "src/clinical/pickers/screens/ficdkodliste.h"
#include "fields.h"
#include "src/clinical/pickers/pickersql.h"
#include "src/platform/ui/screennames.h"
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace clinical {

namespace {
// Only code items carry this role; group items have none, which is how ticked tells them apart.
constexpr int kRowRole = Qt::UserRole + 1; // the dataset row of a code's item
}

Ficdkodliste::Ficdkodliste(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::ficdkodliste, QStringLiteral("Icd Kod Listesi"), {820, 600}}, parent),
      m_logic(own<FicdkodlisteLogic>(session))
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("gticd"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("ICD Kod"), QStringLiteral("Açıklama"), QStringLiteral("Pasif")});
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The description column takes the spare width instead of the last column, so "Pasif" keeps
    // its 60 pixels.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tree->setColumnWidth(0, 160);
    m_tree->setColumnWidth(kPasifColumn, 60);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    // itemChanged also fires when fill or ticked set a check state themselves, so ticked checks
    // m_filling first.
    connect(m_tree, &QTreeWidget::itemChanged, this, &Ficdkodliste::ticked);
}

void Ficdkodliste::formShow()
{
    m_logic.formShow();
    fill();
    m_tree->setFocus(Qt::OtherFocusReason);
}

void Ficdkodliste::done(int r)
{
    m_tree->clear();
    m_logic.formClose();
    ui::Screen::done(r);
}

void Ficdkodliste::fill()
{
    namespace K = fields::ICDKOD;
    // Raised while the items' check states are set, so those changes never reach setPassive.
    m_filling = true;
    // Painting is switched off during the rebuild and switched back on at the end, even when the
    // dataset is closed.
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    db::Dataset& ds = m_logic.ticd;
    if (ds.isOpen()) {
        const int grup = ds.fieldIndex(QString::fromLatin1(sql::kGroupName));
        const int kod = ds.fieldIndex(K::ICDKODNO);
        const int aciklama = ds.fieldIndex(K::ICDKODACIKLAMA);
        const int pasif = ds.fieldIndex(K::PASIF);
        QList<QTreeWidgetItem*> groups;
        QTreeWidgetItem* group = nullptr;
        QString groupName;
        for (int row = 0; row < ds.rowCount(); ++row) {
            const QString name = ds.valueAt(row, grup).toString();
            // A new group starts at each change of name from one row to the next, so the dataset's
            // order decides the grouping. For rows A, A, B, A this gives three groups: A with two
            // codes, B, and then A again with one code.
            if (!group || name != groupName) {
                groupName = name;
                // A code of no known group stands under an empty group name.
                group = new QTreeWidgetItem({name});
                // Group rows are enabled only: they can't be selected or ticked.
                group->setFlags(Qt::ItemIsEnabled);
                groups.append(group);
            }
            auto* item =
                new QTreeWidgetItem(group, {ds.valueAt(row, kod).toString(), ds.valueAt(row, aciklama).toString()});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(kPasifColumn,
                                FicdkodlisteLogic::isPassive(ds.valueAt(row, pasif)) ? Qt::Checked : Qt::Unchecked);
            // The dataset row is stored so that a tick maps back to its record even though the
            // tree has group rows between the codes.
            item->setData(0, kRowRole, row);
        }
        // Groups are added in one call after the loop, which is cheaper than adding them to the
        // tree one at a time.
        m_tree->addTopLevelItems(groups);
        m_tree->expandAll();
        // Spanning is set only now, since Qt applies setFirstColumnSpanned only to items that are
        // already in the tree.
        for (QTreeWidgetItem* g : std::as_const(groups))
            g->setFirstColumnSpanned(true);
    }
    m_tree->setUpdatesEnabled(true);
    m_filling = false;
}

void Ficdkodliste::ticked(QTreeWidgetItem* item, int column)
{
    // Ticks made during fill, changes in other columns and group items, which have no row, are
    // ignored.
    if (m_filling || column != kPasifColumn || !item->data(0, kRowRole).isValid())
        return;
    const bool passive = item->checkState(kPasifColumn) == Qt::Checked;
    // If the logic does not save the change, the box is set back to its old state, with m_filling
    // raised so the reversal does not call ticked again.
    if (!m_logic.setPassive(item->data(0, kRowRole).toInt(), passive)) {
        m_filling = true;
        item->setCheckState(kPasifColumn, passive ? Qt::Unchecked : Qt::Checked);
        m_filling = false;
    }
}

} // namespace clinical
