#pragma once
// The service report fhizmetrapor ("Hizmet Raporları").
#include "src/lists/fhizmetraporlogic.h"
#include "src/lists/screens/listscreenkit.h"

namespace lists {

class Fhizmetrapor : public ListScreen<FhizmetraporLogic> {
    Q_OBJECT
public:
    explicit Fhizmetrapor(core::Session& session, QWidget* parent = nullptr);
    ExportChooser chooser = chooseExportFile;

    void readFilter() override;
    void showFilter() override;
    void bul();
    // The two entries of the "Yazdır" menu.
    void yazici();
    void xmlKaydet();

protected:
    void formShow() override;

private:
    QPushButton* m_yazdir;
    QPushButton* m_cikis;
};

} // namespace lists
