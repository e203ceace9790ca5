#include "fhastadetay.h"
#include "core/session.h"
#include "ui/buttonrow.h"
#include "ui/databinder.h"
#include "ui/dbeditors.h"
#include "ui/screenregistry.h"
#include <QApplication>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace admission {

Fhastadetay::Fhastadetay(core::Session& session, QWidget* parent) : ui::Screen(parent), m_logic(session)
{
    setObjectName(QStringLiteral("fhastadetay"));
    setWindowTitle(QStringLiteral("Hasta Bilgileri"));
    setEnterAsTab(true);
    resize(520, 640);
    m_binder = new ui::DataBinder(m_logic.thasta, session.messages, this);

    auto text = [this](bool upper = false) {
        auto* e = new ui::DbEdit(this);
        e->setUpperCase(upper);
        return e;
    };
    auto province = [&] {
        auto* c = new ui::DbLookupCombo(this);
        c->setLookup(&session.fveriler.til, QStringLiteral("ILKOD"), QStringLiteral("ILAD"));
        return c;
    };
    auto phone = [this] {
        auto* e = new ui::DbMaskEdit(this);
        e->setTelephoneMask();
        return e;
    };
    auto* hastano = text();
    hastano->setReadOnly(true);
    hastano->setFocusPolicy(Qt::NoFocus);
    auto* tc = text();
    tc->setPattern(QStringLiteral("[0-9]{5} [0-9]{6}"));
    auto* yakinlik = text(true);
    auto* suggestions = new QCompleter(QStringList{"EŞİ", "KENDİ", "KIZI", "OĞLU"}, yakinlik);
    suggestions->setCaseSensitivity(Qt::CaseInsensitive);
    yakinlik->setCompleter(suggestions);
    auto* sigorta = new ui::DbComboBox(this);
    sigorta->setItems({"", "ÇALIŞAN", "EMEKLİ", "SSK KURUM PERSONELİ", "DİĞER"});
    auto* cinsiyet = new ui::DbComboBox(this);
    cinsiyet->setItems({"E", "B"});
    auto* kurum = new ui::DbLookupCombo(this);
    kurum->setLookup(&m_logic.tkurum, QStringLiteral("KURUMNO"), QStringLiteral("KURUMADI"));
    auto* il = province();
    auto* ilce = new ui::DbLookupCombo(this);
    ilce->setLookup(&session.fveriler.tilce, QStringLiteral("ILCEKOD"), QStringLiteral("ILCEAD"));

    auto* form = new QFormLayout;
    auto add = [&](const QString& label, QWidget* w, const QString& field) {
        form->addRow(label, w);
        m_binder->bind(dynamic_cast<ui::FieldEditor*>(w), field);
        m_editors.insert(field, w);
        w->setObjectName(field);
    };
    add(QStringLiteral("Hasta No"), hastano, "HASTANO");
    add(QStringLiteral("Soyad"), text(true), "HSOYAD");
    add(QStringLiteral("Ad"), text(true), "HAD");
    add(QStringLiteral("Geliş Tarihi"), new ui::DbDateEdit(this), "HGELISTAR");
    add(QStringLiteral("T.C. Kimlik No"), tc, "HTCKIMLIK");
    add(QStringLiteral("Baba Adı"), text(true), "HBABAADI");
    add(QStringLiteral("Doğum Tarihi"), new ui::DbDateEdit(this), "HDOGTAR");
    add(QStringLiteral("Doğum Yeri"), province(), "HDOGYER");
    add(QStringLiteral("Sicil No"), text(true), "HSICILNO");
    add(QStringLiteral("Seri No"), text(true), "HSERINO");
    add(QStringLiteral("Yakınlık"), yakinlik, "HYAKINLIK");
    add(QStringLiteral("Sigortalı Durumu"), sigorta, "HSIGORTADURUM");
    add(QStringLiteral("Bağ. Yakınlık"), text(true), "BAGKURYAKINLIK");
    add(QStringLiteral("Cinsiyet"), cinsiyet, "HCINSIYET");
    add(QStringLiteral("Kurum"), kurum, "KURUMNO");
    add(QStringLiteral("Ev Tel"), phone(), "HEVTEL");
    add(QStringLiteral("İş Tel"), phone(), "HISTEL");
    add(QStringLiteral("Cep Tel"), phone(), "HCEPTEL");
    add(QStringLiteral("Email"), text(), "HEMAIL");
    auto* adres = new ui::DbMemo(this);
    adres->setTabChangesFocus(true);
    adres->setMaximumHeight(70);
    add(QStringLiteral("Adres"), adres, "HADRES");
    add(QStringLiteral("İl"), il, "HIL");
    add(QStringLiteral("İlçe"), ilce, "HILCE");

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    auto* buttons = ui::buttonRow({m_kaydet, m_kapat});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(il, &QComboBox::activated, &m_logic, &HastaDetayLogic::ilChosen);
    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        if (m_binder->checkComplete() && m_logic.kaydet() == HastaDetayLogic::SaveResult::Saved)
            close();
    });
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
}

// The widgets go first: while they are destroyed they still report leaving
// fields, and the binder they report to must still be there.
Fhastadetay::~Fhastadetay()
{
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    delete m_binder;
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void Fhastadetay::formShow()
{
    m_logic.activated();
    editor(QStringLiteral("HSOYAD"))->setFocus();
}

void showPatientCard(ui::ScreenRegistry& screens, qint64 hastano)
{
    auto* card = screens.screenAs<Fhastadetay>(QStringLiteral("fhastadetay"));
    if (!card)
        return;
    card->requestPatient(hastano);
    screens.showModal(QStringLiteral("fhastadetay"));
}

} // namespace admission
