#pragma once
// Small pieces the screens are put together from: parts stacked or side by
// side, a panel centred over an area, a widget filled by one child, the
// widths of a table's columns, a tool button beside a field.
#include <QString>
#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QStatusBar;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;
class QLayout;
class QTableView;
class QToolButton;
class QWidget;

namespace ui {

// One part of a frame, stacked or side by side: a widget or a layout with its
// stretch factor, or empty space that takes what is left.
struct Part {
    Part(QWidget* w, int stretch = 0) : widget(w), stretch(stretch) {}
    Part(QLayout* l, int stretch = 0) : layout(l), stretch(stretch) {}
    static Part space() { return Part(static_cast<QWidget*>(nullptr)); }
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
};

void addParts(QBoxLayout* box, std::initializer_list<Part> parts);
// `parts` side by side, left to right.
QHBoxLayout* lineOf(std::initializer_list<Part> parts);
// `child` fills `widget` edge to edge.
void fillWith(QWidget* widget, QWidget* child);
// `panel` stands in the middle of `area` whatever its size.
void centre(QWidget* area, QWidget* panel);
// Sets the widths of a table's first columns, in pixels, in column order.
void setColumnWidths(QTableView* view, std::initializer_list<int> widths);
// Plain text of several lines, unbound, named `name`; Tab leaves it.
QPlainTextEdit* memo(QWidget* parent, const QString& name);
// A line of text shown as ##### (a password typed again), named `name`.
QLineEdit* passwordLine(QWidget* parent, const QString& name, int maxLength);
// Buttons in one line of a search grid beside its fields, from `column` on: as
// wide as their captions, used by the mouse or their keys but never reached by Tab.
void besideFields(QGridLayout* grid, int line, int column, std::initializer_list<QPushButton*> buttons);
// A status bar of two panels: `panel` in bold, `width` pixels wide, then an
// empty one taking the rest; no size grip.
void boldStatusPanel(QStatusBar* bar, QLabel* panel, int width);
// A small button beside a field that the focus passes by (the mouse or a key uses it).
QToolButton* toolButton(QWidget* parent, const QString& text, const QString& tip = {});

} // namespace ui
