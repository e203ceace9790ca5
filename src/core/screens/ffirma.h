#pragma once
// The facility screen "İşletme Tanımı".
#include "src/core/ffirmalogic.h"
#include "src/platform/ui/screen.h"
#include <QHash>

class QPushButton;

namespace ui {
class DataBinder;
class FieldEditor;
} // namespace ui

namespace core {

class Ffirma : public ui::Screen {
    Q_OBJECT
public:
    explicit Ffirma(Session& session, QWidget* parent = nullptr);

    FfirmaLogic& logic() { return m_logic; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* vazgecButton() const { return m_vazgec; }
    QPushButton* kapatButton() const { return m_kapat; }

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;

private:
    Session& m_s;
    FfirmaLogic& m_logic;
    QPushButton* m_kaydet;
    QPushButton* m_vazgec;
    QPushButton* m_kapat;
};

} // namespace core
