#include "src/clinical/pickers/screens/fepikriztaniekle.h"
#include "fields.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/typeaheadkeys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace clinical {

Fepikriztaniekle::Fepikriztaniekle(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fepikriztaniekle, QStringLiteral("Epikriz Tanı Ekleme"), {720, 560}}, parent),
      m_logic(own<FepikriztaniekleLogic>(session))
{
    namespace K = fields::ICDKOD;
    m_grid = new ui::DatasetGrid(m_logic.ticd, this);
    m_grid->setObjectName(QStringLiteral("gticd"));
    ui::GridColumn aciklama = ui::GridColumn::text(K::ICDKODACIKLAMA, QStringLiteral("Açıklama"));
    aciklama.stretch = true;
    m_grid->setColumns({ui::GridColumn::text(K::ICDKODNO, QStringLiteral("ICD Kod"), 90), aciklama});

    m_arama = new QLabel(this);
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setMinimumHeight(20);
    m_arama->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_arama);
    layout->addWidget(new QLabel(QStringLiteral("Önceki ICD kodunu çağırmak için F2 tuşunu kullanınız"), this));

    connect(&m_logic, &FepikriztaniekleLogic::searchLineChanged, this,
            [this] { m_arama->setText(m_logic.searchLine().text()); });
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, [this] { chooseCurrent(); });
}

void Fepikriztaniekle::formShow()
{
    m_logic.formShow();
    m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void Fepikriztaniekle::chooseCurrent()
{
    if (m_target)
        m_logic.choose(*m_target);
}

bool Fepikriztaniekle::formKeyDown(QWidget* target, QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F2) {
        m_logic.recallLastSearch();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (target != m_grid->view())
            return false;
        chooseCurrent();
        return true;
    }
    if (ui::feedTypeAhead(m_logic.searchLine(), e)) {
        m_logic.applySearch();
        return true;
    }
    return false;
}

} // namespace clinical
