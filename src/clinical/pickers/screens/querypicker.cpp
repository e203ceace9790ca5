/*
 * Shared base of the query pickers. setUpPicker must run in the subclass constructor before the
 * screen is shown, since formShow and formKeyDown use the logic and the grid it sets. The search
 * label mirrors the logic's search line, and each key that type-ahead accepts reruns the search.
 */
#include "src/clinical/pickers/screens/querypicker.h"
#include "src/clinical/pickers/querypickerlogic.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/typeaheadkeys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace clinical {

void QueryPicker::setUpPicker(QueryPickerLogic& logic, const QString& gridName, const QString& hint)
{
    m_picker = &logic;
    // The grid shows the logic's own list dataset, so every applySearch shows up in it directly.
    m_grid = new ui::DatasetGrid(logic.list(), this);
    m_grid->setObjectName(gridName);

    m_arama = new QLabel(this);
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setMinimumHeight(20);
    m_arama->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_arama);
    if (!hint.isEmpty())
        layout->addWidget(new QLabel(hint, this));

    // Each time the search line changes, the label shows its full text again.
    connect(&logic, &QueryPickerLogic::searchLineChanged, this,
            [this] { m_arama->setText(m_picker->searchLine().text()); });
    // A double-click goes through the same chooseCurrent as Enter does.
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, [this] { chooseCurrent(); });
}

void QueryPicker::formShow()
{
    // The logic prepares its list first, then focus goes to the grid so that typing and Enter
    // reach it.
    m_picker->formShow();
    m_grid->view()->setFocus(Qt::OtherFocusReason);
}

bool QueryPicker::formKeyDown(QWidget* target, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on any other widget is not consumed, so the screen's default handling still gets
        // it.
        if (target != m_grid->view())
            return false;
        chooseCurrent();
        return true;
    }
    // Keys that type-ahead takes are added to the search line and the search runs at once. Other
    // keys return false and pass on.
    if (ui::feedTypeAhead(m_picker->searchLine(), e)) {
        m_picker->applySearch();
        return true;
    }
    return false;
}

} // namespace clinical
