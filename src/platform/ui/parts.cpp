/*
 * Small builders the screens use to put widgets together: box layouts filled from Part lists, a
 * centring grid, an edge-to-edge fill, and preset editors, buttons and status panels. Several also
 * set a focus rule, such as keeping buttons beside fields out of the Tab order.
 */
#include "src/platform/ui/parts.h"
#include "src/platform/ui/dbeditors.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

void addParts(QBoxLayout* box, std::initializer_list<Part> parts)
{
    for (const Part& p : parts) {
        // A Part with neither a widget nor a layout, as Part::space() makes, becomes a stretch,
        // and its own stretch factor is not used.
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
    // The line is returned without a parent and belongs to whatever layout it is added to.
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
    // The panel sits in the middle cell of a 3 by 3 grid. Only the outer rows and columns stretch,
    // so they share the spare room equally and the panel keeps its own size.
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
    // Columns past the end of the list keep their widths.
    for (int w : widths)
        view->setColumnWidth(column++, w);
}

QPlainTextEdit* memo(QWidget* parent, const QString& name)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    // Tab moves the focus on instead of typing a tab character.
    e->setTabChangesFocus(true);
    return e;
}

QLineEdit* passwordLine(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    setHashEcho(e);
    return e;
}

void besideFields(QGridLayout* grid, int line, int column, std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* b : buttons) {
        // Dropping the minimum width lets each button shrink to its caption; the buttons fill
        // consecutive columns from `column`.
        b->setMinimumWidth(0);
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, line, column++);
    }
}

void boldStatusPanel(QStatusBar* bar, QLabel* panel, int width)
{
    panel->setFixedWidth(width);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    bar->addWidget(panel);
    // The second, unnamed label has stretch 1, so it takes the rest of the bar.
    bar->addWidget(new QLabel(bar), 1);
    bar->setSizeGripEnabled(false);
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
