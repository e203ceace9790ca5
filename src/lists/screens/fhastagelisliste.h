#pragma once
// The visit list fhastagelisliste ("Hasta Hareket İşlemleri"), opened maximised.
#include "src/lists/fhastagelislistelogic.h"
#include "src/platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
class ScreenRegistry;
} // namespace ui

namespace lists {

class Fhastagelisliste : public ui::Screen {
    Q_OBJECT
public:
    Fhastagelisliste(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);

    FhastagelislisteLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* bulButton() const { return m_bul; }
    QPushButton* temizleButton() const { return m_temizle; }
    QPushButton* gelisButton() const { return m_gelis; }
    QPushButton* kartButton() const { return m_kart; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* topluButton() const { return m_toplu; }
    // The grid column of the protocol number and its button.
    static constexpr int kOnlinePrtColumn = 12;

    // The filters as the fields show them, and back.
    void readFilter();
    void showFilter();
    void bul();
    void hastaGelis();
    void hastaKarti();
    void yazdir();
    void topluProtokol();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;

private:
    void updateCount();

    core::Session& m_s;
    ui::ScreenRegistry& m_screens;
    FhastagelislisteLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QLabel* m_count;
    QPushButton* m_bul;
    QPushButton* m_temizle;
    QPushButton* m_gelis;
    QPushButton* m_kart;
    QPushButton* m_yazdir;
    QPushButton* m_toplu;
};

} // namespace lists
