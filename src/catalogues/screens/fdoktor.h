#pragma once
// fdoktor: the doctors screen "Doktor & Sağlık Personeli Tanımları".
#include "src/catalogues/fdoktorlogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace catalogues {

class Fdoktor : public OneGridScreen<FdoktorLogic> {
    Q_OBJECT
public:
    explicit Fdoktor(core::Session& session, QWidget* parent = nullptr);
};

} // namespace catalogues
