#include "ffirma.h"
#include "core/session.h"
#include "ui/buttonrow.h"
#include "ui/databinder.h"
#include "ui/dbeditors.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

Ffirma::Ffirma(Session& session, QWidget* parent) : ui::Screen(parent), m_s(session), m_logic(session)
{
    setObjectName(QStringLiteral("ffirma"));
    setWindowTitle(QStringLiteral("İşletme Tanımı"));
    setEnterAsTab(true);
    resize(560, 560);

    m_binder = new ui::DataBinder(m_logic.tfirma, m_s.messages, this);
    enum Kind { Text, Memo, Secret };
    struct Field {
        const char* label;
        const char* column;
        Kind kind;
    };
    static const Field fields[] = {
        {"İşletme Ünvanı", "UNVAN", Text},
        {"Vergi Dairesi", "VERGIDAR", Text},
        {"Vergi No", "VERGINO", Text},
        {"Adres", "ADRES", Memo},
        {"Tel-1", "TEL1", Text},
        {"Tel-2", "TEL2", Text},
        {"Fax", "FAX", Text},
        {"Email", "EMAIL", Text},
        {"İşletme Sahibi", "ISIM", Text},
        {"Sağlık Kurum  Kodu", "TESISKOD", Text},
        {"Sağlık Net Kullanıcı Adı", "SAGNETKULLANICI", Text},
        {"Sağlık Net Şifre", "SAGNETSIFRE", Secret},
        {"Gün Sonu Kullanıcı Adı", "SAGBAKKUL", Text},
        {"Gün Sonu Şifre", "SAGBAKSIFRE", Secret},
        {"Sağlık Net Protokol Şifre", "SAGNETPRTSIFRE", Secret},
    };

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    int row = 0;
    for (const Field& f : fields) {
        const QString column = QString::fromLatin1(f.column);
        ui::FieldEditor* editor = nullptr;
        if (f.kind == Memo) {
            auto* memo = new ui::DbMemo(this);
            memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
            editor = memo;
        } else {
            auto* edit = new ui::DbEdit(this);
            if (f.kind == Secret)
                edit->setPasswordHash();
            editor = edit;
        }
        m_binder->bind(editor, column);
        m_editors.insert(column, editor->widget());
        form->addWidget(new QLabel(QString::fromUtf8(f.label), this), row, 0,
                        f.kind == Memo ? Qt::AlignTop : Qt::Alignment());
        form->addWidget(editor->widget(), row++, 1);
    }

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    auto* buttons = ui::buttonRow({m_kaydet, m_vazgec, m_kapat});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (m_binder->checkComplete())
            m_logic.kaydet();
    });
    connect(m_vazgec, &QPushButton::clicked, &m_logic, &FfirmaLogic::vazgec);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
}

void Ffirma::formShow()
{
    m_logic.formShow();
    if (QWidget* first = m_editors.value(QStringLiteral("UNVAN")))
        first->setFocus();
}

void Ffirma::hideEvent(QHideEvent* e)
{
    ui::Screen::hideEvent(e);
    if (!e->spontaneous())
        m_logic.formClose();
}

} // namespace core
