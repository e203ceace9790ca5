#pragma once
// The patient-visits window fhastagelis ("Hasta Gelişleri"): every visit of the
// patient on the admission screen, by visit number; a chosen one is loaded
// back into the admission screen.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace admission {
class FhastaLogic;
}

namespace lists {

class FhastagelisLogic : public QObject {
    Q_OBJECT
public:
    explicit FhastagelisLogic(admission::FhastaLogic& fhasta, QObject* parent = nullptr);

    db::Dataset tgelis;

    // Show: the visits of the admission screen's patient, its visit current.
    void formShow();
    // Double-click: loads the current row's visit into the admission screen;
    // false when the list is empty.
    bool loadIntoAdmission();

private:
    admission::FhastaLogic& m_fhasta;
};

} // namespace lists
