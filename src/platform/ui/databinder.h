#pragma once
// Connects editors to the fields of one dataset: the editors show the current
// row, and what the user types goes into the row at once (putting a browsing
// dataset into edit, or starting a new row when the dataset is empty).
#include "src/platform/ui/fieldeditor.h"
#include <QObject>
#include <functional>
#include <QString>
#include <QVector>
#include <memory>

namespace db {
class Dataset;
}

namespace ui {

class MessageService;

class DataBinder : public QObject {
    Q_OBJECT
public:
    DataBinder(db::Dataset& dataset, MessageService& messages, QObject* parent = nullptr);

    void bind(FieldEditor* editor, const QString& field);
    db::Dataset& dataset() const { return m_ds; }
    // Shows the current row in every editor again.
    void refresh();
    // True when every editor holds a value that can be stored; otherwise the
    // first incomplete editor gets the focus and its message is shown.
    bool checkComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        FieldEditor* editor;
        QString field;
        std::shared_ptr<const bool> alive;
    };
    // Forgets editors that are gone or being destroyed.
    void dropDeadEditors();
    void write(FieldEditor* editor, const QString& field);
    void refreshField(int col);
    void showInEditor(const Binding& b);
    void fieldsOpened();

    db::Dataset& m_ds;
    MessageService& m_messages;
    QVector<Binding> m_bindings;
    FieldEditor* m_writing = nullptr;
};

// Calls `changed` whenever the dataset opens, closes or its row changes (a
// picture or a label that shows one of its values), while `context` lives.
void followDataset(db::Dataset& dataset, QObject* context, const std::function<void()>& changed);

} // namespace ui
