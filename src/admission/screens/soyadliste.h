#pragma once
// The quick surname list soyadliste: a small grid that drops down under the
// admission screen's surname field while the user types a surname. It watches
// the surname field's keys and focus; F5 or a double click picks a patient.
#include "src/admission/soyadlistelogic.h"
#include "src/platform/ui/fieldpopup.h"
#include <QList>

namespace ui {
class DatasetGrid;
}

namespace admission {

class Soyadliste : public ui::FieldPopup {
    Q_OBJECT
public:
    // `surname` is the admission screen's surname field; the list is a child of
    // `screen`, placed under that field.
    Soyadliste(FhastaLogic& fhasta, QWidget* surname, QWidget* screen);

    SoyadlisteLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    // The list is hidden whenever the focus enters one of these fields.
    void hideOnFocus(const QList<QWidget*>& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fieldIsFull() const;
    SoyadlisteLogic m_logic;
    ui::DatasetGrid* m_grid;
    QList<QWidget*> m_hiders;
};

} // namespace admission
