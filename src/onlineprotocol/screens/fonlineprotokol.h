#pragma once
// The screen "Online Protokol No'lar": the day's protocol numbers from the
// service, each row with a deletion reason and a "Sil" button.
#include "src/onlineprotocol/fonlineprotokollogic.h"
#include "src/platform/ui/screen.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

namespace onlineprotocol {

class ServiceWaitDialog;

class Fonlineprotokol : public ui::Screen {
    Q_OBJECT
public:
    explicit Fonlineprotokol(core::Session& session, QWidget* parent = nullptr);

    FonlineprotokolLogic& logic() { return m_logic; }
    QDateEdit* tarihEdit() const { return m_tarih; }
    QPushButton* bulButton() const { return m_bul; }
    QPushButton* kapatButton() const { return m_kapat; }
    QTableView* grid() const { return m_grid; }
    // The reason drop-down and the "Sil" button of a grid row.
    QComboBox* nedenCombo(int row) const;
    QPushButton* silButton(int row) const;
    // Shown while a service call waits, with "İptal".
    ServiceWaitDialog* waitDialog() const { return m_wait; }

protected:
    void formShow() override;

private:
    void addRowWidgets();

    FonlineprotokolLogic& m_logic;
    QDateEdit* m_tarih;
    QPushButton* m_bul;
    QPushButton* m_kapat;
    QTableView* m_grid;
    ServiceWaitDialog* m_wait;
};

} // namespace onlineprotocol
