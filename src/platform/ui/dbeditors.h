#pragma once
// Data-bound editors. Each is an ordinary Qt widget that a DataBinder connects
// to one field of a dataset.
#include "src/platform/ui/fieldeditor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include "src/platform/db/dataset.h"

namespace ui {

// Makes a line edit show "#" for every character typed (password fields).
void setHashEcho(QLineEdit* edit);

// Turkish upper case: "i" becomes "İ", "ı" becomes "I".
QString turkishUpper(const QString& text);

// The first character of the text that Windows-1254 (the database's text
// encoding) cannot hold, as text (an emoji is two code units); empty when all fit.
QString firstUnstorableCharacter(const QString& text);
// The refusal shown for such a character, naming it.
QString unstorableCharacterMessage(const QString& character);

// Text: optionally upper-case as typed, restricted by a regular expression,
// or shown as "#" (passwords). Empty text stores NULL.
class DbEdit : public QLineEdit, public FieldEditor {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    // Turkish capitals as the user types or pastes (i becomes İ, ı becomes I).
    void setUpperCase(bool on);
    bool upperCase() const;
    // The whole text must match; while typing, a beginning of a match is allowed.
    // A key or paste the pattern refuses is reported with refusalMessage, where
    // %1 stands for the refused text; without one it is refused silently.
    void setPattern(const QString& regex, const QString& refusalMessage = {});
    void setPasswordHash() { setHashEcho(this); }
    // Read-only number fields: show the value in a display format such as
    // ",0.00", as the grids and totals do.
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }

    QWidget* widget() override { return this; }
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    bool isComplete() const override;
    QString incompleteMessage() const override;
    void fieldOpened(const db::FieldInfo& f) override;

private:
    class TextValidator;
    // Reports the refusal once the key or paste has been handled; further input
    // is refused until the user has read it, so later keys cannot make another value.
    void refuse(const QString& message);
    TextValidator* m_validator;
    bool m_hasPattern = false;
    bool m_setting = false;
    bool m_refusalPending = false;
    QString m_acceptedText;
    QString m_displayFormat;
};

// Text with an edit mask (Qt's input-mask syntax). A completely empty field
// stores NULL; a partly filled one is incomplete; otherwise the text with the
// mask's literal characters is stored.
class DbMaskEdit : public QLineEdit, public FieldEditor {
    Q_OBJECT
public:
    explicit DbMaskEdit(QWidget* parent = nullptr);
    void setMask(const QString& qtInputMask);
    // "(" up to three digits ")" and seven required digits, parentheses stored.
    void setTelephoneMask();
    void setIncompleteMessage(const QString& text) { m_incompleteText = text; }
    bool isBlank() const;

    QWidget* widget() override { return this; }
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    bool isComplete() const override;
    QString incompleteMessage() const override { return m_incompleteText; }

private:
    QString m_emptyText;
    QString m_incompleteText;
};

// A date typed as dd.mm.yyyy, with a calendar to pick from; may be empty (NULL).
class DbDateEdit : public QLineEdit, public FieldEditor {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    QDate date() const; // invalid when empty or incomplete
    void setDate(const QDate& d);
    bool isBlank() const;

    QWidget* widget() override { return this; }
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    bool isComplete() const override;
    QString incompleteMessage() const override;

private:
    void showCalendar();
};

// A time of day typed as hh:mm; may be empty (NULL).
class DbTimeEdit : public QLineEdit, public FieldEditor {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    // A time, or the text "hh:nn" when the column is a text column (SAAT columns).
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    bool isComplete() const override;
    QString incompleteMessage() const override;
    void fieldOpened(const db::FieldInfo& f) override;

private:
    bool m_storesText = false;
};

// Typing on a closed list jumps to the first entry that starts with the typed
// letters, comparing as Turkish capitals do ("ist" finds İSTANBUL, "ıs" ISPARTA),
// which the platform's own search gets wrong for i and ı.
class TurkishTypeAhead {
public:
    // True when the key was a letter (or other printable character) it used.
    bool keyPressed(QComboBox* box, QKeyEvent* e);

private:
    QString m_typed;
    QElapsedTimer m_last;
};

// A fixed list of texts stored as shown. An empty entry stores NULL.
class DbComboBox : public QComboBox, public FieldEditor {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    QWidget* widget() override { return this; }
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_setting = false;
    TurkishTypeAhead m_typeAhead;
};

// A list over a lookup dataset: shows one column, stores another (the key).
// Follows the list dataset: reopening it refills the entries.
class DbLookupCombo : public QComboBox, public FieldEditor {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);
    void setLookup(db::Dataset* list, const QString& keyField, const QString& displayField);
    // Refills the entries from the list dataset and shows the stored key again.
    void reload();
    QWidget* widget() override { return this; }
    QVariant fieldValue() const override { return m_value; }
    void setFieldValue(const QVariant& v) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showValue();
    TurkishTypeAhead m_typeAhead;
    QPointer<db::Dataset> m_list;
    QString m_keyField, m_displayField;
    QVariant m_value;
    bool m_setting = false;
};

// Multi-line text; empty stores NULL. Characters Windows-1254 cannot hold are
// refused as typed or pasted.
class DbMemo : public QPlainTextEdit, public FieldEditor {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // True (and the refusal reported) when the text holds such a character.
    bool refuseUnstorable(const QString& text);
    bool m_setting = false;
};

// A one-character flag: checked stores "1", unchecked "0"; NULL shows unchecked.
class DbCheckBox : public QCheckBox, public FieldEditor {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void setValues(const QString& checked, const QString& unchecked);
    QWidget* widget() override { return this; }
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;

private:
    QString m_checked = QStringLiteral("1"), m_unchecked = QStringLiteral("0");
    bool m_setting = false;
};

} // namespace ui
