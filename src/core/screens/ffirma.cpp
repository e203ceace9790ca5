#include "src/core/screens/ffirma.h"
#include "src/core/session.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

Ffirma::Ffirma(Session& session, QWidget* parent)
    : ui::Screen({screenname::ffirma, QStringLiteral("İşletme Tanımı"), {560, 560}, true}, parent), m_s(session),
      m_logic(own<FfirmaLogic>(session))
{
    namespace F = fields::FIRMA;
    using ui::Editor;

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    makeForm(&m_logic.tfirma, m_s.messages)
        .addRows(
            form,
            {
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

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(ui::buttonRow({m_kaydet, m_vazgec, m_kapat}));

    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (binder()->checkComplete())
            m_logic.kaydet();
    });
    connect(m_vazgec, &QPushButton::clicked, &m_logic, &FfirmaLogic::vazgec);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
}

void Ffirma::formShow()
{
    m_logic.formShow();
    if (QWidget* first = editor(fields::FIRMA::UNVAN))
        first->setFocus();
}

void Ffirma::hideEvent(QHideEvent* e)
{
    ui::Screen::hideEvent(e);
    if (!e->spontaneous())
        m_logic.formClose();
}

} // namespace core
