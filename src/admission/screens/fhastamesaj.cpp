/*
 * Note dialog. When shown, the memo takes the text returned by the logic's formShow(). Kaydet
 * passes the memo's plain text to the logic's kaydet() and then closes the dialog. Çıkış closes it
 * without storing.
 */
#include "src/admission/screens/fhastamesaj.h"
#include "src/platform/ui/screennames.h"
#include <QPlainTextEdit>

namespace admission {

Fhastamesaj::Fhastamesaj(FhastaLogic& fhasta, QWidget* parent)
    : ScreenWith({screenname::fhastamesaj, QStringLiteral("Mesaj"), {420, 220}}, parent, fhasta),
      text(ui::memo(this, QStringLiteral("mesaj"))),
      kaydet(button(QStringLiteral("Kaydet"), andClose([this] { m_logic.kaydet(text->toPlainText()); }))),
      cikis(button(QStringLiteral("Çıkış"), [this] { close(); }))
{
    layOut({{text, 1}}, {kaydet, cikis});
}

void Fhastamesaj::formShow()
{
    text->setPlainText(m_logic.formShow());
    text->setFocus();
}

} // namespace admission
