/*
 * Builds the doctors screen as one grid over the logic's doctor dataset. Saving, deleting and
 * reloading go to the logic through the three callbacks. Each column ties one field to a caption
 * and a width.
 */
#include "src/catalogues/screens/fdoktor.h"
#include "fields.h"
#include "src/platform/ui/screennames.h"

namespace catalogues {

Fdoktor::Fdoktor(core::Session& session, QWidget* parent)
    : OneGridScreen({screenname::fdoktor, QStringLiteral("Doktor & Sağlık Personeli Tanımları"), {1000, 520}, false},
                    session, parent)
{
    namespace D = fields::TDOKTOR;
    // The callbacks come in the order save, delete, reload. The service column is a drop-down over
    // the logic's clinic dataset: it stores SERVISNO and shows SERVISADI. The two check columns
    // edit their fields as ticks.
    m_grid = addOnlyGrid(
        m_logic.tdoktor,
        {[this] { return m_logic.post(); }, [this] { return m_logic.sil(); }, [this] { m_logic.formShow(); }},
        QStringLiteral("gtdoktor"),
        {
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
}

} // namespace catalogues
