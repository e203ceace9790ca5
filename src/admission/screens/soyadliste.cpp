#include "src/admission/screens/soyadliste.h"
#include "src/admission/fhastalogic.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/parts.h"
#include "fields.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace admission {

Soyadliste::Soyadliste(FhastaLogic& fhasta, QWidget* surname, QWidget* screen)
    : QWidget(screen), m_logic(fhasta), m_surname(surname), m_grid(new ui::DatasetGrid(m_logic.thliste, this))
{
    namespace P = fields::LHASTA;
    setObjectName(QStringLiteral("soyadliste"));
    m_grid->setListColumns({{.field = P::HSOYAD, .title = QStringLiteral("Soyad"), .width = 120},
                            {.field = P::HAD, .title = QStringLiteral("Ad"), .width = 110},
                            {.field = P::HBABAADI, .title = QStringLiteral("Baba Adı"), .width = 100}});
    ui::fillWith(this, m_grid);
    resize(360, 220);
    hide();
    m_surname->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    connect(&m_logic, &SoyadlisteLogic::shownChanged, this, &Soyadliste::setShown);
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, &m_logic, &SoyadlisteLogic::pick);
}

void Soyadliste::hideOnFocus(const QList<QWidget*>& fields)
{
    for (QWidget* w : fields) {
        if (w && !m_hiders.contains(w)) {
            m_hiders << w;
            w->installEventFilter(this);
        }
    }
}

void Soyadliste::setShown(bool on)
{
    if (on) {
        // Just under the surname field, over whatever lies there.
        QWidget* screen = parentWidget();
        const QPoint at = m_surname->mapTo(screen, QPoint(0, m_surname->height()));
        move(at);
        raise();
    }
    setVisible(on);
}

bool Soyadliste::fieldIsFull() const
{
    // A full field takes no further letter, so neither does the buffer: the
    // search never looks for more than a surname can hold.
    const auto* edit = qobject_cast<const QLineEdit*>(m_surname);
    return edit && !edit->hasSelectedText() && edit->text().size() >= edit->maxLength();
}

bool Soyadliste::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_surname) {
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            if (auto* edit = qobject_cast<QLineEdit*>(m_surname))
                m_logic.setBuffer(edit->text());
        } else if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace)
                m_logic.keyTyped({}, true);
            else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty()
                     && !fieldIsFull())
                m_logic.keyTyped(key->text());
        }
    } else if (watched == m_grid->view()) {
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
            m_logic.pick();
            return true;
        }
    } else if (type == QEvent::FocusIn && m_hiders.contains(static_cast<QWidget*>(watched))) {
        m_logic.hide();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace admission
