/*
 * Patient search dialog. The five search editors are built from kSearchFields, three to a line,
 * and are not bound to any dataset. The grid is bound to the logic's tliste. The logic owns the
 * search values: search() copies the editors' text into it before ara(), and its fieldsChanged
 * signal makes showFields() copy them back. A pick from the grid closes the dialog only when the
 * logic accepts it. F12 searches from anywhere, and Enter, Up and Down move between the search
 * fields.
 */
#include "src/admission/screens/fhastaliste.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include <QGridLayout>
#include <QKeyEvent>

namespace admission {

namespace {
namespace P = fields::LHASTA;

// The object names of the search fields, in FhastalisteField order.
const QString kFieldNames[kFhastalisteFields] = {"hkayno", "tcno", "soyad", "sicil", "seri"};

// The search fields, three a line. The patient number is a whole number; a
// letter there could only fail the search.
const ui::FormRow kSearchFields[] = {
    {.caption = QStringLiteral("Hasta Kay. No"),
     .upper = true,
     .pattern = QStringLiteral("[0-9]*"),
     .patternMessage = QStringLiteral("Hasta Kay. No alanına \u201c%1\u201d yazılamaz: yalnız rakam yazınız!"),
     .maxLength = 9,
     .name = kFieldNames[0]},
    {.caption = QStringLiteral("T.C. Kimlik No"),
     .upper = true,
     .pattern = QStringLiteral("[0-9]{5} [0-9]{6}"),
     .name = kFieldNames[1]},
    {.caption = QStringLiteral("Soyadı"), .upper = true, .name = kFieldNames[2]},
    {.caption = QStringLiteral("Sicil No"), .upper = true, .name = kFieldNames[3]},
    {.caption = QStringLiteral("Seri No"), .upper = true, .name = kFieldNames[4]},
};

// The patients found; the institution is shown by its name.
const QVector<ui::GridColumn> kColumns = {
    {.field = P::HASTANO, .title = QStringLiteral("Hasta Kay. No"), .width = 80},
    {.field = P::HSOYAD, .title = QStringLiteral("Soyad"), .width = 110},
    {.field = P::HAD, .title = QStringLiteral("Ad"), .width = 100},
    {.field = P::HTCKIMLIK, .title = QStringLiteral("T.C. Kimlik No"), .width = 100},
    {.field = P::HBABAADI, .title = QStringLiteral("Baba Adı"), .width = 90},
    {.field = P::HDOGTAR, .title = QStringLiteral("Doğum Tar."), .width = 80},
    {.field = P::HSICILNO, .title = QStringLiteral("Sicil No"), .width = 80},
    {.field = P::HSERINO, .title = QStringLiteral("Seri No"), .width = 70},
    {.field = P::KURUMNO,
     .title = QStringLiteral("Kurum"),
     .kind = ui::ColumnKind::Lookup,
     .width = 120,
     .keyField = fields::TKURUM::KURUMNO,
     .displayField = fields::TKURUM::KURUMADI},
    {.field = P::HEVTEL, .title = QStringLiteral("Ev Tel"), .width = 90},
    {.field = P::HCEPTEL, .title = QStringLiteral("Cep Tel"), .width = 90},
};
} // namespace

// The logic is built on the fhasta logic passed in. Temizle only clears the logic's values; the
// editors follow through fieldsChanged and showFields().
Fhastaliste::Fhastaliste(FhastaLogic& fhasta, QWidget* parent)
    : ScreenWith({screenname::fhastaliste, QStringLiteral("Hasta Listesi"), {980, 520}}, parent, fhasta),
      grid(new ui::DatasetGrid(m_logic.tliste, this)), ara(button(QStringLiteral("Ara (F12)"), [this] { search(); })),
      temizle(button(QStringLiteral("Temizle"), [this] { m_logic.temizle(); }))
{
    auto* searchFields = new QGridLayout;
    // No dataset is given, so these editors hold plain text that only showFields() and search()
    // move to and from the logic. At three to a line, the five fields take two lines: three, then
    // two.
    makeForm(nullptr, fhasta.session().messages).addRows(searchFields, kSearchFields, 3);
    ui::besideFields(searchFields, 1, 4, {ara, temizle});
    grid->setObjectName(QStringLiteral("gliste"));
    // The map gives the Kurum lookup column its source, so a KURUMNO value is shown as the
    // matching KURUMADI from the logic's tkurum.
    grid->setListColumns(kColumns, {{fields::TKURUM::KURUMNO, &m_logic.tkurum}});
    layOut({searchFields, {grid, 1}});
    connect(&m_logic, &FhastalisteLogic::fieldsChanged, this, &Fhastaliste::showFields);
    connect(grid, &ui::DatasetGrid::rowDoubleClicked, this, &Fhastaliste::pick);
}

void Fhastaliste::showFields()
{
    for (int i = 0; i < kFhastalisteFields; ++i) {
        // Only a field whose text differs is written. QLineEdit::setText moves the cursor and
        // clears undo, so an unchanged field keeps its state as the user left it.
        if (field(FhastalisteField(i))->text() != m_logic.field(FhastalisteField(i)))
            field(FhastalisteField(i))->setText(m_logic.field(FhastalisteField(i)));
    }
}

// Editors are found by object name, with the enum value used as an index into kFieldNames. The
// FhastalisteField order must therefore match that array.
QLineEdit* Fhastaliste::field(FhastalisteField f) const { return editorAs<QLineEdit>(kFieldNames[int(f)]); }

void Fhastaliste::formShow()
{
    // The logic's formShow() runs first because the width loop below reads the fields of tliste.
    m_logic.formShow();
    // A search field takes no more than the searched column holds (the empty
    // list that the dialog opens with carries the column widths).
    const QString columns[kFhastalisteFields] = {QString(), P::HTCKIMLIK, P::HSOYAD, P::HSICILNO, P::HSERINO};
    for (int i = 0; i < kFhastalisteFields; ++i) {
        // The empty entry for the patient number gives -1, so that field keeps its maxLength of 9
        // from kSearchFields. A closed list or an unknown column also skips its field.
        const int col = !columns[i].isEmpty() && m_logic.tliste.isOpen() ? m_logic.tliste.fieldIndex(columns[i]) : -1;
        if (col >= 0)
            editorAs<ui::DbEdit>(kFieldNames[i])->fieldOpened(m_logic.tliste.field(col));
    }
    field(FhastalisteField::KayNo)->setFocus();
}

void Fhastaliste::search()
{
    // The fields are read as they stand (an upper-casing editor changes its
    // text after every key).
    for (int i = 0; i < kFhastalisteFields; ++i)
        m_logic.setField(FhastalisteField(i), field(FhastalisteField(i))->text());
    // ara() runs only after all five values are set, so it searches with every field as typed.
    m_logic.ara();
}

void Fhastaliste::pick()
{
    // When the logic refuses the pick, the dialog stays open with the list as it was.
    if (m_logic.pick())
        close();
}

bool Fhastaliste::formKeyDown(QWidget* target, QKeyEvent* e)
{
    const int key = e->key();
    // Any key with Shift, Ctrl or Alt is passed on. The keypad flag is masked out so that the
    // keypad Enter still counts as Enter.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (key == Qt::Key_F12) {
        search();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the grid picks the current row, just as a double click does.
    if (target == grid->view() && enter) {
        pick();
        return true;
    }
    for (int i = 0; i < kFhastalisteFields; ++i) {
        if (target != field(FhastalisteField(i)))
            continue;
        if (enter || key == Qt::Key_Down || key == Qt::Key_Up) {
            // Enter and Down move to the next field, and Up moves to the previous one, as
            // FhastalisteLogic::neighbour chooses.
            field(FhastalisteLogic::neighbour(FhastalisteField(i), key != Qt::Key_Up))->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Every other key goes on to the focused widget.
    return false;
}

} // namespace admission
