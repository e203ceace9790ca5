#pragma once
// The row of command buttons at the foot of a screen: right-aligned, of equal
// minimum width, and none of them taking Enter for itself (Enter moves between fields).
#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>

namespace ui {

inline void prepareCommandButton(QPushButton* b)
{
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
}

inline QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        prepareCommandButton(b);
        row->addWidget(b);
    }
    return row;
}

} // namespace ui
