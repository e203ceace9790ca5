#pragma once
// The service report fhizmetrapor ("Hizmet Raporları") and the service/patient
// report fhizmethastarapor ("Hizmet / Hasta Raporu").
#include "src/lists/fhizmethastaraporlogic.h"
#include "src/lists/fhizmetraporlogic.h"
#include "src/lists/screens/listscreenkit.h"
#include "src/platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
class Form;
} // namespace ui

namespace lists {

class Fhizmetrapor : public ui::Screen {
    Q_OBJECT
public:
    explicit Fhizmetrapor(core::Session& session, QWidget* parent = nullptr);
    FhizmetraporLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    QPushButton* bulButton() const { return m_bul; }
    ExportChooser chooser = chooseExportFile;

    void readFilter();
    void showFilter();
    void bul();
    // The two entries of the "Yazdır" menu.
    void yazici();
    void xmlKaydet();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    core::Session& m_s;
    FhizmetraporLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QPushButton* m_bul;
    QPushButton* m_temizle;
    QPushButton* m_yazdir;
    QPushButton* m_cikis;
};

class Fhizmethastarapor : public ui::Screen {
    Q_OBJECT
public:
    explicit Fhizmethastarapor(core::Session& session, QWidget* parent = nullptr);
    FhizmethastaraporLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    QLabel* hsayi() const { return m_hsayi; }
    QLabel* totalsLabel() const { return m_totals; }

    void readFilter();
    void showFilter();
    void bul();
    void yazdir();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void showTotals();

    core::Session& m_s;
    FhizmethastaraporLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QLabel* m_hsayi;
    QLabel* m_totals;
    QPushButton* m_bul;
    QPushButton* m_temizle;
    QPushButton* m_yazdir;
    QPushButton* m_cikis;
};

} // namespace lists
