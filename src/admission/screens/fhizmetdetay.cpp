/*
 * Service line dialog. Its editors are bound to the logic's tdetay. The quantity and unit price
 * fields notify the logic once edited and left, and the logic can move the focus to the date
 * through focusIslemTarihi. Kaydet runs only when the form is complete. Closing with pending edits
 * asks whether to store them; the dialog stays open if they cannot be stored. dialogClosed is
 * emitted only after a close has gone through.
 */
#include "src/admission/screens/fhizmetdetay.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/messageservice.h"
#include <QCloseEvent>
#include <QLineEdit>

namespace admission {

namespace {
namespace D = fields::HASTAKABULDETAY;

// Whole numbers: a decimal point, a sign or a letter is refused with a word,
// never dropped so that another number is left standing.
const ui::FormRow kFields[] = {
    {.caption = QStringLiteral("Hizmet Kod"), .field = D::HHIZMETKOD, .shownOnly = true},
    {.caption = QStringLiteral("Hizmet Adı"), .field = D::HIZMETADI},
    {.caption = QStringLiteral("İşlem Tarihi"), .kind = ui::Editor::Date, .field = D::HISLEMTAR},
    {.caption = QStringLiteral("Hasta Adet"),
     .field = D::HADET,
     .pattern = QStringLiteral("[0-9]*"),
     .patternMessage = QStringLiteral("Hasta Adet alanına \u201c%1\u201d yazılamaz: adet tam sayıdır, yalnız "
                                      "rakam yazınız (ondalık nokta, işaret ya da harf olmaz)!"),
     .maxLength = 6},
    {.caption = QStringLiteral("H. Birim Fiyat"),
     .field = D::HHASBIRFIYAT,
     .pattern = QStringLiteral("[0-9]*"),
     .patternMessage = QStringLiteral("H. Birim Fiyat alanına \u201c%1\u201d yazılamaz: birim fiyat tam "
                                      "sayıdır, yalnız rakam yazınız!"),
     .maxLength = 9},
    {.caption = QStringLiteral("Hasta Fiyat"),
     .field = D::HHASFIYAT,
     .shownOnly = true,
     .format = QStringLiteral(",0.00"),
     .alignment = Qt::AlignRight},
};
} // namespace

Fhizmetdetay::Fhizmetdetay(FhastaLogic& fhasta, QWidget* parent)
    : ScreenWith({screenname::fhizmetdetay, QStringLiteral("Hizmet Detayı"), {460, 260}, true}, parent, fhasta),
      kaydet(button(QStringLiteral("Kaydet"), whenComplete([this] { m_logic.kaydet(); }))),
      cikis(button(QStringLiteral("Çıkış"), [this] { close(); }))
{
    makeForm(&m_logic.tdetay, fhasta.session().messages).addLines(kFields);
    layOut({formLayout()}, {kaydet, cikis});
    // The logic hears about a changed quantity or unit price only when the field is left after an
    // edit, not on every key.
    ui::onEditedAndLeft(editorAs<QLineEdit>(D::HADET), [this] { m_logic.hadetLeft(); });
    ui::onEditedAndLeft(editorAs<QLineEdit>(D::HHASBIRFIYAT), [this] { m_logic.birimFiyatLeft(); });
    connect(&m_logic, &FhizmetdetayLogic::focusIslemTarihi, this, [this] { editor(D::HISLEMTAR)->setFocus(); });
}

void Fhizmetdetay::formShow() { m_logic.formShow(); }

void Fhizmetdetay::closeEvent(QCloseEvent* e)
{
    // Edits are never dropped unasked: OK stores them (the dialog stays open when
    // they cannot be stored), Cancel drops them.
    if (m_logic.tdetay.isEditing()) {
        // Yes stores the edits and No drops them; either way, tdetay is no longer left mid-edit.
        if (m_logic.fhasta().session().messages.confirm(QStringLiteral("Uyarı"),
                                                        QStringLiteral("Değişiklikler kaydedilsin mi?"))) {
            // Completeness is checked before kaydet(), so an incomplete line is never sent to be
            // stored. Ignoring the event keeps the dialog and the edits in place.
            if (!binder()->checkComplete() || !m_logic.kaydet()) {
                e->ignore();
                return;
            }
        } else {
            // Cancelling returns tdetay to its stored values before the dialog closes.
            m_logic.tdetay.cancel();
        }
    }
    ui::Screen::closeEvent(e);
    // The ignored path returns earlier, so this signal fires only for a close that actually
    // happens.
    emit dialogClosed();
}

} // namespace admission
