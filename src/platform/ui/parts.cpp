#include "src/platform/ui/parts.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

void addParts(QBoxLayout* box, std::initializer_list<Part> parts)
{
    for (const Part& p : parts) {
        if (p.widget)
            box->addWidget(p.widget, p.stretch);
        else if (p.layout)
            box->addLayout(p.layout, p.stretch);
        else
            box->addStretch();
    }
}

QHBoxLayout* lineOf(std::initializer_list<Part> parts)
{
    auto* line = new QHBoxLayout;
    addParts(line, parts);
    return line;
}

void fillWith(QWidget* widget, QWidget* child)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void centre(QWidget* area, QWidget* panel)
{
    auto* grid = new QGridLayout(area);
    grid->addWidget(panel, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void setColumnWidths(QTableView* view, std::initializer_list<int> widths)
{
    int column = 0;
    for (int w : widths)
        view->setColumnWidth(column++, w);
}

QToolButton* toolButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace ui
