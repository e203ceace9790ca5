#include "src/catalogues/screens/fservis.h"
#include "fields.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/core/session.h"
#include "src/platform/ui/screennames.h"
#include <QVBoxLayout>

namespace catalogues {

Fservis::Fservis(core::Session& session, QWidget* parent)
    : CatalogueScreen({screenname::fservis, QStringLiteral("Servis/Poliklinik Tanımları"), {760, 480}, false},
                      session.messages, parent),
      m_logic(own<FservisLogic>(session))
{
    namespace S = fields::TSERVIS;
    m_grid = new CatalogueGrid(
        m_logic.tservis,
        {[this] { return m_logic.post(); }, [this] { return m_logic.sil(); }, [this] { m_logic.formShow(); }}, this);
    m_grid->setObjectName(QStringLiteral("gtservis"));
    addGrid(m_grid);
    m_grid->setColumns({editable(S::SERVISADI, QStringLiteral("Servis / Poliklinik Adı"), 280),
                        editable(S::UZDALKOD, QStringLiteral("Uzmanlık Kod"), 100),
                        editable(S::RANARALIK, QStringLiteral("Rnd Aralık"), 80),
                        editable(S::KLINIKKOD, QStringLiteral("Klinik Kod"), 80),
                        editable(S::KLINIKSIRA, QStringLiteral("Klinik Sıra"), 80)});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
}

} // namespace catalogues
