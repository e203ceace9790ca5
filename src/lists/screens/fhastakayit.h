#pragma once
// The patient lists fhastakayit ("Hasta Listeleri").
#include "src/lists/fhastakayitlogic.h"
#include "src/lists/screens/listscreenkit.h"
#include "src/platform/ui/screen.h"

class QPushButton;

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
class ScreenRegistry;
} // namespace ui

namespace lists {

class Fhastakayit : public ui::Screen {
    Q_OBJECT
public:
    Fhastakayit(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);
    FhastakayitLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    QPushButton* bulButton() const { return m_bul; }
    QPushButton* excelButton() const { return m_excel; }
    // The save dialog of "Excel" (tests give the file without a dialog).
    ExportChooser chooser = chooseExportFile;

    void readFilter();
    void showFilter();
    void bul();
    void hastaKarti();
    void excel();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    core::Session& m_s;
    ui::ScreenRegistry& m_screens;
    FhastakayitLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QPushButton* m_bul;
    QPushButton* m_temizle;
    QPushButton* m_kart;
    QPushButton* m_excel;
};

// Delete or Backspace on a chooser empties it; true when the key was used.
bool clearChooserKey(QWidget* target, QKeyEvent* e);

} // namespace lists
