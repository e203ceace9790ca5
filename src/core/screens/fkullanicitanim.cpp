#include "src/core/screens/fkullanicitanim.h"
#include "src/core/session.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

Fkullanicitanim::Fkullanicitanim(Session& session, QWidget* parent)
    : ui::Screen({screenname::fkullanicitanim, QStringLiteral("Kullanıcı Tanımları"), {640, 620}, true}, parent),
      m_s(session), m_logic(own<FkullanicitanimLogic>(session))
{
    namespace K = fields::TKULLANICI;

    m_grid = new ui::DatasetGrid(m_logic.tkullanici, this);
    ui::GridColumn sifre = ui::GridColumn::text(K::KULSIFRE, QStringLiteral("Şifre"), 90);
    sifre.kind = ui::ColumnKind::Password;
    ui::GridColumn aktif = ui::GridColumn::text(K::AKTIF, QStringLiteral("Aktif"), 50);
    aktif.kind = ui::ColumnKind::Check;
    aktif.alignment = Qt::AlignCenter;
    m_grid->setColumns({ui::GridColumn::text(K::KULADSOY, QStringLiteral("Kullanıcı Adı Soyadı"), 250),
                        ui::GridColumn::text(K::KULADI, QStringLiteral("Kullanıcı Adı"), 140), sifre, aktif});
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    m_yenidenSifre = new QLineEdit(this);
    m_yenidenSifre->setMaxLength(20);
    ui::setHashEcho(m_yenidenSifre);
    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    using ui::Editor;
    makeForm(&m_logic.tkullanici, m_s.messages)
        .addRows(form,
                 {
                     {.caption = QStringLiteral("Kullanıcı No"), .field = K::KULNO, .shownOnly = true, .maxWidth = 100},
                     {.caption = QStringLiteral("Kullanıcı Adı Soyadı"), .field = K::KULADSOY},
                     {.caption = QStringLiteral("Kullanıcı Adı"),
                      .field = K::KULADI,
                      .pattern = QStringLiteral("[a-zA-Z0-9]+")},
                     {.caption = QStringLiteral("Şifre"), .field = K::KULSIFRE, .password = true},
                     {.caption = QStringLiteral("Yeniden Şifre"), .kind = Editor::Widget, .widget = m_yenidenSifre},
                     {.caption = QStringLiteral("Aktif"), .kind = Editor::Check, .field = K::AKTIF},
                     {.caption = QStringLiteral("Servis / Poliklinik"),
                      .kind = Editor::Lookup,
                      .field = K::SERVISNO,
                      .lookup = {&m_logic.tservis, fields::TSERVIS::SERVISNO, fields::TSERVIS::SERVISADI}},
                     {.caption = QStringLiteral("Doktor"),
                      .kind = Editor::Lookup,
                      .field = K::DOKTORNO,
                      .lookup = {&m_logic.tdoktor, fields::TDOKTOR::DOKTORNO, fields::TDOKTOR::DOKTORADI}},
                 });

    m_yeni = new QPushButton(QStringLiteral("Yeni"), this);
    m_sil = new QPushButton(QStringLiteral("Sil"), this);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Mevcut Haklar"), this));
    layout->addLayout(ui::buttonRow({m_yeni, m_sil, m_kaydet, m_vazgec}));

    connect(m_yeni, &QPushButton::clicked, &m_logic, &FkullanicitanimLogic::yeni);
    connect(m_sil, &QPushButton::clicked, &m_logic, &FkullanicitanimLogic::sil);
    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (binder()->checkComplete())
            m_logic.kaydet();
    });
    connect(m_vazgec, &QPushButton::clicked, &m_logic, &FkullanicitanimLogic::vazgec);
    connect(m_yenidenSifre, &QLineEdit::textEdited, &m_logic, &FkullanicitanimLogic::setYenidenSifre);
    connect(&m_logic, &FkullanicitanimLogic::screenStateChanged, this, &Fkullanicitanim::showState);
    connect(&m_logic, &FkullanicitanimLogic::focusKuladsoy, this, [this] { kuladsoyEdit()->setFocus(); });
    ui::onFocusOut(servisCombo(), [this] { m_logic.servisLeft(); });
    showState();
}

ui::DbEdit* Fkullanicitanim::edit(const QString& field) const { return form().editorAs<ui::DbEdit>(field); }
ui::DbCheckBox* Fkullanicitanim::aktifCheck() const
{
    return form().editorAs<ui::DbCheckBox>(fields::TKULLANICI::AKTIF);
}
ui::DbLookupCombo* Fkullanicitanim::servisCombo() const
{
    return form().editorAs<ui::DbLookupCombo>(fields::TKULLANICI::SERVISNO);
}
ui::DbLookupCombo* Fkullanicitanim::doktorCombo() const
{
    return form().editorAs<ui::DbLookupCombo>(fields::TKULLANICI::DOKTORNO);
}

void Fkullanicitanim::formShow() { m_logic.formShow(); }

void Fkullanicitanim::showState()
{
    if (m_yenidenSifre->text() != m_logic.yenidenSifre())
        m_yenidenSifre->setText(m_logic.yenidenSifre());
    kuladiEdit()->setEnabled(m_logic.kuladiEnabled());
}

} // namespace core
