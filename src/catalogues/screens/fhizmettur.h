#pragma once
// fhizmettur: the service types screen "Hizmet Türleri".
#include "src/catalogues/fhizmetturlogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace catalogues {

class Fhizmettur : public OneGridScreen<FhizmetturLogic> {
    Q_OBJECT
public:
    explicit Fhizmettur(core::Session& session, QWidget* parent = nullptr);

private:
    void chooseColour(int row);
};

} // namespace catalogues
