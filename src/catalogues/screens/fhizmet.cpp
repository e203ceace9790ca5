/*
 * Builds the services screen: a search line with two buttons above one grid over the logic's
 * service dataset. The name search belongs to the logic. When the logic's filter text changes,
 * searchChanged installs or removes a grid row filter that asks the logic which rows stay visible.
 * Column filters belong to the grid, so "Tüm Liste" and each opening clear them separately.
 * Drop-downs read the session's type, group and health-net type datasets.
 */
#include "src/catalogues/screens/fhizmet.h"
#include "fields.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/core/session.h"
#include "src/platform/ui/screennames.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogues {

namespace H = fields::LHIZMET;

Fhizmet::Fhizmet(core::Session& session, QWidget* parent)
    : CatalogueScreen({screenname::fhizmet, QStringLiteral("Hizmet Listesi"), {1100, 600}, false}, session.messages,
                      parent),
      m_logic(own<FhizmetLogic>(session))
{
    m_arama = new QLineEdit(this);
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setMaxLength(100);
    m_bul = new QPushButton(QStringLiteral("Bul (F5)"), this);
    m_tumListe = new QPushButton(QStringLiteral("Tüm Liste (F8)"), this);
    // Neither button takes Enter as a default button; formKeyDown runs the search for Return and
    // Enter in the search line instead.
    for (QPushButton* b : {m_bul, m_tumListe})
        b->setAutoDefault(false);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Hizmet Kod / Adı"), this));
    search->addWidget(m_arama, 1);
    search->addWidget(m_bul);
    search->addWidget(m_tumListe);

    m_grid = new CatalogueGrid(
        m_logic.thizmet,
        {[this] { return m_logic.post(); }, [this] { return m_logic.sil(); }, [this] { m_logic.formShow(); }}, this);
    m_grid->setObjectName(QStringLiteral("gthizmet"));
    addGrid(m_grid);
    core::Fveriler& v = session.fveriler;
    namespace T = fields::HIZMETTUR;
    namespace G = fields::HIZMETTURGRUP;
    // Price and points are built apart because they need right alignment, and the price also a
    // display format, beyond what editable() sets.
    ui::GridColumn fiyat = editable(H::OZELFIYAT, QStringLiteral("Özel Fiyat"), 90);
    fiyat.format = QStringLiteral(",0.00");
    fiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn puan = editable(H::PUAN, QStringLiteral("Puan"), 60);
    puan.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->setColumns({
        editable(H::HIZMETKOD, QStringLiteral("Kod"), 80),
        lookup(H::HIZMETGRUPKOD, QStringLiteral("Hizmet Tür"), 130, v.thizmettur, T::TURNO, T::TURADI),
        editable(H::HIZMETADI, QStringLiteral("Hizmet Adı"), 260),
        editable(H::AKTIF, QStringLiteral("A"), 30, ui::ColumnKind::Check),
        editable(H::HASTABASIFIYATLANDIR, QStringLiteral("H"), 30, ui::ColumnKind::Check),
        editable(H::PASIF, QStringLiteral("Pasif"), 45, ui::ColumnKind::Check),
        fiyat,
        lookup(H::ALTTURNO, QStringLiteral("Hizmet Tür Grup -1 "), 130, v.thizmetturgrup, G::ALTTURNO, G::ALTTURADI),
        lookup(H::ALTTURNO2, QStringLiteral("Hizmet Tür Grup -2"), 130, v.thizmetturgrup, G::ALTTURNO, G::ALTTURADI),
        editable(H::HIZMETACIKLAMA, QStringLiteral("Açıklama"), 180),
        puan,
        lookup(H::SNETTUR, QStringLiteral("Sağlık Net Tür"), 120, v.tsnettur, fields::SNETHIZMETTUR::TURNO,
               fields::SNETHIZMETTUR::TURADI),
        editable(H::SNETGONDER, QStringLiteral("Snet Gönder"), 80),
    });
    // The type drop-down shows each type with its colour.
    m_grid->delegate()->setLookupColour(1, T::TURRENK);
    // Indexes count the columns from zero in the order set above: 1 is "Hizmet Tür" and 9 is
    // "Açıklama". Inserting a column before them shifts both numbers.
    m_grid->delegate()->setMultiLine(9); // "Açıklama"
    // Every text and drop-down column can be filtered, ignoring case.
    m_grid->enableColumnFilters();
    // The logic gives an optional stored colour for each row; a row without one gets an empty
    // QColor.
    m_grid->model()->setRowColor([this](const db::Dataset&, int row) {
        const auto c = m_logic.rowColour(row);
        return c ? ui::colorFromStored(qlonglong(*c)) : QColor();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);

    connect(m_bul, &QPushButton::clicked, this, [this] { m_logic.bul(m_arama->text()); });
    connect(m_tumListe, &QPushButton::clicked, this, &Fhizmet::tumListe);
    connect(&m_logic, &FhizmetLogic::filterChanged, this, &Fhizmet::searchChanged);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Fhizmet::searchChanged()
{
    // An empty search removes the row filter altogether rather than installing one that passes
    // every row.
    if (m_logic.filterText().isEmpty())
        m_grid->setRowFilter(nullptr);
    else
        m_grid->setRowFilter([this](int row) { return m_logic.rowVisible(row); });
    // Runs after either branch so the grid checks its rows again against the new filter.
    m_grid->applyFilter();
}

void Fhizmet::tumListe()
{
    // Column filters live in the grid, so they are cleared here; the logic's own reset does not
    // reach them.
    m_grid->clearColumnFilters();
    m_logic.tumListe();
}

void Fhizmet::formShow()
{
    m_grid->clearColumnFilters(); // each opening starts with every service in sight
    m_logic.formShow();
    // The search line is emptied after the logic reloads and then takes focus, ready for typing.
    m_arama->clear();
    m_arama->setFocus();
}

bool Fhizmet::formKeyDown(QWidget* target, QKeyEvent* e)
{
    // Only unmodified keys, or keys on the keypad, are handled here; Shift+F5, for example, falls
    // through to the base screen.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        // F5 searches from anywhere. Return and Enter search only while the search line has focus,
        // so Enter in the grid keeps its grid meaning.
        if (e->key() == Qt::Key_F5
            || (target == m_arama && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))) {
            m_logic.bul(m_arama->text());
            return true;
        }
        if (e->key() == Qt::Key_F8) {
            tumListe();
            return true;
        }
    }
    // Every other key gets the common catalogue handling.
    return CatalogueScreen::formKeyDown(target, e);
}

} // namespace catalogues
