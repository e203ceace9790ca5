#include "fhizmetdetay.h"
#include "admission/fhastalogic.h"
#include "core/session.h"
#include "ui/buttonrow.h"
#include "ui/databinder.h"
#include "ui/dbeditors.h"
#include "ui/keypreview.h"
#include "ui/messageservice.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace admission {

Fhizmetdetay::Fhizmetdetay(FhastaLogic& fhasta, QWidget* parent) : ui::Screen(parent), m_logic(fhasta)
{
    setObjectName(QStringLiteral("fhizmetdetay"));
    setWindowTitle(QStringLiteral("Hizmet Detayı"));
    setEnterAsTab(true);
    resize(460, 260);
    m_binder = new ui::DataBinder(m_logic.tdetay, fhasta.session().messages, this);
    m_kod = new ui::DbEdit(this);
    m_kod->setReadOnly(true);
    m_kod->setFocusPolicy(Qt::NoFocus);
    m_adi = new ui::DbEdit(this);
    m_islemTarihi = new ui::DbDateEdit(this);
    // Whole numbers: a decimal point, a sign or a letter is refused with a word,
    // never dropped so that another number is left standing.
    m_adet = new ui::DbEdit(this);
    m_adet->setPattern(QStringLiteral("[0-9]*"),
                       QStringLiteral("Hasta Adet alanına \u201c%1\u201d yazılamaz: adet tam sayıdır, yalnız rakam "
                                      "yazınız (ondalık nokta, işaret ya da harf olmaz)!"));
    m_adet->setMaxLength(6);
    m_birimFiyat = new ui::DbEdit(this);
    m_birimFiyat->setPattern(QStringLiteral("[0-9]*"),
                             QStringLiteral("H. Birim Fiyat alanına \u201c%1\u201d yazılamaz: birim fiyat tam "
                                            "sayıdır, yalnız rakam yazınız!"));
    m_birimFiyat->setMaxLength(9);
    m_fiyat = new ui::DbEdit(this);
    m_fiyat->setDisplayFormat(QStringLiteral(",0.00"));
    m_fiyat->setAlignment(Qt::AlignRight);
    m_fiyat->setReadOnly(true);
    m_fiyat->setFocusPolicy(Qt::NoFocus);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Hizmet Kod"), m_kod);
    form->addRow(QStringLiteral("Hizmet Adı"), m_adi);
    form->addRow(QStringLiteral("İşlem Tarihi"), m_islemTarihi);
    form->addRow(QStringLiteral("Hasta Adet"), m_adet);
    form->addRow(QStringLiteral("H. Birim Fiyat"), m_birimFiyat);
    form->addRow(QStringLiteral("Hasta Fiyat"), m_fiyat);
    m_binder->bind(m_kod, QStringLiteral("HHIZMETKOD"));
    m_binder->bind(m_adi, QStringLiteral("HIZMETADI"));
    m_binder->bind(m_islemTarihi, QStringLiteral("HISLEMTAR"));
    m_binder->bind(m_adet, QStringLiteral("HADET"));
    m_binder->bind(m_birimFiyat, QStringLiteral("HHASBIRFIYAT"));
    m_binder->bind(m_fiyat, QStringLiteral("HHASFIYAT"));

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* buttons = ui::buttonRow({m_kaydet, m_cikis});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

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
        if (m_binder->checkComplete())
            m_logic.kaydet();
    });
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_logic, &FhizmetdetayLogic::focusIslemTarihi, this, [this] { m_islemTarihi->setFocus(); });
}

// The widgets go first: while they are destroyed they still report leaving
// fields, and the logic they report to must still be there.
Fhizmetdetay::~Fhizmetdetay()
{
    // The focus leaves first, then the binder goes (it watches its editors'
    // focus and must not see one that is half destroyed), then the widgets.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    delete m_binder;
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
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
            if (!m_binder->checkComplete() || !m_logic.kaydet()) {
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
