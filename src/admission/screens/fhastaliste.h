#pragma once
// The patient search dialog fhastaliste ("Hasta Listesi"): five search fields,
// "Ara (F12)", "Temizle" and the list of patients found; a double click or
// Enter in the list puts the patient into the visit on the admission screen.
#include "src/admission/fhastalistelogic.h"
#include "src/platform/ui/screen.h"

class QLineEdit;

namespace ui {
class DatasetGrid;
}

namespace admission {

class Fhastaliste : public ui::ScreenWith<FhastalisteLogic> {
    Q_OBJECT
public:
    explicit Fhastaliste(FhastaLogic& fhasta, QWidget* parent = nullptr);

    QLineEdit* field(FhastalisteField f) const;
    ui::DatasetGrid* const grid;
    QPushButton* const ara;
    QPushButton* const temizle;

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void showFields();
    void search();
    void pick();
};

} // namespace admission
