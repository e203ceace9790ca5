#pragma once
// The users screen "Kullanıcı Tanımları". Its editors are reached by their
// field (editorAs), "Yeniden Şifre" by the name yenidenSifre.
#include "src/core/fkullanicitanimlogic.h"
#include "src/platform/ui/screen.h"

class QLineEdit;

namespace ui {
class DatasetGrid;
}

namespace core {

class Fkullanicitanim : public ui::ScreenWith<FkullanicitanimLogic> {
    Q_OBJECT
public:
    explicit Fkullanicitanim(Session& session, QWidget* parent = nullptr);

    ui::DatasetGrid* const grid;
    QLineEdit* const yenidenSifre;
    QPushButton* const yeni;
    QPushButton* const sil;
    QPushButton* const kaydet;
    QPushButton* const vazgec;

protected:
    void formShow() override;

private:
    void showState();
};

} // namespace core
