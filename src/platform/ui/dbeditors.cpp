/*
 * Provides the data-aware editors a binder attaches to fields. These are line edits for plain,
 * masked, date and time input, combo boxes for fixed items and for lookup lists, a memo and a
 * check box. Each converts between its widget contents and a field value, mostly mapping empty
 * input to null. User changes are reported through notifyEdited, while values set by the program
 * are not: the line edits react only to textEdited, and the other editors hold m_setting while
 * setting. Text that Windows code page 1254 cannot hold is refused before the widget takes it, and
 * the reason is delivered later through notifyRefused by a queued call.
 */
#include "src/platform/ui/dbeditors.h"
#include "src/platform/db/fieldtype.h"
#include "src/platform/db/win1254.h"
#include "src/platform/ui/numberformat.h"
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>
#include <memory>

namespace ui {

namespace {

// Password fields show "#" for each character, at once.
class HashEchoStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        // '#' replaces every character, and a delay of 0 means the last typed character is never
        // shown in clear.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Empty text is stored as null rather than as an empty string.
QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

void setHashEcho(QLineEdit* edit)
{
    // Parented to the edit, so the style is deleted along with it.
    auto* style = new HashEchoStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

QString turkishUpper(const QString& text)
{
    // Only the dotted and dotless i differ from the default case mapping.
    QString out = text;
    // Example: "iş" becomes "İş" and then "İŞ", while "ılık" becomes "IlIk" and then "ILIK"; the
    // default toUpper alone would give "IŞ" for the first.
    out.replace(QChar(u'i'), QChar(u'İ'));
    out.replace(QChar(u'ı'), QChar(u'I'));
    return out.toUpper();
}

QString firstUnstorableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // ASCII always fits the code page, so only characters from 0x80 up are converted and
        // checked.
        if (text[i].unicode() < 0x80)
            continue;
        // A character outside the basic plane (an emoji) is a surrogate pair.
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QString one = text.mid(i, len);
        // A '?' in the converted text is treated as a character the code page cannot hold; a typed
        // '?' is ASCII and never reaches this check.
        if (db::toWin1254(one).contains('?'))
            return one;
        // Steps over the low half of a surrogate pair so that it is not checked on its own.
        i += len - 1;
    }
    return {};
}

QString unstorableCharacterMessage(const QString& character)
{
    return QStringLiteral("“%1” karakteri kaydedilemez: Türkçe Windows karakter kümesinde (1254) "
                          "bulunmuyor. Yerine başka bir harf yazınız.")
        .arg(character);
}

namespace {

// The part of `proposed` that is not in `current`: what a key or a paste adds.
QString insertedText(const QString& current, const QString& proposed)
{
    // Example: current "abc" and proposed "aXbc" share a prefix of 1 and a suffix of 2, giving
    // "X". The suffix loop stops at size minus prefix so the two never overlap; a pure deletion
    // ("abc" to "ac") gives empty text.
    qsizetype prefix = 0;
    while (prefix < current.size() && prefix < proposed.size() && current[prefix] == proposed[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < current.size() - prefix && suffix < proposed.size() - prefix
           && current[current.size() - 1 - suffix] == proposed[proposed.size() - 1 - suffix])
        ++suffix;
    return proposed.mid(prefix, proposed.size() - prefix - suffix);
}

} // namespace

// ---------------------------------------------------------------- DbEdit

// Upper-cases and checks the text before the line edit takes it, so that every
// signal the edit sends already carries the final text.
// Also refuses what the database cannot store and what the pattern does not
// allow, telling the edit so that it can say why.
class DbEdit::TextValidator : public QValidator {
public:
    // Parented to the edit, with a pointer back to read its accepted text and flags.
    explicit TextValidator(DbEdit* edit) : QValidator(edit), m_edit(edit) {}
    bool upper = false;
    std::unique_ptr<QRegularExpressionValidator> pattern;
    QString refusalMessage;

    State validate(QString& input, int& pos) const override
    {
        // Upper-casing inside validate means the edit stores and signals the upper-case text.
        if (upper)
            input = turkishUpper(input);
        // Text put in by the program (a stored value) is shown as it is.
        // (While it validates, the line edit already holds the proposed text,
        // so the text before the change is kept here.)
        const QString& before = m_edit->m_acceptedText;
        // Text set by the program, or re-validated unchanged, skips the character check, so a
        // stored value still shows; the pattern still applies to it.
        if (m_edit->m_setting || input == before)
            return pattern ? pattern->validate(input, pos) : Acceptable;
        // While a refusal message is queued, every further change is rejected, so one burst of
        // keys gives a single message.
        if (m_edit->m_refusalPending)
            return Invalid;
        // Only the added part is checked, so characters already in the field never block an edit
        // elsewhere in it.
        const QString added = insertedText(before, input);
        const QString bad = firstUnstorableCharacter(added);
        if (!bad.isEmpty()) {
            m_edit->refuse(unstorableCharacterMessage(bad));
            return Invalid;
        }
        const State s = pattern ? pattern->validate(input, pos) : Acceptable;
        // The pattern's message is given only for Invalid text that adds something; a partial
        // match (Intermediate) is accepted. The added text fills the message's %1.
        if (s == Invalid && !refusalMessage.isEmpty() && !added.isEmpty())
            m_edit->refuse(refusalMessage.arg(added));
        return s;
    }

private:
    DbEdit* m_edit;
};

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent), m_validator(new TextValidator(this))
{
    // m_acceptedText follows every accepted change, typed or set, and is the "before" text for the
    // next validate.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_acceptedText = t; });
    setValidator(m_validator);
    // textEdited is sent only for user changes, so setFieldValue never leads to a write.
    connect(this, &QLineEdit::textEdited, this, [this] { notifyEdited(); });
}

void DbEdit::setUpperCase(bool on) { m_validator->upper = on; }
bool DbEdit::upperCase() const { return m_validator->upper; }

void DbEdit::setPattern(const QString& regex, const QString& refusalMessage)
{
    // A new pattern replaces any earlier one, and from then on isComplete requires a full match.
    m_validator->pattern = std::make_unique<QRegularExpressionValidator>(QRegularExpression(regex));
    m_validator->refusalMessage = refusalMessage;
    m_hasPattern = true;
}

void DbEdit::refuse(const QString& message)
{
    if (m_refusalPending)
        return;
    m_refusalPending = true;
    // The message goes out from the event loop rather than from inside validate, while the line
    // edit is still processing the key.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            notifyRefused(message);
            // The flag is cleared only after the message has gone out, so keys pressed until then
            // are refused.
            m_refusalPending = false;
        },
        Qt::QueuedConnection);
}

QVariant DbEdit::fieldValue() const { return textOrNull(text()); }

void DbEdit::setFieldValue(const QVariant& v)
{
    QString s = v.isNull() ? QString() : v.toString();
    // The display format is applied only to non-null values.
    if (!v.isNull() && !m_displayFormat.isEmpty())
        s = formatNumber(v, NumberFormat::parse(m_displayFormat));
    // m_setting lets the validator accept this text without the character check.
    m_setting = true;
    // Setting only when the text differs keeps the cursor and undo state when the same value is
    // shown again.
    if (s != text())
        setText(s);
    m_setting = false;
    // Long text is shown from its start.
    setCursorPosition(0);
}

bool DbEdit::isComplete() const
{
    // A pattern edit may hold a beginning of a match while typing; only a full
    // match (or nothing) may be stored.
    return !m_hasPattern || text().isEmpty() || hasAcceptableInput();
}

QString DbEdit::incompleteMessage() const { return QStringLiteral("Bu alana yazılan değer eksik ya da geçersiz!"); }

void DbEdit::fieldOpened(const db::FieldInfo& f)
{
    // Only text and char fields with a positive length set a limit; other fields leave the edit's
    // current limit.
    if ((f.type == db::FieldType::Text || f.type == db::FieldType::Char) && f.length > 0)
        setMaxLength(f.length);
}

// ---------------------------------------------------------------- DbMaskEdit

DbMaskEdit::DbMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { notifyEdited(); });
    m_incompleteText = QStringLiteral("Bu alana yazılan değer eksik!");
}

void DbMaskEdit::setMask(const QString& qtInputMask)
{
    setInputMask(qtInputMask);
    // Clearing after setting the mask leaves the mask's empty layout, which is kept as m_emptyText
    // so isBlank can recognise an untouched field.
    clear();
    m_emptyText = text();
}

void DbMaskEdit::setTelephoneMask()
{
    // Qt masks: 0 = optional digit, 9 = required digit.
    setMask(QStringLiteral("\\(000\\)9999999;_"));
    // fieldValue stays null until the mask's required digits are all typed.
    m_incompleteText = QStringLiteral("Telefon numarasını alan kodu ve yedi hane olarak yazınız!");
}

bool DbMaskEdit::isBlank() const { return text() == m_emptyText; }

QVariant DbMaskEdit::fieldValue() const
{
    // A blank or partly filled field stores null; only acceptable input is stored, as the masked
    // text including its literals.
    if (isBlank() || !hasAcceptableInput())
        return {};
    return text();
}

void DbMaskEdit::setFieldValue(const QVariant& v)
{
    // Null and all-blank values clear the field back to the mask's empty layout.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        clear();
    else
        setText(v.toString());
    setCursorPosition(0);
}

// Blank counts as complete so an optional field can stay empty; a partly filled one does not.
bool DbMaskEdit::isComplete() const { return isBlank() || hasAcceptableInput(); }

// ---------------------------------------------------------------- DbDateEdit

static const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

DbDateEdit::DbDateEdit(QWidget* parent) : QLineEdit(parent)
{
    // isBlank treats text holding only the two dots as an empty field.
    setInputMask(QStringLiteral("99.99.9999;_"));
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Takvim"));
    connect(pick, &QAction::triggered, this, &DbDateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] { notifyEdited(); });
}

bool DbDateEdit::isBlank() const { return text() == QStringLiteral(".."); }

QDate DbDateEdit::date() const
{
    // A partly typed date gives an invalid QDate, and fromString also rejects impossible days,
    // such as a 31 in a 30-day month.
    if (!hasAcceptableInput())
        return {};
    return QDate::fromString(text(), kDateFormat);
}

void DbDateEdit::setDate(const QDate& d)
{
    if (d.isValid())
        setText(d.toString(kDateFormat));
    else
        clear();
    setCursorPosition(0);
}

QVariant DbDateEdit::fieldValue() const
{
    const QDate d = date();
    // An invalid date is stored as null.
    return d.isValid() ? QVariant(d) : QVariant();
}

void DbDateEdit::setFieldValue(const QVariant& v)
{
    if (v.isNull())
        setDate({});
    else if (v.metaType().id() == QMetaType::QDateTime)
        setDate(v.toDateTime().date());
    else
        setDate(v.toDate());
}

// An empty field is complete; a fully typed but impossible date is not.
bool DbDateEdit::isComplete() const { return isBlank() || date().isValid(); }

QString DbDateEdit::incompleteMessage() const { return QStringLiteral("Geçerli bir tarih yazınız (gg.aa.yyyy)!"); }

void DbDateEdit::showCalendar()
{
    // The popup closes itself when the user clicks outside it, and WA_DeleteOnClose then frees it
    // along with the calendar.
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* cal = new QCalendarWidget(popup);
    cal->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Opens on the field's date, or on today when the field holds none.
    cal->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    layout->addWidget(cal);
    connect(cal, &QCalendarWidget::activated, this, [this, popup](const QDate& d) {
        setDate(d);
        // setDate does not send textEdited, so the change is reported explicitly.
        notifyEdited();
        popup->close();
    });
    // A single click also picks a date, besides activation by Enter or double-click.
    connect(cal, &QCalendarWidget::clicked, this, [this, popup](const QDate& d) {
        setDate(d);
        notifyEdited();
        popup->close();
    });
    // Placed just below the edit, in screen coordinates.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    cal->setFocus();
}

// ---------------------------------------------------------------- DbTimeEdit

DbTimeEdit::DbTimeEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99:99;_"));
    connect(this, &QLineEdit::textEdited, this, [this] { notifyEdited(); });
}

QVariant DbTimeEdit::fieldValue() const
{
    const QTime t = QTime::fromString(text(), QStringLiteral("HH:mm"));
    if (!t.isValid())
        return {};
    // A text or char field gets "HH:mm" text; any other field gets a QTime.
    return m_storesText ? QVariant(t.toString(QStringLiteral("HH:mm"))) : QVariant(t);
}

void DbTimeEdit::fieldOpened(const db::FieldInfo& f)
{
    // Set when the field opens; until then the editor stores QTime values.
    m_storesText = f.type == db::FieldType::Text || f.type == db::FieldType::Char;
}

void DbTimeEdit::setFieldValue(const QVariant& v)
{
    QTime t;
    if (v.metaType().id() == QMetaType::QString)
        t = QTime::fromString(v.toString().trimmed(), QStringLiteral("H:mm"));
    else if (!v.isNull())
        t = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    if (t.isValid())
        setText(t.toString(QStringLiteral("HH:mm")));
    else
        clear();
    setCursorPosition(0);
}

// A field holding only the colon literal counts as empty, and so as complete.
bool DbTimeEdit::isComplete() const { return text() == QStringLiteral(":") || fieldValue().isValid(); }

QString DbTimeEdit::incompleteMessage() const { return QStringLiteral("Geçerli bir saat yazınız (ss:dd)!"); }

// ---------------------------------------------------------------- TurkishTypeAhead

bool TurkishTypeAhead::keyPressed(QComboBox* box, QKeyEvent* e)
{
    const QString text = e->text();
    // Editable boxes, non-printing keys and Control or Alt combinations go to the combo box's own
    // handling.
    if (box->isEditable() || text.isEmpty() || !text.at(0).isPrint()
        || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Keys typed within the platform's keyboard interval extend the search; a longer pause starts
    // a new one.
    if (!m_last.isValid() || m_last.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_last.restart();
    m_typed += text;
    const QString wanted = turkishUpper(m_typed);
    for (int i = 0; i < box->count(); ++i) {
        // Both sides are Turkish upper-cased, so typing "i" finds "izmir" (as "İZMİR") but not an
        // item beginning with "I"; the first match from the top wins.
        if (turkishUpper(box->itemText(i)).startsWith(wanted)) {
            box->setCurrentIndex(i);
            break;
        }
    }
    // The key is consumed even when nothing matches.
    return true;
}

// ---------------------------------------------------------------- DbComboBox

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_setting)
            notifyEdited();
    });
}

void DbComboBox::keyPressEvent(QKeyEvent* e)
{
    if (!m_typeAhead.keyPressed(this, e))
        QComboBox::keyPressEvent(e);
}

void DbComboBox::setItems(const QStringList& items)
{
    m_setting = true;
    clear();
    addItems(items);
    // After loading, no item is selected, so a null value shows as an empty box; m_setting keeps
    // these index changes from being reported.
    setCurrentIndex(-1);
    m_setting = false;
}

// Nothing selected, or an item with empty text, stores null.
QVariant DbComboBox::fieldValue() const { return currentIndex() < 0 ? QVariant() : textOrNull(currentText()); }

void DbComboBox::setFieldValue(const QVariant& v)
{
    m_setting = true;
    // A value not among the items selects nothing and shows an empty box.
    setCurrentIndex(v.isNull() ? -1 : findText(v.toString(), Qt::MatchExactly));
    m_setting = false;
}

// ---------------------------------------------------------------- DbLookupCombo

DbLookupCombo::DbLookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_setting)
            return;
        // The value stored is the item's key from itemData, not the text shown.
        m_value = index < 0 ? QVariant() : itemData(index);
        notifyEdited();
    });
}

void DbLookupCombo::setLookup(db::Dataset* list, const QString& keyField, const QString& displayField)
{
    // Connections to the previous list are removed so that its changes no longer reload this box.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_displayField = displayField;
    if (list) {
        connect(list, &db::Dataset::opened, this, &DbLookupCombo::reload);
        connect(list, &db::Dataset::closed, this, &DbLookupCombo::reload);
        connect(list, &db::Dataset::rowChanged, this, &DbLookupCombo::reload);
        connect(list, &db::Dataset::rowRemoved, this, &DbLookupCombo::reload);
    }
    reload();
}

void DbLookupCombo::reload()
{
    m_setting = true;
    clear();
    // Items come only from an open list in Browse state; otherwise the box is left empty.
    if (m_list && m_list->isOpen() && m_list->state() == db::Dataset::Browse) {
        // All rows are fetched so that every key can be chosen.
        m_list->fetchAll();
        const int key = m_list->fieldIndex(m_keyField);
        const int shown = m_list->fieldIndex(m_displayField);
        if (key >= 0 && shown >= 0) {
            for (int row = 0; row < m_list->rowCount(); ++row)
                addItem(m_list->valueAt(row, shown).toString(), m_list->valueAt(row, key));
        }
    }
    m_setting = false;
    // The stored value is selected again among the new items; a key no longer present shows
    // nothing but stays in m_value.
    showValue();
}

void DbLookupCombo::keyPressEvent(QKeyEvent* e)
{
    if (!m_typeAhead.keyPressed(this, e))
        QComboBox::keyPressEvent(e);
}

void DbLookupCombo::setFieldValue(const QVariant& v)
{
    // m_value is kept even when no item matches, so it shows once a later reload brings its key.
    m_value = v;
    showValue();
}

void DbLookupCombo::showValue()
{
    int index = -1;
    if (!m_value.isNull()) {
        for (int i = 0; i < count(); ++i) {
            const QVariant key = itemData(i);
            // Keys compare as variants or as text, so an integer 5 matches an item keyed "5".
            if (key == m_value || key.toString() == m_value.toString()) {
                index = i;
                break;
            }
        }
    }
    m_setting = true;
    setCurrentIndex(index);
    m_setting = false;
}

// ---------------------------------------------------------------- DbMemo

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves to the next field instead of inserting a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setting)
            notifyEdited();
    });
}

QVariant DbMemo::fieldValue() const { return textOrNull(toPlainText()); }

bool DbMemo::refuseUnstorable(const QString& text)
{
    const QString bad = firstUnstorableCharacter(text);
    if (bad.isEmpty())
        return false;
    // Told after the key or paste has been handled, outside the editor's own code.
    const QString message = unstorableCharacterMessage(bad);
    QMetaObject::invokeMethod(
        this, [this, message] { notifyRefused(message); }, Qt::QueuedConnection);
    return true;
}

void DbMemo::keyPressEvent(QKeyEvent* e)
{
    // A key whose text the code page cannot hold is dropped entirely.
    if (refuseUnstorable(e->text()))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void DbMemo::inputMethodEvent(QInputMethodEvent* e)
{
    // Text committed by an input method is checked too; the event is accepted so that it goes no
    // further.
    if (refuseUnstorable(e->commitString())) {
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void DbMemo::insertFromMimeData(const QMimeData* source)
{
    // A paste or drop containing any character the code page cannot hold is dropped as a whole.
    if (source && source->hasText() && refuseUnstorable(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DbMemo::setFieldValue(const QVariant& v)
{
    const QString s = v.isNull() ? QString() : v.toString();
    // An unchanged value leaves the text and the cursor alone.
    if (s == toPlainText())
        return;
    m_setting = true;
    setPlainText(s);
    m_setting = false;
}

// ---------------------------------------------------------------- DbCheckBox

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!m_setting)
            notifyEdited();
    });
}

void DbCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
}

// Always one of the two strings and never null, so an untouched box stores the unchecked value.
QVariant DbCheckBox::fieldValue() const { return isChecked() ? m_checked : m_unchecked; }

void DbCheckBox::setFieldValue(const QVariant& v)
{
    m_setting = true;
    // Any value other than the checked string, null included, unchecks the box.
    setChecked(!v.isNull() && v.toString() == m_checked);
    m_setting = false;
}

} // namespace ui
