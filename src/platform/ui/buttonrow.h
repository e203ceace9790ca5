#pragma once
// The row of command buttons at the foot of a screen: right-aligned, of equal
// minimum width, and none of them taking Enter for itself (Enter moves between fields).
#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>

namespace ui {

inline constexpr int kCommandButtonWidth = 90;

inline void prepareCommandButton(QPushButton* b, int minimumWidth = kCommandButtonWidth)
{
    b->setAutoDefault(false);
    if (minimumWidth > 0)
        b->setMinimumWidth(minimumWidth);
}

// `minimumWidth` 0 leaves each button as wide as its caption.
inline QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons, int minimumWidth = kCommandButtonWidth)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        prepareCommandButton(b, minimumWidth);
        row->addWidget(b);
    }
    return row;
}

} // namespace ui
