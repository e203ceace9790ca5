/*
 * Builds the user definition screen: a grid of the logic's tkullanici rows above a form for the
 * chosen user, with service and doctor pickers filled from the logic's tservis and tdoktor
 * datasets. The repeat-password box is not bound to a field. Its typed text goes to the logic, and
 * whenever the logic signals a state change, showState copies the logic's value back and enables
 * or disables the user-name editor. The buttons and the service picker's focus-out call the logic
 * directly.
 */
#include "src/core/screens/fkullanicitanim.h"
#include "src/core/session.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include <QLabel>

namespace core {

namespace {
namespace K = fields::TKULLANICI;
using ui::ColumnKind;
using ui::Editor;

// The users, the password hidden.
const QVector<ui::GridColumn> kColumns = {
    {.field = K::KULADSOY, .title = QStringLiteral("Kullanıcı Adı Soyadı"), .width = 250},
    {.field = K::KULADI, .title = QStringLiteral("Kullanıcı Adı"), .width = 140},
    {.field = K::KULSIFRE, .title = QStringLiteral("Şifre"), .kind = ColumnKind::Password, .width = 90},
    {.field = K::AKTIF,
     .title = QStringLiteral("Aktif"),
     .kind = ColumnKind::Check,
     .width = 50,
     .alignment = Qt::AlignCenter},
};

// The chosen user's fields; "Yeniden Şifre" is the screen's own field (it is not stored).
const QString kYenidenSifre = QStringLiteral("yenidenSifre");

// The form rows appear in this order. The user number is only shown, not edited, and the pattern
// limits the user name to ASCII letters and digits.
const ui::FormRow kFields[] = {
    {.caption = QStringLiteral("Kullanıcı No"), .field = K::KULNO, .shownOnly = true, .maxWidth = 100},
    {.caption = QStringLiteral("Kullanıcı Adı Soyadı"), .field = K::KULADSOY},
    {.caption = QStringLiteral("Kullanıcı Adı"), .field = K::KULADI, .pattern = QStringLiteral("[a-zA-Z0-9]+")},
    {.caption = QStringLiteral("Şifre"), .field = K::KULSIFRE, .password = true},
    {.caption = QStringLiteral("Yeniden Şifre"), .kind = Editor::Widget, .name = kYenidenSifre},
    {.caption = QStringLiteral("Aktif"), .kind = Editor::Check, .field = K::AKTIF},
    {.caption = QStringLiteral("Servis / Poliklinik"),
     .kind = Editor::Lookup,
     .field = K::SERVISNO,
     .lookup = {.key = fields::TSERVIS::SERVISNO, .display = fields::TSERVIS::SERVISADI}},
    {.caption = QStringLiteral("Doktor"),
     .kind = Editor::Lookup,
     .field = K::DOKTORNO,
     .lookup = {.key = fields::TDOKTOR::DOKTORNO, .display = fields::TDOKTOR::DOKTORADI}},
};
} // namespace

Fkullanicitanim::Fkullanicitanim(Session& session, QWidget* parent)
    : ScreenWith({screenname::fkullanicitanim, QStringLiteral("Kullanıcı Tanımları"), {640, 620}, true}, parent,
                 session),
      grid(new ui::DatasetGrid(m_logic.tkullanici, this)),
      yenidenSifre(ui::passwordLine(this, kYenidenSifre, FkullanicitanimLogic::kMaxPasswordLength)),
      yeni(button(QStringLiteral("Yeni"), [this] { m_logic.yeni(); })),
      sil(button(QStringLiteral("Sil"), [this] { m_logic.sil(); })),
      kaydet(button(QStringLiteral("Kaydet"), whenComplete([this] { m_logic.kaydet(); }))),
      vazgec(button(QStringLiteral("Vazgeç"), [this] { m_logic.vazgec(); }))
{
    grid->setListColumns(kColumns);
    // Each lookup row's key field is paired here with the dataset that fills its list.
    makeForm(&m_logic.tkullanici, session.messages)
        .withLists({{fields::TSERVIS::SERVISNO, &m_logic.tservis}, {fields::TDOKTOR::DOKTORNO, &m_logic.tdoktor}})
        .addRows(kFields);
    layOut({{grid, 1}, formLayout(), new QLabel(QStringLiteral("Mevcut Haklar"), this)}, {yeni, sil, kaydet, vazgec});
    // textEdited is used rather than textChanged because it is not emitted for setText. The value
    // that showState writes back is therefore not sent to the logic again.
    connect(yenidenSifre, &QLineEdit::textEdited, &m_logic, &FkullanicitanimLogic::setYenidenSifre);
    connect(&m_logic, &FkullanicitanimLogic::screenStateChanged, this, &Fkullanicitanim::showState);
    connect(&m_logic, &FkullanicitanimLogic::focusKuladsoy, this, [this] { editor(K::KULADSOY)->setFocus(); });
    // Leaving the service picker always notifies the logic, whether or not the value changed.
    ui::onFocusOut(editor(K::SERVISNO), [this] { m_logic.servisLeft(); });
    // Called once here so the widgets match the logic before the logic sends any signal.
    showState();
}

void Fkullanicitanim::formShow() { m_logic.formShow(); }

void Fkullanicitanim::showState()
{
    // The text is written only when it differs, because setText on a QLineEdit moves the cursor to
    // the end while the user is typing.
    if (yenidenSifre->text() != m_logic.yenidenSifre())
        yenidenSifre->setText(m_logic.yenidenSifre());
    // The user-name editor's enabled state is worked out again on every state change, from the
    // logic's kuladiEnabled.
    editor(fields::TKULLANICI::KULADI)->setEnabled(m_logic.kuladiEnabled());
}

} // namespace core
