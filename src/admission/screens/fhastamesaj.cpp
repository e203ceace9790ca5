#include "src/admission/screens/fhastamesaj.h"
#include "src/platform/ui/screennames.h"
#include <QPlainTextEdit>

namespace admission {

Fhastamesaj::Fhastamesaj(FhastaLogic& fhasta, QWidget* parent)
    : ScreenWith({screenname::fhastamesaj, QStringLiteral("Mesaj"), {420, 220}}, parent, fhasta),
      text(new QPlainTextEdit(this)), kaydet(button(QStringLiteral("Kaydet"),
                                                    [this] {
                                                        m_logic.kaydet(text->toPlainText());
                                                        close();
                                                    })),
      cikis(button(QStringLiteral("Çıkış"), [this] { close(); }))
{
    text->setObjectName(QStringLiteral("mesaj"));
    text->setTabChangesFocus(true);
    layOut({{text, 1}}, {kaydet, cikis});
}

void Fhastamesaj::formShow()
{
    text->setPlainText(m_logic.formShow());
    text->setFocus();
}

} // namespace admission
