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
// The object names of the search fields, in FhastalisteField order.
const QString kFieldNames[kFhastalisteFields] = {"hkayno", "tcno", "soyad", "sicil", "seri"};
} // namespace

Fhastaliste::Fhastaliste(FhastaLogic& fhasta, QWidget* parent)
    : ScreenWith({screenname::fhastaliste, QStringLiteral("Hasta Listesi"), {980, 520}}, parent, fhasta),
      grid(new ui::DatasetGrid(m_logic.tliste, this)), ara(button(QStringLiteral("Ara (F12)"), [this] { search(); })),
      temizle(button(QStringLiteral("Temizle"), [this] { m_logic.temizle(); }))
{
    namespace P = fields::LHASTA;
    auto* searchFields = new QGridLayout;
    // The patient number is a whole number; a letter there could only fail the search.
    makeForm(nullptr, fhasta.session().messages)
        .addRows(searchFields,
                 {
                     {.caption = QStringLiteral("Hasta Kay. No"),
                      .upper = true,
                      .pattern = QStringLiteral("[0-9]*"),
                      .patternMessage =
                          QStringLiteral("Hasta Kay. No alanına \u201c%1\u201d yazılamaz: yalnız rakam yazınız!"),
                      .maxLength = 9,
                      .name = kFieldNames[0]},
                     {.caption = QStringLiteral("T.C. Kimlik No"),
                      .upper = true,
                      .pattern = QStringLiteral("[0-9]{5} [0-9]{6}"),
                      .name = kFieldNames[1]},
                     {.caption = QStringLiteral("Soyadı"), .upper = true, .name = kFieldNames[2]},
                     {.caption = QStringLiteral("Sicil No"), .upper = true, .name = kFieldNames[3]},
                     {.caption = QStringLiteral("Seri No"), .upper = true, .name = kFieldNames[4]},
                 },
                 3);
    // Beside the fields, as wide as their captions; the keys reach them, Tab does not.
    for (QPushButton* b : {ara, temizle}) {
        b->setMinimumWidth(0);
        b->setFocusPolicy(Qt::NoFocus);
    }
    searchFields->addWidget(ara, 1, 4);
    searchFields->addWidget(temizle, 1, 5);

    grid->setObjectName(QStringLiteral("gliste"));
    grid->setListColumns({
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
         .lookup = &m_logic.tkurum,
         .keyField = fields::TKURUM::KURUMNO,
         .displayField = fields::TKURUM::KURUMADI},
        {.field = P::HEVTEL, .title = QStringLiteral("Ev Tel"), .width = 90},
        {.field = P::HCEPTEL, .title = QStringLiteral("Cep Tel"), .width = 90},
    });
    layOut({searchFields, {grid, 1}});

    connect(&m_logic, &FhastalisteLogic::fieldsChanged, this, [this] {
        for (int i = 0; i < kFhastalisteFields; ++i) {
            if (field(FhastalisteField(i))->text() != m_logic.field(FhastalisteField(i)))
                field(FhastalisteField(i))->setText(m_logic.field(FhastalisteField(i)));
        }
    });
    connect(grid, &ui::DatasetGrid::rowDoubleClicked, this, &Fhastaliste::pick);
}

QLineEdit* Fhastaliste::field(FhastalisteField f) const { return editorAs<QLineEdit>(kFieldNames[int(f)]); }

void Fhastaliste::formShow()
{
    m_logic.formShow();
    // A search field takes no more than the searched column holds (the empty
    // list that the dialog opens with carries the column widths).
    namespace P = fields::LHASTA;
    const QString columns[kFhastalisteFields] = {QString(), P::HTCKIMLIK, P::HSOYAD, P::HSICILNO, P::HSERINO};
    for (int i = 0; i < kFhastalisteFields; ++i) {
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
    m_logic.ara();
}

void Fhastaliste::pick()
{
    if (m_logic.pick())
        close();
}

bool Fhastaliste::formKeyDown(QWidget* target, QKeyEvent* e)
{
    const int key = e->key();
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (key == Qt::Key_F12) {
        search();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (target == grid->view() && enter) {
        pick();
        return true;
    }
    for (int i = 0; i < kFhastalisteFields; ++i) {
        if (target != field(FhastalisteField(i)))
            continue;
        if (enter || key == Qt::Key_Down || key == Qt::Key_Up) {
            field(FhastalisteLogic::neighbour(FhastalisteField(i), key != Qt::Key_Up))->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace admission
