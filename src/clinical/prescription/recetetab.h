#pragma once
// The tab "     Reçete    " of the examination screen: the grids "Reçete
// Başlığı", "Ek Tanı Ekleme" and "Reçete Detayı", the header's explanation and
// its type, "Kaydet" and "Reçete Yazdır". Self-contained: the screen adds it as
// a tab and calls open() with its visit at each opening.
#include "src/clinical/prescription/recetelogic.h"
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ui {
class DatasetGrid;
}

namespace clinical {

class ReceteTab : public QWidget {
    Q_OBJECT
public:
    // `calls` opens the drug and diagnosis pickers; null leaves them closed.
    ReceteTab(core::Session& session, ClinicalCalls* calls, QWidget* parent = nullptr);
    // The widgets go before the logic whose datasets they show.
    ~ReceteTab() override;

    // The caption the examination screen gives the tab.
    static QString tabCaption() { return QStringLiteral("     Reçete    "); }

    // Reads the visit's prescriptions (the screen's opening step).
    void open(const ReceteVisit& visit);
    ReceteLogic& logic() { return m_logic; }
    void setCalls(ClinicalCalls* calls) { m_calls = calls; }

    ui::DatasetGrid* headerGrid() const { return m_headers; }
    ui::DatasetGrid* diagnosisGrid() const { return m_diagnoses; }
    ui::DatasetGrid* lineGrid() const { return m_lines; }
    QPlainTextEdit* aciklamaBox() const { return m_aciklama; }
    QComboBox* aciklamaTurBox() const { return m_aciklamaTur; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* yazdirButton() const { return m_yazdir; }

    // The report designer on the prescription (Alt+T while this tab is shown).
    void openDesigner();
    // "İlaç Adı"'s ellipsis and a double click on the drug grid.
    void openDrugPicker();
    // "ICD Kod"'s ellipsis.
    void openDiagnosisPicker();
    // "Reçete Yazdır": the preview of the current prescription.
    void yazdir();

private:
    QWidget* navigator(ui::DatasetGrid* grid, const std::function<void()>& insert, const std::function<void()>& remove,
                       const std::function<void()>& post);
    void showHeaderText();
    void applyLock();

    core::Session& m_s;
    ClinicalCalls* m_calls;
    ReceteLogic m_logic;
    ui::DatasetGrid* m_headers;
    ui::DatasetGrid* m_diagnoses;
    ui::DatasetGrid* m_lines;
    QPlainTextEdit* m_aciklama;
    QComboBox* m_aciklamaTur;
    QPushButton* m_kaydet;
    QPushButton* m_yazdir;
    QList<QWidget*> m_editing; // everything the lock disables
    bool m_loading = false;
};

} // namespace clinical
