#include "src/admission/screens/fhastamesaj.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/screennames.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admission {

Fhastamesaj::Fhastamesaj(FhastaLogic& fhasta, QWidget* parent)
    : ui::Screen({screenname::fhastamesaj, QStringLiteral("Mesaj"), {420, 220}}, parent),
      m_logic(own<FhastamesajLogic>(fhasta))
{
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("mesaj"));
    m_text->setTabChangesFocus(true);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(ui::buttonRow({m_kaydet, m_cikis}));

    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        m_logic.kaydet(m_text->toPlainText());
        close();
    });
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
}

void Fhastamesaj::formShow()
{
    m_text->setPlainText(m_logic.formShow());
    m_text->setFocus();
}

} // namespace admission
