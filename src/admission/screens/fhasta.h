#pragma once
// The admission screen fhasta ("Hasta Kayıt / Kabul"): patient block, visit and
// appointment blocks, the read-only panel, the service picker with its group
// filter and search label, the service lines, totals, buttons and keys.
// Everything it decides is in FhastaLogic; this class owns the widgets.
#include "src/admission/fhastalogic.h"
#include "src/platform/ui/screen.h"
#include <QHash>
#include <QPointer>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core {
class Session;
}
namespace ui {
class DataBinder;
class DatasetGrid;
class Form;
class ScreenRegistry;
} // namespace ui

namespace admission {

class Soyadliste;

class Fhasta : public ui::Screen {
    Q_OBJECT
public:
    Fhasta(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent = nullptr);

    FhastaLogic& logic() { return m_logic; }
    // Opens the screen on a stored visit (the visit list).
    void showExistingVisit(qint64 hastasira);

    // Widgets, for the screens that plug in here and for tests.
    QLineEdit* hnoEdit() const { return m_hno; }
    ui::DatasetGrid* picker() const { return m_picker; }
    ui::DatasetGrid* lines() const { return m_lines; }
    QComboBox* secim() const { return m_secim; }
    QLabel* hara() const { return m_hara; }
    QLineEdit* toplamEdit() const { return m_toplam; }
    QLineEdit* kdvToplamEdit() const { return m_kdvToplam; }
    QPushButton* kayitButton() const { return m_kayit; }
    QToolButton* noteButton() const { return m_btnmesaj; }
    QWidget* focusTarget(FhastaField f) const;
    // The quick surname list, once the patient search adds it: Down from "Soyadı" goes there while it is shown.
    void setQuickSurnameList(QWidget* list) { m_quickList = list; }
    void focusLines();
    // The quick surname list under "Soyadı".
    Soyadliste* soyadliste() const { return m_soyadliste; }

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrids();
    QHBoxLayout* buildButtonsAndTotals(ui::Form& form);
    void showServiceRows(ui::DatasetGrid* grid, const QString& groupField);
    void connectEvents();
    void buildArrowOrder();
    void showState();
    void fillGroupFilter();
    void openScreen(const QString& name, const QPoint* at = nullptr);
    void epikriz();
    void updateScreenButtons();

    core::Session& m_s;
    ui::ScreenRegistry& m_screens;
    FhastaLogic& m_logic;
    QLineEdit* m_hno;
    QToolButton* m_btnmesaj;
    ui::DatasetGrid* m_picker;
    ui::DatasetGrid* m_lines;
    QComboBox* m_secim;
    QLabel* m_hara;
    QLineEdit* m_toplam;
    QLineEdit* m_kdvToplam;
    QPushButton* m_kayit;
    QPushButton* m_yeni;
    QPushButton* m_detaySil;
    QPushButton* m_tumunuSil;
    QPushButton* m_gelisler;
    QPushButton* m_epikriz;
    QHash<QPushButton*, QString> m_screenButtons;
    QList<QToolButton*> m_searchButtons;
    QPointer<QWidget> m_quickList;
    Soyadliste* m_soyadliste;
};

} // namespace admission
