#pragma once
// The report designer: a printing screen's report opened for the user to change
// (Alt+T on that screen). The page with its bands in the middle, the data
// sources' fields on the left to drag onto it, the selected item's properties on
// the right; add and delete items and bands, a logo from a picture file, undo and
// redo, a preview with the screen's data. "Kaydet" writes the template file and
// the facility row's copy, "Vazgeç" leaves both as they were; closing with
// unsaved changes asks first.
#include "src/platform/report/designer/designdocument.h"
#include "src/platform/report/layout.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QShortcut;
class QTreeWidget;

namespace db {
class Transaction;
}
namespace ui {
class MessageService;
}

namespace report {

class DataSources;
class DesignCanvas;
class PropertyPanel;

// What a printing screen hands to the designer.
struct DesignRequest {
    QString fileName;                         // kEpikrizTemplateFile, kPrescriptionTemplateFile
    QString directory;                        // where the file is kept; empty: templateDirectory() of the program
    Layout current;                           // the screen's report as it is now
    Layout fallback;                          // the standard layout, offered by "Standart Düzen"
    const DataSources* sources = nullptr;     // the screen's data, for the field list and the preview
    db::Transaction* transaction = nullptr;   // stores the facility row's copy; none: the file only
    ui::MessageService* messages = nullptr;   // required
    std::function<void(const Layout&)> saved; // the screen takes the saved layout for its next print
};

// The folder of the template files: the working directory when it can be written, else the user's data folder.
QString programTemplateDirectory();

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(const DesignRequest& request, QWidget* parent = nullptr);

    DesignDocument& document() { return m_doc; }
    DesignCanvas* canvas() const { return m_canvas; }
    PropertyPanel* properties() const { return m_properties; }
    QTreeWidget* fieldList() const { return m_fields; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* redoButton() const { return m_redo; }
    bool wasSaved() const { return m_savedOnce; }

    // What the buttons do (the picture once a file is chosen).
    bool save();
    void preview();
    bool setPicture(const QString& path);
    // The problems of the layout as one message; true when there are none.
    bool reportIssues();
    // Adds an item of the kind to the selected band (the first data band when none is selected).
    ItemRef addItem(ItemKind kind);
    void addBand(BandKind kind);
    void removeSelected();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int targetBand() const;
    void selectionChanged(ItemRef ref);
    void updateTitle();
    void choosePicture();
    void insertField(const QString& expression);

    DesignRequest m_request;
    DesignDocument m_doc;
    DesignCanvas* m_canvas;
    PropertyPanel* m_properties;
    QTreeWidget* m_fields;
    QComboBox* m_bandKind;
    QComboBox* m_zoom;
    QLabel* m_status;
    QPushButton* m_addText;
    QPushButton* m_addLine;
    QPushButton* m_addRect;
    QPushButton* m_addPicture;
    QPushButton* m_addBand;
    QPushButton* m_delete;
    QPushButton* m_undo;
    QPushButton* m_redo;
    QPushButton* m_standard;
    QPushButton* m_preview;
    QPushButton* m_save;
    QPushButton* m_cancel;
    bool m_savedOnce = false;
};

// Opens the designer (modal) on the request; true when the user saved.
bool openDesigner(const DesignRequest& request, QWidget* parent);

// Alt+T anywhere on `screen` opens the designer on what `request` returns at that moment.
QShortcut* installDesignerShortcut(QWidget* screen, std::function<DesignRequest()> request);

} // namespace report
