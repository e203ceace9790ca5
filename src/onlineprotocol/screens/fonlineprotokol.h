#pragma once
// The screen "Online Protokol No'lar": the day's protocol numbers from the
// service, each row with a deletion reason and a "Sil" button.
#include "src/onlineprotocol/fonlineprotokollogic.h"
#include "src/platform/ui/screen.h"

class QComboBox;
class QDateEdit;
class QTableView;

namespace onlineprotocol {

class ServiceWaitDialog;

class Fonlineprotokol : public ui::ScreenWith<FonlineprotokolLogic> {
    Q_OBJECT
public:
    explicit Fonlineprotokol(core::Session& session, QWidget* parent = nullptr);

    QDateEdit* const tarih;
    QPushButton* const bul;
    QPushButton* const kapat;
    QTableView* const grid;
    // Shown while a service call waits, with "İptal".
    ServiceWaitDialog* const waitDialog;
    // The reason drop-down and the "Sil" button of a grid row.
    QComboBox* nedenCombo(int row) const;
    QPushButton* silButton(int row) const;

protected:
    void formShow() override;

private:
    void addRowWidgets();
};

} // namespace onlineprotocol
