#pragma once
// The visit list fhastagelisliste ("Hasta Hareket İşlemleri"), opened maximised.
#include "src/lists/fhastagelislistelogic.h"
#include "src/lists/screens/listscreenkit.h"

class QLabel;

namespace ui {
class ScreenRegistry;
}

namespace lists {

class Fhastagelisliste : public ListScreen<FhastagelislisteLogic> {
    Q_OBJECT
public:
    Fhastagelisliste(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);

    QLabel* countLabel() const { return m_count; }
    QPushButton* gelisButton() const { return m_gelis; }
    QPushButton* kartButton() const { return m_kart; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* topluButton() const { return m_toplu; }
    // The grid column of the protocol number and its button.
    static constexpr int kOnlinePrtColumn = 12;

    // The filters as the fields show them, and back.
    void readFilter() override;
    void showFilter() override;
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

    ui::ScreenRegistry& m_screens;
    QLabel* m_count;
    QPushButton* m_gelis;
    QPushButton* m_kart;
    QPushButton* m_yazdir;
    QPushButton* m_toplu;
};

} // namespace lists
