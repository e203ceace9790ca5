#pragma once
// The examination screen ficdkodgiris: doctor, protocol numbers, the tab
// " Ayaktan Hasta " with the epikriz texts and the two diagnosis grids, and the
// button row. Everything it decides is in FicdkodgirisLogic.
//
// The prescription tab is opened by the logic's visitOpened signal, which
// carries the visit, the chosen doctor and the edit lock.
#include "src/clinical/epikrizprint.h"
#include "src/clinical/ficdkodgirislogic.h"
#include "src/platform/ui/screen.h"
#include <QHash>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace core {
class Session;
}
namespace ui {
class DatasetGrid;
}
namespace onlineprotocol {
class ServiceWaitDialog;
}

namespace clinical {

class ClinicalCalls;
class ReceteTab;

class Ficdkodgiris : public ui::Screen {
    Q_OBJECT
public:
    // `calls` may be null: F3, the ellipsis and the double click then do nothing.
    Ficdkodgiris(core::Session& session, ClinicalCalls* calls, QWidget* parent = nullptr);

    FicdkodgirisLogic& logic() { return m_logic; }
    EpikrizPrint& print() { return m_print; }
    // The visit the screen opens on: the admission screen's current visit.
    void setVisitSource(std::function<qint64()> source) { m_visitSource = std::move(source); }

    // Where the template file is kept (default: EpikrizPrint::defaultTemplateDir()).
    void setTemplateDir(const QString& dir) { m_templateDir = dir; }

    QTabWidget* tabs() const { return m_tabs; }
    ReceteTab* receteTab() const { return m_recete; }
    QComboBox* doktorBox() const { return m_doktor; }
    ui::DatasetGrid* onTaniGrid() const { return m_onTani; }
    ui::DatasetGrid* kesinTaniGrid() const { return m_kesinTani; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* labButton() const { return m_lab; }
    QPushButton* radButton() const { return m_rad; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* protokolEkleButton() const { return m_protokolEkle; }
    QPushButton* cikisButton() const { return m_cikis; }
    // Prepares the print; false when it could not (the user was told).
    bool preparePrint();

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildTab();
    QWidget* buildGrid(DiagnosisMode mode, const QString& title);
    void fillDoctors();
    void applyLock();
    void compose(const QString& field);
    void pick(DiagnosisMode mode);
    void printEpikriz();
    void openDesigner();
    void focusChanged(QWidget* old, QWidget* now);
    ui::DatasetGrid* gridOf(DiagnosisMode mode) const { return mode == DiagnosisMode::Final ? m_kesinTani : m_onTani; }

    core::Session& m_s;
    // Whether this screen was last deactivated by one of its own dialogs.
    bool m_leftForDialog = false;
    ClinicalCalls* m_calls;
    FicdkodgirisLogic& m_logic;
    EpikrizPrint& m_print;
    std::function<qint64()> m_visitSource;
    QString m_templateDir;
    QComboBox* m_doktor = nullptr;
    QTabWidget* m_tabs = nullptr;
    ReceteTab* m_recete = nullptr;
    ui::DatasetGrid* m_onTani = nullptr;
    ui::DatasetGrid* m_kesinTani = nullptr;
    QList<QToolButton*> m_navigator;
    QHash<QWidget*, QString> m_composerBoxes; // memo -> its column
    QPushButton* m_protokolEkle = nullptr;
    QPushButton* m_lab = nullptr;
    QPushButton* m_rad = nullptr;
    QPushButton* m_yazdir = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_cikis = nullptr;
    onlineprotocol::ServiceWaitDialog* m_wait = nullptr;
};

} // namespace clinical
