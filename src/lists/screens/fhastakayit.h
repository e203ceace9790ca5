#pragma once
// The patient lists fhastakayit ("Hasta Listeleri").
#include "src/lists/fhastakayitlogic.h"
#include "src/lists/screens/listscreenkit.h"

namespace ui {
class ScreenRegistry;
}

namespace lists {

class Fhastakayit : public ListScreen<FhastakayitLogic> {
    Q_OBJECT
public:
    Fhastakayit(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);
    QPushButton* excelButton() const { return m_excel; }
    // The save dialog of "Excel" (tests give the file without a dialog).
    ExportChooser chooser = chooseExportFile;

    void readFilter() override;
    void showFilter() override;
    void bul();
    void hastaKarti();
    void excel();

protected:
    void formShow() override;

private:
    ui::ScreenRegistry& m_screens;
    QPushButton* m_kart;
    QPushButton* m_excel;
};

} // namespace lists
