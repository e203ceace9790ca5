/*
 * Builds the "Hasta Bilgileri" card: a form over the logic's patient dataset with Kaydet and Kapat
 * buttons. It also provides showPatientCard, which loads a patient into the registered card and
 * shows it modally. Province, district and institution lookups get their datasets through
 * withLists: two from the session's shared lists, one from the logic. Focus leaving T.C. or birth
 * date, and a province choice, are passed to the logic as in fhasta. On show, the logic is
 * activated before the focus goes to Soyad.
 */
#include "src/admission/screens/fhastadetay.h"
#include "src/core/session.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include "src/platform/ui/screenregistry.h"
#include <QComboBox>

namespace admission {

namespace {
namespace P = fields::LHASTA;

// Names only the key and display fields. The dataset comes from the withLists entry for ILKOD,
// which both birthplace and province use.
const ui::Lookup kProvinces{.key = fields::TIL::ILKOD, .display = fields::TIL::ILAD};

// The card's fields, one a line; the lookups take their lists from the screen.
const ui::FormRow kFields[] = {
    {.caption = QStringLiteral("Hasta No"), .field = P::HASTANO, .shownOnly = true},
    {.caption = QStringLiteral("Soyad"), .field = P::HSOYAD, .upper = true},
    {.caption = QStringLiteral("Ad"), .field = P::HAD, .upper = true},
    {.caption = QStringLiteral("Geliş Tarihi"), .kind = ui::Editor::Date, .field = P::HGELISTAR},
    {.caption = QStringLiteral("T.C. Kimlik No"),
     .field = P::HTCKIMLIK,
     .pattern = QStringLiteral("[0-9]{5} [0-9]{6}")},
    {.caption = QStringLiteral("Baba Adı"), .field = P::HBABAADI, .upper = true},
    {.caption = QStringLiteral("Doğum Tarihi"), .kind = ui::Editor::Date, .field = P::HDOGTAR},
    {.caption = QStringLiteral("Doğum Yeri"), .kind = ui::Editor::Lookup, .field = P::HDOGYER, .lookup = kProvinces},
    {.caption = QStringLiteral("Sicil No"), .field = P::HSICILNO, .upper = true},
    {.caption = QStringLiteral("Seri No"), .field = P::HSERINO, .upper = true},
    {.caption = QStringLiteral("Yakınlık"),
     .field = P::HYAKINLIK,
     .upper = true,
     .suggestions = {"EŞİ", "KENDİ", "KIZI", "OĞLU"}},
    {.caption = QStringLiteral("Sigortalı Durumu"),
     .kind = ui::Editor::Combo,
     .field = P::HSIGORTADURUM,
     .items = {"", "ÇALIŞAN", "EMEKLİ", "SSK KURUM PERSONELİ", "DİĞER"}},
    {.caption = QStringLiteral("Bağ. Yakınlık"), .field = P::BAGKURYAKINLIK, .upper = true},
    {.caption = QStringLiteral("Cinsiyet"), .kind = ui::Editor::Combo, .field = P::HCINSIYET, .items = {"E", "B"}},
    {.caption = QStringLiteral("Kurum"),
     .kind = ui::Editor::Lookup,
     .field = P::KURUMNO,
     .lookup = {.key = fields::TKURUM::KURUMNO, .display = fields::TKURUM::KURUMADI}},
    {.caption = QStringLiteral("Ev Tel"), .kind = ui::Editor::Phone, .field = P::HEVTEL},
    {.caption = QStringLiteral("İş Tel"), .kind = ui::Editor::Phone, .field = P::HISTEL},
    {.caption = QStringLiteral("Cep Tel"), .kind = ui::Editor::Phone, .field = P::HCEPTEL},
    {.caption = QStringLiteral("Email"), .field = P::HEMAIL},
    {.caption = QStringLiteral("Adres"), .kind = ui::Editor::Memo, .field = P::HADRES, .maxHeight = 70},
    {.caption = QStringLiteral("İl"), .kind = ui::Editor::Lookup, .field = P::HIL, .lookup = kProvinces},
    {.caption = QStringLiteral("İlçe"),
     .kind = ui::Editor::Lookup,
     .field = P::HILCE,
     .lookup = {.key = fields::TILCE::ILCEKOD, .display = fields::TILCE::ILCEAD}},
};
} // namespace

// The card closes after Kaydet only when the logic reports Saved. Any other result leaves it open
// with the entered data. Kapat closes it without saving.
Fhastadetay::Fhastadetay(core::Session& session, QWidget* parent)
    : ScreenWith({screenname::fhastadetay, QStringLiteral("Hasta Bilgileri"), {520, 640}, true}, parent, session),
      kaydet(button(QStringLiteral("Kaydet"), whenComplete([this] {
                        if (m_logic.kaydet() == FhastadetayLogic::SaveResult::Saved)
                            close();
                    }))),
      kapat(button(QStringLiteral("Kapat"), [this] { close(); }))
{
    // Each list is keyed by the key field that the lookups in kFields name: province, district and
    // institution.
    makeForm(&m_logic.thasta, session.messages)
        .withLists({{fields::TIL::ILKOD, &session.fveriler.til},
                    {fields::TILCE::ILCEKOD, &session.fveriler.tilce},
                    {fields::TKURUM::KURUMNO, &m_logic.tkurum}})
        .addLines(kFields);
    layOut({formLayout()}, {kaydet, kapat});
    // Unlike fhasta, the province is applied only on a list choice, not on focus out.
    connect(editorAs<QComboBox>(P::HIL), &QComboBox::activated, &m_logic, &FhastadetayLogic::ilChosen);
    ui::onFocusOut(editor(P::HTCKIMLIK), [this] { m_logic.tcLeft(); });
    ui::onFocusOut(editor(P::HDOGTAR), [this] { m_logic.birthDateLeft(); });
}

void Fhastadetay::formShow()
{
    m_logic.activated();
    editor(P::HSOYAD)->setFocus();
}

void showPatientCard(ui::ScreenRegistry& screens, qint64 hastano)
{
    // When screenAs gives no card, nothing is requested or shown.
    auto* card = screens.screenAs<Fhastadetay>(screenname::fhastadetay);
    if (!card)
        return;
    // The patient is requested before showModal, so formShow runs activated after the request.
    card->requestPatient(hastano);
    screens.showModal(screenname::fhastadetay);
}

} // namespace admission
