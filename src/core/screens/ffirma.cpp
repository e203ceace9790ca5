/*
 * Builds the facility definition screen: a form bound to the logic's tfirma dataset, with three
 * masked credential fields, and Kaydet, Vazgeç and Kapat buttons that hand their work to
 * FfirmaLogic. Showing the screen lets the logic prepare its data and puts focus on the title
 * field. A hide that the program causes lets the logic close the form.
 */
#include "src/core/screens/ffirma.h"
#include "src/core/session.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include <QHideEvent>

namespace core {

Ffirma::Ffirma(Session& session, QWidget* parent)
    : ScreenWith({screenname::ffirma, QStringLiteral("İşletme Tanımı"), {560, 560}, true}, parent, session),
      kaydet(button(QStringLiteral("Kaydet"), whenComplete([this] { m_logic.kaydet(); }))),
      vazgec(button(QStringLiteral("Vazgeç"), [this] { m_logic.vazgec(); })),
      kapat(button(QStringLiteral("Kapat"), [this] { close(); }))
{
    namespace F = fields::FIRMA;
    using ui::Editor;
    makeForm(&m_logic.tfirma, session.messages)
        .addRows({
            {.caption = QStringLiteral("İşletme Ünvanı"), .field = F::UNVAN},
            {.caption = QStringLiteral("Vergi Dairesi"), .field = F::VERGIDAR},
            {.caption = QStringLiteral("Vergi No"), .field = F::VERGINO},
            {.caption = QStringLiteral("Adres"), .kind = Editor::Memo, .field = F::ADRES, .lines = 3},
            {.caption = QStringLiteral("Tel-1"), .field = F::TEL1},
            {.caption = QStringLiteral("Tel-2"), .field = F::TEL2},
            {.caption = QStringLiteral("Fax"), .field = F::FAX},
            {.caption = QStringLiteral("Email"), .field = F::EMAIL},
            {.caption = QStringLiteral("İşletme Sahibi"), .field = F::ISIM},
            {.caption = QStringLiteral("Sağlık Kurum  Kodu"), .field = F::TESISKOD},
            {.caption = QStringLiteral("Sağlık Net Kullanıcı Adı"), .field = F::SAGNETKULLANICI},
            {.caption = QStringLiteral("Sağlık Net Şifre"), .field = F::SAGNETSIFRE, .password = true},
            {.caption = QStringLiteral("Gün Sonu Kullanıcı Adı"), .field = F::SAGBAKKUL},
            {.caption = QStringLiteral("Gün Sonu Şifre"), .field = F::SAGBAKSIFRE, .password = true},
            {.caption = QStringLiteral("Sağlık Net Protokol Şifre"), .field = F::SAGNETPRTSIFRE, .password = true},
        });
    layOut({formLayout(), ui::Part::space()}, {kaydet, vazgec, kapat});
}

void Ffirma::formShow()
{
    m_logic.formShow();
    // editor can give null, so focus is set only when the title field's editor exists.
    if (QWidget* first = editor(fields::FIRMA::UNVAN))
        first->setFocus();
}

void Ffirma::hideEvent(QHideEvent* e)
{
    ui::Screen::hideEvent(e);
    // Spontaneous hides come from the window system, for example when the window is minimised.
    // Only a hide that the program itself causes makes the logic close the form.
    if (!e->spontaneous())
        m_logic.formClose();
}

} // namespace core
