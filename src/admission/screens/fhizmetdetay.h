#pragma once
// The service line dialog fhizmetdetay ("Hizmet Detayı").
#include "src/admission/fhizmetdetaylogic.h"
#include "src/platform/ui/screen.h"

class QPushButton;

namespace ui {
class DataBinder;
class DbDateEdit;
class DbEdit;
} // namespace ui

namespace admission {

class Fhizmetdetay : public ui::Screen {
    Q_OBJECT
public:
    Fhizmetdetay(FhastaLogic& fhasta, QWidget* parent = nullptr);

    FhizmetdetayLogic& logic() { return m_logic; }
    ui::DbDateEdit* islemTarihi() const { return m_islemTarihi; }
    ui::DbEdit* adi() const { return m_adi; }
    ui::DbEdit* adet() const { return m_adet; }
    ui::DbEdit* birimFiyat() const { return m_birimFiyat; }
    ui::DbEdit* fiyat() const { return m_fiyat; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* cikisButton() const { return m_cikis; }

signals:
    // The dialog closed: the admission screen's lines grid takes the focus.
    void dialogClosed();

protected:
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    FhizmetdetayLogic& m_logic;
    ui::DbEdit* m_adi;
    ui::DbDateEdit* m_islemTarihi;
    ui::DbEdit* m_adet;
    ui::DbEdit* m_birimFiyat;
    ui::DbEdit* m_fiyat;
    QPushButton* m_kaydet;
    QPushButton* m_cikis;
    bool m_adetChanged = false, m_birimChanged = false;
};

} // namespace admission
