#pragma once
// The statuses screen "Randevu Durum Tanımları": a grid of status names and
// colours with a navigator below it.
#include "src/appointments/frandevudurumlogic.h"
#include "src/platform/ui/screen.h"

class QPushButton;

namespace ui {
class DatasetGrid;
}

namespace appointments {

class Frandevudurum : public ui::Screen {
    Q_OBJECT
public:
    explicit Frandevudurum(core::Session& session, QWidget* parent = nullptr);

    FrandevudurumLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }

protected:
    void formShow() override;

private:
    FrandevudurumLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QPushButton* m_ekle;
    QPushButton* m_sil;
    QPushButton* m_duzenle;
    QPushButton* m_kaydet;
    QPushButton* m_vazgec;
    QPushButton* m_yenile;
};

} // namespace appointments
