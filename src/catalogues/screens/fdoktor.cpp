#include "src/catalogues/screens/fdoktor.h"
#include "fields.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/core/session.h"
#include "src/platform/ui/screennames.h"
#include <QVBoxLayout>

namespace catalogues {

Fdoktor::Fdoktor(core::Session& session, QWidget* parent)
    : CatalogueScreen({screenname::fdoktor, QStringLiteral("Doktor & Sağlık Personeli Tanımları"), {1000, 520}, false},
                      session.messages, parent),
      m_logic(own<FdoktorLogic>(session))
{
    namespace D = fields::TDOKTOR;
    m_grid = new CatalogueGrid(
        m_logic.tdoktor,
        {[this] { return m_logic.post(); }, [this] { return m_logic.sil(); }, [this] { m_logic.formShow(); }}, this);
    m_grid->setObjectName(QStringLiteral("gtdoktor"));
    addGrid(m_grid);
    m_grid->setColumns({
        editable(D::DOKTORNO, QStringLiteral("Doktor No"), 70),
        editable(D::DOKTORUNVAN, QStringLiteral("D. Ünvan"), 80),
        editable(D::DOKTORADI, QStringLiteral("Doktor Adı"), 200),
        lookup(D::SERVISNO, QStringLiteral("Servis / Poliklinik"), 180, m_logic.tservis, fields::TSERVIS::SERVISNO,
               fields::TSERVIS::SERVISADI),
        editable(D::DOKTORTESNO, QStringLiteral("Dr. Tescil No"), 100),
        editable(D::DOKTORTCKIMLIK, QStringLiteral("Tc Kimlik"), 100),
        editable(D::SERTIFIKAKOD, QStringLiteral("Sertifika Kod"), 90),
        editable(D::SAGLIKNETGONDERME, QStringLiteral("Sağ-Net Gönderme"), 130, ui::ColumnKind::Check),
        editable(D::AKTIF, QStringLiteral("Pasif"), 50, ui::ColumnKind::Check),
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
}

} // namespace catalogues
