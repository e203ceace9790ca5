/*
 * Supplies the filter rows, the read and show helpers and the grid helpers that the service report
 * screens share, and ServiceChooser, a combo box that lists services from a dataset. readShared
 * and showShared look up by name every row made here (grup, tur, hizmet, ameliyat, tar1, tar2), so
 * they expect all six on the form. ServiceChooser keeps a two-column model that is refilled
 * whenever its dataset opens or closes. The service code is stored in a role on both columns, so
 * it can be found whichever column comes first.
 */
#include "src/lists/screens/servicereportfields.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dataset.h"
#include "src/platform/ui/dbeditors.h"
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStandardItemModel>
#include <QTreeView>

namespace lists {

namespace servicefields {

namespace D = fields::HASTAKABULDETAY;

ui::FormRow grupRow(db::Dataset& thizmetgrup)
{
    return {.caption = QStringLiteral("Hizmet Grupları"),
            .kind = ui::Editor::Lookup,
            .lookup = {&thizmetgrup, D::HHIZMETGRUPKOD, kGrupAdi},
            .name = kGrup};
}

ui::FormRow turRow(core::Session& session)
{
    return {
        .caption = QStringLiteral("Hizmet Grup Tür"),
        .kind = ui::Editor::Lookup,
        .lookup = {&session.fveriler.thizmetturgrup, fields::HIZMETTURGRUP::ALTTURNO, fields::HIZMETTURGRUP::ALTTURADI},
        .name = kTur};
}

ui::FormRow hizmetRow(ServiceChooser* chooser)
{
    return {.caption = QStringLiteral("Hizmetler"), .kind = ui::Editor::Widget, .widget = chooser, .name = kHizmet};
}

ui::FormRow ameliyatRow()
{
    // The caption is empty because the check box carries its own text.
    return {
        .caption = QString(), .kind = ui::Editor::Check, .boxText = QStringLiteral("Ameliyatlar"), .name = kAmeliyat};
}

ui::FormRow tar1Row() { return {.caption = QStringLiteral("İşlem Tarihi"), .kind = ui::Editor::Date, .name = kTar1}; }

ui::FormRow tar2Row() { return {.caption = QStringLiteral("/"), .kind = ui::Editor::Date, .name = kTar2}; }

void readShared(ui::Form& form, ServiceFilter& f)
{
    f.grup = form.editorAs<ui::DbLookupCombo>(kGrup)->fieldValue();
    f.tur = form.editorAs<ui::DbLookupCombo>(kTur)->fieldValue();
    // In NameFirstTyped mode this is whatever text was typed, even a code that is not in the list.
    f.hizmet = form.editorAs<ServiceChooser>(kHizmet)->code();
    f.ameliyat = form.editorAs<QCheckBox>(kAmeliyat)->isChecked();
    f.tar1 = form.editorAs<ui::DbDateEdit>(kTar1)->date();
    f.tar2 = form.editorAs<ui::DbDateEdit>(kTar2)->date();
}

void showShared(ui::Form& form, const ServiceFilter& f)
{
    form.editorAs<ui::DbLookupCombo>(kGrup)->setFieldValue(f.grup);
    form.editorAs<ui::DbLookupCombo>(kTur)->setFieldValue(f.tur);
    form.editorAs<ServiceChooser>(kHizmet)->setCode(f.hizmet);
    form.editorAs<QCheckBox>(kAmeliyat)->setChecked(f.ameliyat);
    form.editorAs<ui::DbDateEdit>(kTar1)->setDate(f.tar1);
    form.editorAs<ui::DbDateEdit>(kTar2)->setDate(f.tar2);
}

ui::GridColumn numberColumn(const QString& field, const QString& title, const QString& format)
{
    // A number column is 90 wide, right-aligned and displayed with the given format.
    ui::GridColumn c = ui::GridColumn::text(field, title, 90);
    c.format = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

void prepareGrid(ui::DatasetGrid* grid)
{
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

} // namespace servicefields

namespace {
// Both items of a row hold the code under this role.
constexpr int kCodeRole = Qt::UserRole + 1;
}

ServiceChooser::ServiceChooser(db::Dataset& list, Mode mode, QWidget* parent)
    : QComboBox(parent), m_list(&list), m_mode(mode)
{
    setObjectName(servicefields::kHizmet);
    auto* model = new QStandardItemModel(0, 2, this);
    setModel(model);
    auto* view = new QTreeView(this);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->header()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    setView(view);
    view->setMinimumWidth(420);
    // The first column is the code (100 wide) in CodeFirst mode and the name (280 wide) otherwise.
    view->setColumnWidth(0, mode == Mode::CodeFirst ? 100 : 280);
    if (mode == Mode::NameFirstTyped) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        // The code shows in the field: the name is the list's first column, the code its second.
        setModelColumn(1);
        // The typed code is limited to 20 characters.
        lineEdit()->setMaxLength(20);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            const int at = lineEdit()->cursorPosition();
            // Upper-cased by Turkish rules, so "i" becomes "İ". The cursor is put back where it
            // was, because setText moves it to the end.
            lineEdit()->setText(QLocale(QLocale::Turkish).toUpper(t));
            lineEdit()->setCursorPosition(at);
        });
    }
    // The list is rebuilt each time the dataset opens or closes.
    connect(&list, &db::Dataset::opened, this, &ServiceChooser::reload);
    connect(&list, &db::Dataset::closed, this, &ServiceChooser::reload);
    reload();
}

void ServiceChooser::reload()
{
    // The chosen code is kept across the rebuild and chosen again afterwards, if it can be found.
    const QString keep = code();
    auto* model = qobject_cast<QStandardItemModel*>(this->model());
    model->removeRows(0, model->rowCount());
    // An empty first entry: no service chosen.
    model->appendRow({new QStandardItem, new QStandardItem});
    if (m_list && m_list->isOpen()) {
        // All rows are fetched first, so rowCount covers the whole dataset.
        m_list->fetchAll();
        const int kod = m_list->fieldIndex(fields::HASTAKABULDETAY::HHIZMETKOD);
        const int ad = m_list->fieldIndex(fields::HASTAKABULDETAY::HIZMETADI);
        for (int r = 0; r < m_list->rowCount(); ++r) {
            const QString c = m_list->valueAt(r, kod).toString(), n = m_list->valueAt(r, ad).toString();
            auto* codeItem = new QStandardItem(c);
            auto* nameItem = new QStandardItem(n);
            codeItem->setData(c, kCodeRole);
            nameItem->setData(c, kCodeRole);
            // The column order follows the mode, and the role lets findData match on either
            // column.
            model->appendRow(m_mode == Mode::CodeFirst ? QList<QStandardItem*>{codeItem, nameItem}
                                                       : QList<QStandardItem*>{nameItem, codeItem});
        }
    }
    setCode(keep);
}

QString ServiceChooser::code() const
{
    if (m_mode == Mode::NameFirstTyped)
        return currentText().trimmed();
    // With no current item, the code is empty.
    return currentIndex() < 0 ? QString() : itemData(currentIndex(), kCodeRole).toString();
}

void ServiceChooser::setCode(const QString& code)
{
    // An empty code or one that is not found gives row 0, the empty entry; findData answers -1
    // when nothing matches.
    const int at = code.isEmpty() ? 0 : findData(code, kCodeRole);
    if (m_mode == Mode::NameFirstTyped) {
        setCurrentIndex(at > 0 ? at : 0);
        // The field still shows the code, even when no row matches it.
        setEditText(code);
        return;
    }
    setCurrentIndex(at > 0 ? at : 0);
}

void ServiceChooser::keyPressEvent(QKeyEvent* e)
{
    // Only CodeFirst mode empties on these keys; in typed mode they go on to edit the text.
    if (m_mode == Mode::CodeFirst && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
        setCode({});
        return;
    }
    QComboBox::keyPressEvent(e);
}

} // namespace lists
