#pragma once
// The logic of the service groups screen fhizmetturgrup ("Hizmet Tür Grup"):
// it edits the lookup module's shared groups that the reports filter by.
// Groups are added and renamed, never deleted.
#include "src/catalogues/sharedlistlogic.h"

namespace catalogues {

class FhizmetturgrupLogic : public SharedListLogic {
    Q_OBJECT
public:
    explicit FhizmetturgrupLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset& thizmetturgrup; // fveriler's
};

} // namespace catalogues
