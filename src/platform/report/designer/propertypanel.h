#pragma once
// The properties of the selected item or band, changed in place: text or
// expression (with a picker of the data sources' fields), font, size, bold,
// alignment, borders, position and size in millimetres, stretch; a band's
// height, data source and flags. Each change is one step of the document's undo.
#include "src/platform/report/designer/designdocument.h"

#include <QPlainTextEdit>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace report {

class DataSources;

// A text box that tells when the user leaves it.
class ExpressionEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    PropertyPanel(DesignDocument& document, const DataSources* sources, QWidget* parent = nullptr);

    void setSelection(ItemRef ref);
    // Puts an expression into the text at the cursor.
    void insertExpression(const QString& expression);

    ExpressionEdit* textEdit() const { return m_text; }
    QToolButton* fieldButton() const { return m_fieldButton; }
    QPushButton* pictureButton() const { return m_picture; }

signals:
    // The user asked for a picture file for the selected picture item.
    void pictureRequested();

private:
    void load();
    void applyItem(const QString& what, int mergeKey = -1);
    void applyBand();
    QDoubleSpinBox* mmBox(const QString& name, double min, double max);

    DesignDocument& m_doc;
    const DataSources* m_sources;
    ItemRef m_ref;
    bool m_loading = false;

    QGroupBox* m_itemBox;
    ExpressionEdit* m_text;
    QToolButton* m_fieldButton;
    QComboBox* m_font;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QComboBox* m_hAlign;
    QComboBox* m_vAlign;
    QCheckBox* m_borders[4];
    QDoubleSpinBox* m_lineWidth;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QCheckBox* m_stretch;
    QCheckBox* m_wrap;
    QLineEdit* m_format;
    QPushButton* m_picture;

    QGroupBox* m_bandBox;
    QLabel* m_bandKind;
    QDoubleSpinBox* m_bandHeight;
    QComboBox* m_source;
    QLineEdit* m_groupBy;
    QCheckBox* m_bandStretch;
    QCheckBox* m_keepTogether;
    QCheckBox* m_firstPage;
    QCheckBox* m_repeat;
};

// The expression of a field of a source as templates write it: [kaynak."ALAN"].
QString fieldExpression(const QString& source, const QString& field);

} // namespace report
