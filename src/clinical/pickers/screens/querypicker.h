#pragma once
// What the query-form pickers' screens share: the list, the search line under
// it and an optional hint under that. Typing searches, Enter or a double-click
// on the list hands the current row over, and the screen stays open for
// several choices.
#include "src/platform/ui/screen.h"

class QLabel;

namespace ui {
class DatasetGrid;
}

namespace clinical {

class QueryPickerLogic;

class QueryPicker : public ui::Screen {
    Q_OBJECT
public:
    ui::DatasetGrid* grid() const { return m_grid; }
    QLabel* arama() const { return m_arama; }

protected:
    QueryPicker(const ui::ScreenSetup& setup, QWidget* parent) : ui::Screen(setup, parent) {}
    // Lays the list of `logic` out, named `gridName`, with the search line and `hint` under it.
    void setUpPicker(QueryPickerLogic& logic, const QString& gridName, const QString& hint = {});
    // Hands the current row to the caller's target.
    virtual void chooseCurrent() = 0;

    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    QueryPickerLogic* m_picker = nullptr;
    ui::DatasetGrid* m_grid = nullptr;
    QLabel* m_arama = nullptr;
};

} // namespace clinical
