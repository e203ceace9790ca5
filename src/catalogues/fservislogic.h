#pragma once
// The logic of the clinics screen fservis ("Servis/Poliklinik Tanımları"):
// all clinics in name order; a new clinic is numbered as the highest plus one;
// every save stores the kind "P" and an order code; a clinic that stored
// records name cannot be deleted.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace core {
class Session;
}

namespace catalogues {

class FservisLogic : public QObject {
    Q_OBJECT
public:
    explicit FservisLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset tservis;
    db::Dataset tnogetir; // its select is set when a number is needed

    void formShow();
    void formClose();
    bool post();
    bool sil();

private:
    core::Session& m_s;
};

} // namespace catalogues
