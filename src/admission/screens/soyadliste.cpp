/*
 * Surname quick list. It is a popup under the surname field, with a grid bound to the logic's
 * thliste. As an event filter on the surname field, it feeds typed letters, Backspace and focus
 * changes into the logic's buffer. In the grid, F5 picks. Focus entering any registered hider
 * field hides the list. Its visibility follows the logic's shownChanged.
 */
#include "src/admission/screens/soyadliste.h"
#include "src/admission/fhastalogic.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/parts.h"
#include "fields.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace admission {

namespace {
namespace P = fields::LHASTA;

const QVector<ui::GridColumn> kColumns = {
    {.field = P::HSOYAD, .title = QStringLiteral("Soyad"), .width = 120},
    {.field = P::HAD, .title = QStringLiteral("Ad"), .width = 110},
    {.field = P::HBABAADI, .title = QStringLiteral("Baba Adı"), .width = 100},
};
} // namespace

Soyadliste::Soyadliste(FhastaLogic& fhasta, QWidget* surname, QWidget* screen)
    : FieldPopup(surname, screen, QStringLiteral("soyadliste"), {360, 220}), m_logic(fhasta),
      m_grid(new ui::DatasetGrid(m_logic.thliste, this))
{
    m_grid->setListColumns(kColumns);
    ui::fillWith(this, m_grid);
    // One object filters both the surname field and the grid; eventFilter tells them apart by the
    // watched object.
    surname->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    connect(&m_logic, &SoyadlisteLogic::shownChanged, this, &Soyadliste::setShown);
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, &m_logic, &SoyadlisteLogic::pick);
}

void Soyadliste::hideOnFocus(const QList<QWidget*>& fields)
{
    for (QWidget* w : fields) {
        // Null entries and fields already listed are skipped, so no field gets a second filter.
        if (w && !m_hiders.contains(w)) {
            m_hiders << w;
            w->installEventFilter(this);
        }
    }
}

bool Soyadliste::fieldIsFull() const
{
    // A full field takes no further letter, so neither does the buffer: the
    // search never looks for more than a surname can hold.
    const auto* edit = qobject_cast<const QLineEdit*>(field());
    // With a selection, the typed key replaces text, so it is still counted. A key pressed in a
    // field already at maxLength is not added to the buffer.
    return edit && !edit->hasSelectedText() && edit->text().size() >= edit->maxLength();
}

bool Soyadliste::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == field()) {
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            // On entering or leaving the field, the buffer is reset to the field's actual text, so
            // it starts from what the field holds.
            if (auto* edit = qobject_cast<QLineEdit*>(field()))
                m_logic.setBuffer(edit->text());
        } else if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Backspace shortens the buffer. Keys with Ctrl or Alt, and keys that produce no text,
            // are not passed to the logic.
            if (key->key() == Qt::Key_Backspace)
                m_logic.keyTyped({}, true);
            else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty()
                     && !fieldIsFull())
                m_logic.keyTyped(key->text());
        }
    } else if (watched == m_grid->view()) {
        // F5 is consumed here so that the grid does not also act on it.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
            m_logic.pick();
            return true;
        }
    } else if (type == QEvent::FocusIn && m_hiders.contains(static_cast<QWidget*>(watched))) {
        m_logic.hide();
    }
    // Apart from F5 in the grid, every event goes on to FieldPopup's own filter.
    return FieldPopup::eventFilter(watched, event);
}

} // namespace admission
