#pragma once
// fservis: the clinics screen "Servis/Poliklinik Tanımları".
#include "src/catalogues/fservislogic.h"
#include "src/catalogues/screens/cataloguescreen.h"

namespace catalogues {

class Fservis : public OneGridScreen<FservisLogic> {
    Q_OBJECT
public:
    explicit Fservis(core::Session& session, QWidget* parent = nullptr);

protected:
    void formClose() override { m_logic.formClose(); }
};

} // namespace catalogues
