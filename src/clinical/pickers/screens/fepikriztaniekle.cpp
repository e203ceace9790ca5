/*
 * Diagnosis picker screen on QueryPicker: it owns its FepikriztaniekleLogic, lays the list out as
 * "gticd" with the F2 hint, and shows a fixed-width code column and a stretched description
 * column. Plain F2 asks the logic to recall the previous search.
 */
#include "src/clinical/pickers/screens/fepikriztaniekle.h"
#include "fields.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"
#include <QKeyEvent>

namespace clinical {

Fepikriztaniekle::Fepikriztaniekle(core::Session& session, QWidget* parent)
    : QueryPicker({screenname::fepikriztaniekle, QStringLiteral("Epikriz Tanı Ekleme"), {720, 560}}, parent),
      m_logic(own<FepikriztaniekleLogic>(session))
{
    namespace K = fields::ICDKOD;
    setUpPicker(m_logic, QStringLiteral("gticd"),
                QStringLiteral("Önceki ICD kodunu çağırmak için F2 tuşunu kullanınız"));
    ui::GridColumn aciklama = ui::GridColumn::text(K::ICDKODACIKLAMA, QStringLiteral("Açıklama"));
    aciklama.stretch = true;
    grid()->setColumns({ui::GridColumn::text(K::ICDKODNO, QStringLiteral("ICD Kod"), 90), aciklama});
}

void Fepikriztaniekle::chooseCurrent()
{
    // PickerCalls sets the target only for the length of one exec and clears it afterwards, so a
    // choice made outside a call is dropped.
    if (m_target)
        m_logic.choose(*m_target);
}

bool Fepikriztaniekle::formKeyDown(QWidget* target, QKeyEvent* e)
{
    // F2 with any modifier is not taken here and goes on to the base class's type-ahead handling.
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F2) {
        m_logic.recallLastSearch();
        return true;
    }
    return QueryPicker::formKeyDown(target, e);
}

} // namespace clinical
