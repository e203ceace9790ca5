#pragma once
// fhizmetturgrup: the service groups screen "Hizmet Tür Grup".
#include "src/catalogues/fhizmetturgruplogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace catalogues {

class Fhizmetturgrup : public OneGridScreen<FhizmetturgrupLogic> {
    Q_OBJECT
public:
    explicit Fhizmetturgrup(core::Session& session, QWidget* parent = nullptr);
};

} // namespace catalogues
