#pragma once
// The patient search dialog fhastaliste ("Hasta Listesi"): five search fields,
// "Ara (F12)", "Temizle" and the list of patients found; a double click or
// Enter in the list puts the patient into the visit on the admission screen.
#include "src/admission/fhastalistelogic.h"
#include "src/platform/ui/screen.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DatasetGrid;
class DbEdit;
} // namespace ui

namespace admission {

class Fhastaliste : public ui::Screen {
    Q_OBJECT
public:
    explicit Fhastaliste(FhastaLogic& fhasta, QWidget* parent = nullptr);

    FhastalisteLogic& logic() { return m_logic; }
    QLineEdit* field(FhastalisteField f) const;
    ui::DatasetGrid* grid() const { return m_grid; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* temizleButton() const { return m_temizle; }

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void ara();
    void pick();
    FhastalisteLogic& m_logic;
    FhastaLogic& m_fhasta;
    std::array<ui::DbEdit*, kFhastalisteFields> m_fields{};
    ui::DatasetGrid* m_grid;
    QPushButton* m_ara;
    QPushButton* m_temizle;
};

} // namespace admission
