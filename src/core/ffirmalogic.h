#pragma once
// The logic of the facility screen ffirma: the single FIRMA row, edited in place.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace core {

class Session;

class FfirmaLogic : public QObject {
    Q_OBJECT
public:
    explicit FfirmaLogic(Session& session, QObject* parent = nullptr);

    db::Dataset tfirma;

    // Reloads the row and puts it into edit mode (a new row when FIRMA is empty).
    void formShow();
    // Stores the row as FIRMANO 1. Does nothing unless editing. True when stored.
    bool kaydet();
    void vazgec();
    // Closing the screen drops what was not saved.
    void formClose();

private:
    Session& m_s;
};

} // namespace core
