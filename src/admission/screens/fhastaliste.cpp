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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace admission {

Fhastaliste::Fhastaliste(FhastaLogic& fhasta, QWidget* parent)
    : ui::Screen({screenname::fhastaliste, QStringLiteral("Hasta Listesi"), {980, 520}}, parent),
      m_logic(own<FhastalisteLogic>(fhasta)), m_fhasta(fhasta)
{

    auto* searchFields = new QGridLayout;
    ui::Form& form = makeForm(nullptr, m_fhasta.session().messages);
    // The patient number is a whole number; a letter there could only fail the search.
    form.addRows(
        searchFields,
        {
            {.caption = QStringLiteral("Hasta Kay. No"),
             .upper = true,
             .pattern = QStringLiteral("[0-9]*"),
             .patternMessage = QStringLiteral("Hasta Kay. No alanına \u201c%1\u201d yazılamaz: yalnız rakam yazınız!"),
             .maxLength = 9,
             .name = QStringLiteral("hkayno")},
            {.caption = QStringLiteral("T.C. Kimlik No"),
             .upper = true,
             .pattern = QStringLiteral("[0-9]{5} [0-9]{6}"),
             .name = QStringLiteral("tcno")},
            {.caption = QStringLiteral("Soyadı"), .upper = true, .name = QStringLiteral("soyad")},
            {.caption = QStringLiteral("Sicil No"), .upper = true, .name = QStringLiteral("sicil")},
            {.caption = QStringLiteral("Seri No"), .upper = true, .name = QStringLiteral("seri")},
        },
        3);
    const char* const names[kFhastalisteFields] = {"hkayno", "tcno", "soyad", "sicil", "seri"};
    for (int i = 0; i < kFhastalisteFields; ++i)
        m_fields[size_t(i)] = form.editorAs<ui::DbEdit>(QString::fromLatin1(names[i]));
    m_ara = new QPushButton(QStringLiteral("Ara (F12)"), this);
    m_temizle = new QPushButton(QStringLiteral("Temizle"), this);
    for (QPushButton* b : {m_ara, m_temizle}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    searchFields->addWidget(m_ara, 1, 4);
    searchFields->addWidget(m_temizle, 1, 5);

    m_grid = new ui::DatasetGrid(m_logic.tliste, this);
    m_grid->setObjectName(QStringLiteral("gliste"));
    ui::GridColumn kurum = ui::GridColumn::text(fields::LHASTA::KURUMNO, QStringLiteral("Kurum"), 120);
    kurum.kind = ui::ColumnKind::Lookup;
    kurum.lookup = &m_logic.tkurum;
    kurum.keyField = fields::TKURUM::KURUMNO;
    kurum.displayField = fields::TKURUM::KURUMADI;
    m_grid->setColumns({ui::GridColumn::text(fields::LHASTA::HASTANO, QStringLiteral("Hasta Kay. No"), 80),
                        ui::GridColumn::text(fields::LHASTA::HSOYAD, QStringLiteral("Soyad"), 110),
                        ui::GridColumn::text(fields::LHASTA::HAD, QStringLiteral("Ad"), 100),
                        ui::GridColumn::text(fields::LHASTA::HTCKIMLIK, QStringLiteral("T.C. Kimlik No"), 100),
                        ui::GridColumn::text(fields::LHASTA::HBABAADI, QStringLiteral("Baba Adı"), 90),
                        ui::GridColumn::text(fields::LHASTA::HDOGTAR, QStringLiteral("Doğum Tar."), 80),
                        ui::GridColumn::text(fields::LHASTA::HSICILNO, QStringLiteral("Sicil No"), 80),
                        ui::GridColumn::text(fields::LHASTA::HSERINO, QStringLiteral("Seri No"), 70), kurum,
                        ui::GridColumn::text(fields::LHASTA::HEVTEL, QStringLiteral("Ev Tel"), 90),
                        ui::GridColumn::text(fields::LHASTA::HCEPTEL, QStringLiteral("Cep Tel"), 90)});
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchFields);
    layout->addWidget(m_grid, 1);

    connect(m_ara, &QPushButton::clicked, this, &Fhastaliste::ara);
    connect(m_temizle, &QPushButton::clicked, &m_logic, &FhastalisteLogic::temizle);
    connect(&m_logic, &FhastalisteLogic::fieldsChanged, this, [this] {
        for (int i = 0; i < kFhastalisteFields; ++i) {
            if (m_fields[size_t(i)]->text() != m_logic.field(FhastalisteField(i)))
                m_fields[size_t(i)]->setText(m_logic.field(FhastalisteField(i)));
        }
    });
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, &Fhastaliste::pick);
}

QLineEdit* Fhastaliste::field(FhastalisteField f) const { return m_fields[size_t(f)]; }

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
            m_fields[size_t(i)]->fieldOpened(m_logic.tliste.field(col));
    }
    field(FhastalisteField::KayNo)->setFocus();
}

void Fhastaliste::ara()
{
    // The fields are read as they stand (an upper-casing editor changes its
    // text after every key).
    for (int i = 0; i < kFhastalisteFields; ++i)
        m_logic.setField(FhastalisteField(i), m_fields[size_t(i)]->text());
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
        ara();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (target == m_grid->view() && enter) {
        pick();
        return true;
    }
    for (int i = 0; i < kFhastalisteFields; ++i) {
        if (target != m_fields[size_t(i)])
            continue;
        if (enter || key == Qt::Key_Down || key == Qt::Key_Up) {
            field(FhastalisteLogic::neighbour(FhastalisteField(i), key != Qt::Key_Up))->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace admission
