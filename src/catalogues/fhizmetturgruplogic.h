#pragma once
// The logic of the service groups screen fhizmetturgrup ("Hizmet Tür Grup"):
// it edits the lookup module's shared groups that the reports filter by.
// Groups are added and renamed, never deleted.
#include <QObject>

namespace core {
class Session;
}
namespace db {
class Dataset;
}

namespace catalogues {

class FhizmetturgrupLogic : public QObject {
    Q_OBJECT
public:
    explicit FhizmetturgrupLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset& thizmetturgrup; // fveriler's

    void formShow();
    bool post();

private:
    core::Session& m_s;
};

} // namespace catalogues
