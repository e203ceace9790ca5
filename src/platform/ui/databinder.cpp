/*
 * Keeps a set of field editors in step with one dataset. Dataset signals (open, close, row move,
 * state change, row or field change) push the current row's values into the editors through
 * showInEditor. Each editor's edited callback sends its value back through write, which may start
 * a new row in an empty dataset. Every binding holds a shared liveness flag, and each pass over
 * the bindings first drops those whose flag reads false, so a destroyed editor is not touched.
 * m_writing marks the editor being stored, so the refresh that the store triggers does not
 * overwrite that editor's text.
 */
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

DataBinder::DataBinder(db::Dataset& dataset, MessageService& messages, QObject* parent)
    : QObject(parent), m_ds(dataset), m_messages(messages)
{
    // On open, editors first learn their field's metadata (a maximum length, say) and only then
    // receive values, so the value shown already respects the open field's limits.
    connect(&m_ds, &db::Dataset::opened, this, [this] {
        fieldsOpened();
        refresh();
    });
    connect(&m_ds, &db::Dataset::closed, this, &DataBinder::refresh);
    connect(&m_ds, &db::Dataset::currentRowChanged, this, &DataBinder::refresh);
    connect(&m_ds, &db::Dataset::stateChanged, this, &DataBinder::refresh);
    // A change to any row other than the current one leaves the editors alone, since they show
    // only the current row.
    connect(&m_ds, &db::Dataset::rowChanged, this, [this](int row) {
        if (row == m_ds.currentRow())
            refresh();
    });
    connect(&m_ds, &db::Dataset::fieldChanged, this, &DataBinder::refreshField);
}

void DataBinder::bind(FieldEditor* editor, const QString& field)
{
    // The alive flag is taken from the editor when it is bound; dropDeadEditors removes this
    // binding once the flag reads false.
    m_bindings.append({editor, field, editor->aliveFlag()});
    editor->edited = [this, editor, field] { write(editor, field); };
    // A refusal handler already set on the editor is kept; only an editor without one gets the
    // default warning through the message service.
    if (!editor->refused)
        editor->refused = [this](const QString& message) { m_messages.warning(QStringLiteral("Uyarı"), message); };
    editor->widget()->installEventFilter(this);
    if (m_ds.isOpen() && m_ds.fieldIndex(field) >= 0)
        editor->fieldOpened(m_ds.field(m_ds.fieldIndex(field)));
    // The new editor shows the current row at once rather than waiting for the next dataset
    // signal.
    showInEditor(m_bindings.last());
}

void DataBinder::dropDeadEditors()
{
    m_bindings.removeIf([](const Binding& b) { return !*b.alive; });
}

void DataBinder::fieldsOpened()
{
    dropDeadEditors();
    for (const Binding& b : std::as_const(m_bindings)) {
        const int col = m_ds.fieldIndex(b.field);
        if (col >= 0)
            b.editor->fieldOpened(m_ds.field(col));
    }
}

void DataBinder::showInEditor(const Binding& b)
{
    // The editor being written is skipped, so the value it has just stored is not pushed back into
    // it while the user is typing.
    if (b.editor == m_writing)
        return;
    QVariant v;
    // Null is shown when the dataset is closed, when there is neither a current row nor an edit in
    // progress, or when the field is not in the dataset. A row being edited shows its values even
    // with a negative current row.
    if (m_ds.isOpen() && (m_ds.currentRow() >= 0 || m_ds.isEditing()) && m_ds.fieldIndex(b.field) >= 0)
        v = m_ds.value(b.field);
    b.editor->setFieldValue(v);
}

void DataBinder::refresh()
{
    dropDeadEditors();
    for (const Binding& b : std::as_const(m_bindings))
        showInEditor(b);
}

void DataBinder::refreshField(int col)
{
    // fieldChanged may carry any column number; anything outside the field range is ignored.
    if (col < 0 || col >= m_ds.fieldCount())
        return;
    const QString name = m_ds.field(col).name;
    dropDeadEditors();
    for (const Binding& b : std::as_const(m_bindings)) {
        // Field names are matched case-insensitively, so a binding to "name" follows a dataset
        // column "NAME".
        if (b.field.compare(name, Qt::CaseInsensitive) == 0)
            showInEditor(b);
    }
}

void DataBinder::write(FieldEditor* editor, const QString& field)
{
    // An incomplete value (a half-typed pattern or date, say) is not stored; eventFilter and
    // checkComplete report it instead.
    if (!editor->isComplete())
        return;
    if (!m_ds.isOpen()) {
        // Nothing to write into: show the (empty) field again.
        editor->setFieldValue({});
        return;
    }
    // Set around the store so that refreshes triggered by setValue skip this editor. It is cleared
    // on both the success and the error path.
    m_writing = editor;
    try {
        // As with any data-aware form: editing an empty dataset starts a new row.
        if (!m_ds.isEditing() && m_ds.isEmpty())
            m_ds.append();
        m_ds.setValue(field, editor->fieldValue());
    } catch (const db::DbError& e) {
        m_writing = nullptr;
        ui::showDatabaseFailure(m_messages, e);
        return;
    }
    m_writing = nullptr;
}

bool DataBinder::checkComplete()
{
    dropDeadEditors();
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.editor->isComplete()) {
            // Only the first incomplete editor is reported, so the user gets one warning and the
            // focus lands where the correction is needed.
            b.editor->widget()->setFocus();
            m_messages.warning(QStringLiteral("Uyarı"), b.editor->incompleteMessage());
            return false;
        }
    }
    return true;
}

bool DataBinder::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that goes to another window (a message box, often the one telling
    // about this very field) is not leaving the field.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        dropDeadEditors();
        for (const Binding& b : std::as_const(m_bindings)) {
            if (b.editor->widget() != watched || b.editor->isComplete())
                continue;
            // Told after the focus has settled, and only if still incomplete then
            // (a "Vazgeç" may have put the stored value back meanwhile).
            QPointer<QWidget> w = b.editor->widget();
            FieldEditor* editor = b.editor;
            // Deferred by a zero timer so it runs after the focus change completes. The QPointer
            // becomes null if the widget is deleted meanwhile, and a hidden widget (on a closed
            // form) gets no warning.
            QTimer::singleShot(0, this, [this, w, editor] {
                if (!w || editor->isComplete() || !w->isVisible())
                    return;
                m_messages.warning(QStringLiteral("Uyarı"), editor->incompleteMessage());
                w->setFocus();
            });
        }
    }
    // The event is never consumed here; the widget still receives its focus-out.
    return QObject::eventFilter(watched, event);
}

void followDataset(db::Dataset& dataset, QObject* context, const std::function<void()>& changed)
{
    // Each connection is tied to context, so Qt removes it when context is destroyed.
    QObject::connect(&dataset, &db::Dataset::opened, context, changed);
    QObject::connect(&dataset, &db::Dataset::rowChanged, context, changed);
    QObject::connect(&dataset, &db::Dataset::closed, context, changed);
}

} // namespace ui
