#pragma once
// The ICD code list "Icd Kod Listesi": every code under its group, all groups
// open; only the "Pasif" tick box can be changed, and each change is saved.
#include "src/clinical/pickers/ficdkodlistelogic.h"
#include "src/platform/ui/screen.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace core {
class Session;
}

namespace clinical {

class Ficdkodliste : public ui::Screen {
    Q_OBJECT
public:
    explicit Ficdkodliste(core::Session& session, QWidget* parent = nullptr);
    FicdkodlisteLogic& logic() { return m_logic; }
    QTreeWidget* tree() const { return m_tree; }
    // The tree's column of the tick box.
    static constexpr int kPasifColumn = 2;

    void done(int r) override;

protected:
    void formShow() override;

private:
    void fill();
    void ticked(QTreeWidgetItem* item, int column);

    FicdkodlisteLogic& m_logic;
    QTreeWidget* m_tree;
    bool m_filling = false;
};

} // namespace clinical
