#pragma once
// The logic of the doctors screen fdoktor ("Doktor & Sağlık Personeli
// Tanımları"): all doctors and health staff by number, the clinic list of the
// drop-down, saving (the weekday and appointment-hour columns travel
// unchanged) and deleting a doctor that no stored record names.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace core {
class Session;
}

namespace catalogues {

class FdoktorLogic : public QObject {
    Q_OBJECT
public:
    explicit FdoktorLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset tdoktor;
    db::Dataset tservis; // the clinics of the drop-down

    void formShow();
    bool post();
    bool sil();

private:
    core::Session& m_s;
};

} // namespace catalogues
