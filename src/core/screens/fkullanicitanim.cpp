#include "fkullanicitanim.h"
#include "core/session.h"
#include "ui/buttonrow.h"
#include "ui/databinder.h"
#include "ui/datasetgrid.h"
#include "ui/dbeditors.h"
#include "ui/keypreview.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

Fkullanicitanim::Fkullanicitanim(Session& session, QWidget* parent)
    : ui::Screen(parent), m_s(session), m_logic(session)
{
    setObjectName(QStringLiteral("fkullanicitanim"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    setEnterAsTab(true);
    resize(640, 620);

    m_grid = new ui::DatasetGrid(m_logic.tkullanici, this);
    ui::GridColumn sifre = ui::GridColumn::text(QStringLiteral("KULSIFRE"), QStringLiteral("Şifre"), 90);
    sifre.kind = ui::ColumnKind::Password;
    ui::GridColumn aktif = ui::GridColumn::text(QStringLiteral("AKTIF"), QStringLiteral("Aktif"), 50);
    aktif.kind = ui::ColumnKind::Check;
    aktif.alignment = Qt::AlignCenter;
    m_grid->setColumns({ui::GridColumn::text(QStringLiteral("KULADSOY"), QStringLiteral("Kullanıcı Adı Soyadı"), 250),
                        ui::GridColumn::text(QStringLiteral("KULADI"), QStringLiteral("Kullanıcı Adı"), 140),
                        sifre, aktif});
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    m_binder = new ui::DataBinder(m_logic.tkullanici, m_s.messages, this);
    m_kulno = new ui::DbEdit(this);
    m_kulno->setReadOnly(true);
    m_kulno->setFocusPolicy(Qt::NoFocus);
    m_kuladsoy = new ui::DbEdit(this);
    m_kuladi = new ui::DbEdit(this);
    m_kuladi->setPattern(QStringLiteral("[a-zA-Z0-9]+"));
    m_sifre = new ui::DbEdit(this);
    m_sifre->setPasswordHash();
    m_yenidenSifre = new QLineEdit(this);
    m_yenidenSifre->setMaxLength(20);
    ui::setHashEcho(m_yenidenSifre);
    m_aktif = new ui::DbCheckBox(QString(), this);
    m_servis = new ui::DbLookupCombo(this);
    m_servis->setLookup(&m_logic.tservis, QStringLiteral("SERVISNO"), QStringLiteral("SERVISADI"));
    m_doktor = new ui::DbLookupCombo(this);
    m_doktor->setLookup(&m_logic.tdoktor, QStringLiteral("DOKTORNO"), QStringLiteral("DOKTORADI"));

    m_binder->bind(m_kulno, QStringLiteral("KULNO"));
    m_binder->bind(m_kuladsoy, QStringLiteral("KULADSOY"));
    m_binder->bind(m_kuladi, QStringLiteral("KULADI"));
    m_binder->bind(m_sifre, QStringLiteral("KULSIFRE"));
    m_binder->bind(m_aktif, QStringLiteral("AKTIF"));
    m_binder->bind(m_servis, QStringLiteral("SERVISNO"));
    m_binder->bind(m_doktor, QStringLiteral("DOKTORNO"));

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    int row = 0;
    auto add = [&](const QString& label, QWidget* w) {
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Kullanıcı No"), m_kulno);
    add(QStringLiteral("Kullanıcı Adı Soyadı"), m_kuladsoy);
    add(QStringLiteral("Kullanıcı Adı"), m_kuladi);
    add(QStringLiteral("Şifre"), m_sifre);
    add(QStringLiteral("Yeniden Şifre"), m_yenidenSifre);
    add(QStringLiteral("Aktif"), m_aktif);
    add(QStringLiteral("Servis / Poliklinik"), m_servis);
    add(QStringLiteral("Doktor"), m_doktor);
    m_kulno->setMaximumWidth(100);

    m_yeni = new QPushButton(QStringLiteral("Yeni"), this);
    m_sil = new QPushButton(QStringLiteral("Sil"), this);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    auto* buttons = ui::buttonRow({m_yeni, m_sil, m_kaydet, m_vazgec});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Mevcut Haklar"), this));
    layout->addLayout(buttons);

    connect(m_yeni, &QPushButton::clicked, &m_logic, &FkullanicitanimLogic::yeni);
    connect(m_sil, &QPushButton::clicked, &m_logic, &FkullanicitanimLogic::sil);
    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (m_binder->checkComplete())
            m_logic.kaydet();
    });
    connect(m_vazgec, &QPushButton::clicked, &m_logic, &FkullanicitanimLogic::vazgec);
    connect(m_yenidenSifre, &QLineEdit::textEdited, &m_logic, &FkullanicitanimLogic::setYenidenSifre);
    connect(&m_logic, &FkullanicitanimLogic::screenStateChanged, this, &Fkullanicitanim::showState);
    connect(&m_logic, &FkullanicitanimLogic::focusKuladsoy, m_kuladsoy, [this] { m_kuladsoy->setFocus(); });
    ui::onFocusOut(m_servis, [this] { m_logic.servisLeft(); });
    showState();
}

void Fkullanicitanim::formShow() { m_logic.formShow(); }

void Fkullanicitanim::showState()
{
    if (m_yenidenSifre->text() != m_logic.yenidenSifre())
        m_yenidenSifre->setText(m_logic.yenidenSifre());
    m_kuladi->setEnabled(m_logic.kuladiEnabled());
}

} // namespace core
