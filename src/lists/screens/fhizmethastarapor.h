#pragma once
// The service/patient report fhizmethastarapor ("Hizmet / Hasta Raporu"),
// whose grid may be grouped by its first three columns.
#include "src/lists/fhizmethastaraporlogic.h"
#include "src/lists/screens/listscreenkit.h"

class QLabel;

namespace lists {

class GroupDropBox;
class GroupedServiceTree;

class Fhizmethastarapor : public ListScreen<FhizmethastaraporLogic> {
    Q_OBJECT
public:
    explicit Fhizmethastarapor(core::Session& session, QWidget* parent = nullptr);
    QLabel* hsayi() const { return m_hsayi; }
    QLabel* totalsLabel() const { return m_totals; }
    GroupDropBox* groupBox() const { return m_groupBox; }
    // The grouped rows, shown in place of the grid while the grid is grouped.
    GroupedServiceTree* groupedTree() const { return m_tree; }

    void readFilter() override;
    void showFilter() override;
    void bul();
    void yazdir();

protected:
    void formShow() override;

private:
    void showTotals();
    // Shows the rows grouped as the group box says, or the plain grid.
    void regroup();

    QLabel* m_hsayi;
    QLabel* m_totals;
    GroupDropBox* m_groupBox;
    GroupedServiceTree* m_tree;
    QPushButton* m_yazdir;
    QPushButton* m_cikis;
};

} // namespace lists
