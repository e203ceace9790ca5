#pragma once
// The ICD code list `ficdkodliste`: every code by group; the passive flag is
// the only thing a user changes, and each change is saved at once. A passive
// code is hidden from the diagnosis picker. No widgets.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace core {
class Session;
}

namespace clinical {

class FicdkodlisteLogic : public QObject {
    Q_OBJECT
public:
    explicit FicdkodlisteLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset ticd; // every code, ordered by group name and code

    // Reads the whole list (on each showing).
    void formShow();
    void formClose() { ticd.close(); }
    static bool isPassive(const QVariant& pasif) { return pasif.toString() == QLatin1String("1"); }
    // Stores the passive flag of the code in `row` ("1" or "0"). False when the
    // database refused it; the row then keeps its stored value.
    bool setPassive(int row, bool passive);

private:
    core::Session& m_s;
};

} // namespace clinical
