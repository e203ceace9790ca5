#include "src/admission/screens/fhizmetdetay.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/messageservice.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace admission {

Fhizmetdetay::Fhizmetdetay(FhastaLogic& fhasta, QWidget* parent)
    : ui::Screen({screenname::fhizmetdetay, QStringLiteral("Hizmet Detayı"), {460, 260}, true}, parent),
      m_logic(own<FhizmetdetayLogic>(fhasta))
{
    namespace D = fields::HASTAKABULDETAY;
    using ui::Editor;
    auto* rows = new QFormLayout;
    // Whole numbers: a decimal point, a sign or a letter is refused with a word,
    // never dropped so that another number is left standing.
    ui::Form& form = makeForm(&m_logic.tdetay, fhasta.session().messages);
    form.addRows(
        rows,
        {
            {.caption = QStringLiteral("Hizmet Kod"), .field = D::HHIZMETKOD, .shownOnly = true},
            {.caption = QStringLiteral("Hizmet Adı"), .field = D::HIZMETADI},
            {.caption = QStringLiteral("İşlem Tarihi"), .kind = Editor::Date, .field = D::HISLEMTAR},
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
            {.caption = QStringLiteral("Hasta Fiyat"), .field = D::HHASFIYAT, .shownOnly = true},
        });
    m_adi = form.editorAs<ui::DbEdit>(D::HIZMETADI);
    m_islemTarihi = form.editorAs<ui::DbDateEdit>(D::HISLEMTAR);
    m_adet = form.editorAs<ui::DbEdit>(D::HADET);
    m_birimFiyat = form.editorAs<ui::DbEdit>(D::HHASBIRFIYAT);
    m_fiyat = form.editorAs<ui::DbEdit>(D::HHASFIYAT);
    m_fiyat->setDisplayFormat(QStringLiteral(",0.00"));
    m_fiyat->setAlignment(Qt::AlignRight);

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(ui::buttonRow({m_kaydet, m_cikis}));

    connect(m_adet, &QLineEdit::textEdited, this, [this] { m_adetChanged = true; });
    connect(m_birimFiyat, &QLineEdit::textEdited, this, [this] { m_birimChanged = true; });
    ui::onFocusOut(m_adet, [this] {
        if (std::exchange(m_adetChanged, false))
            m_logic.hadetLeft();
    });
    ui::onFocusOut(m_birimFiyat, [this] {
        if (std::exchange(m_birimChanged, false))
            m_logic.birimFiyatLeft();
    });
    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (binder()->checkComplete())
            m_logic.kaydet();
    });
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_logic, &FhizmetdetayLogic::focusIslemTarihi, this, [this] { m_islemTarihi->setFocus(); });
}

void Fhizmetdetay::formShow()
{
    m_adetChanged = m_birimChanged = false;
    m_logic.formShow();
}

void Fhizmetdetay::closeEvent(QCloseEvent* e)
{
    // Edits are never dropped unasked: OK stores them (the dialog stays open when
    // they cannot be stored), Cancel drops them.
    if (m_logic.tdetay.isEditing()) {
        if (m_logic.fhasta().session().messages.confirm(QStringLiteral("Uyarı"),
                                                        QStringLiteral("Değişiklikler kaydedilsin mi?"))) {
            if (!binder()->checkComplete() || !m_logic.kaydet()) {
                e->ignore();
                return;
            }
        } else {
            m_logic.tdetay.cancel();
        }
    }
    ui::Screen::closeEvent(e);
    emit dialogClosed();
}

} // namespace admission
