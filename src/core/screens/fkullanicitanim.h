#pragma once
// The users screen "Kullanıcı Tanımları".
#include "core/fkullanicitanimlogic.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataBinder;
class DatasetGrid;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
}

namespace core {

class Fkullanicitanim : public ui::Screen {
    Q_OBJECT
public:
    explicit Fkullanicitanim(Session& session, QWidget* parent = nullptr);

    FkullanicitanimLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    ui::DbEdit* kulnoEdit() const { return m_kulno; }
    ui::DbEdit* kuladsoyEdit() const { return m_kuladsoy; }
    ui::DbEdit* kuladiEdit() const { return m_kuladi; }
    ui::DbEdit* sifreEdit() const { return m_sifre; }
    QLineEdit* yenidenSifreEdit() const { return m_yenidenSifre; }
    ui::DbCheckBox* aktifCheck() const { return m_aktif; }
    ui::DbLookupCombo* servisCombo() const { return m_servis; }
    ui::DbLookupCombo* doktorCombo() const { return m_doktor; }
    QPushButton* yeniButton() const { return m_yeni; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* vazgecButton() const { return m_vazgec; }

protected:
    void formShow() override;

private:
    void showState();

    Session& m_s;
    FkullanicitanimLogic m_logic;
    ui::DataBinder* m_binder;
    ui::DatasetGrid* m_grid;
    ui::DbEdit* m_kulno;
    ui::DbEdit* m_kuladsoy;
    ui::DbEdit* m_kuladi;
    ui::DbEdit* m_sifre;
    QLineEdit* m_yenidenSifre;
    ui::DbCheckBox* m_aktif;
    ui::DbLookupCombo* m_servis;
    ui::DbLookupCombo* m_doktor;
    QPushButton* m_yeni;
    QPushButton* m_sil;
    QPushButton* m_kaydet;
    QPushButton* m_vazgec;
};

} // namespace core
