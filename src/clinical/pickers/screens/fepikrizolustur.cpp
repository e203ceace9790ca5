/*
 * The composer window: a phrase list, a label showing the search line, and the edit box, all
 * driven by FepikrizolusturLogic. Keys reach formKeyDown, where typing in the list feeds the
 * search line and refilters, Enter or a double click picks a phrase, and Ctrl+Enter adds the line
 * to the library. The logic's signals drive the view: listChanged resets the model,
 * searchLineChanged updates the label, and degerChanged rewrites the edit box while m_showing is
 * set, so the box's own textChanged is not written back. done() collects the trimmed text as the
 * result.
 */
#include "src/clinical/pickers/screens/fepikrizolustur.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/typeaheadkeys.h"
#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clinical {

// The phrases the search line lets through, read from the logic.
class PhraseListModel : public QAbstractListModel {
public:
    PhraseListModel(FepikrizolusturLogic& logic, QObject* parent) : QAbstractListModel(parent), m_logic(logic) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: no item has children.
        return parent.isValid() ? 0 : m_logic.visibleCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // The row is a visible position, which the logic maps to its dataset row.
        return m_logic.visiblePhrase(index.row());
    }
    void refresh()
    {
        // An empty reset is enough because the logic has already replaced its visible rows; the
        // view asks for every row again.
        beginResetModel();
        endResetModel();
    }

private:
    FepikrizolusturLogic& m_logic;
};

Fepikrizolustur::Fepikrizolustur(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fepikrizolustur, QStringLiteral("Epikriz Oluşturma"), {640, 560}}, parent),
      m_logic(own<FepikrizolusturLogic>(session))
{
    m_model = new PhraseListModel(m_logic, this);
    m_liste = new QListView(this);
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setModel(m_model);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setUniformItemSizes(true);
    // The custom menu offers deleting the phrase under the pointer.
    m_liste->setContextMenuPolicy(Qt::CustomContextMenu);

    m_arama = new QLabel(this);
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setMinimumHeight(20);
    m_arama->setFrameShape(QFrame::StyledPanel);

    m_deger = new QPlainTextEdit(this);
    m_deger->setObjectName(QStringLiteral("deger"));
    m_deger->setMaximumHeight(140);

    m_ekle = new QPushButton(QStringLiteral("Ekle"), this);
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);

    auto* hints = new QHBoxLayout;
    for (const QString& hint : {QStringLiteral("F3- Liste"), QStringLiteral("F5- Epikiriz Kısım"),
                                QStringLiteral("Ctrl+Enter - Kütüphaneye ekler")})
        hints->addWidget(new QLabel(hint, this));
    hints->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_liste, 1);
    layout->addWidget(m_arama);
    layout->addWidget(m_deger);
    layout->addLayout(hints);
    layout->addLayout(ui::buttonRow({m_ekle, m_kapat}));

    connect(&m_logic, &FepikrizolusturLogic::listChanged, m_model, &PhraseListModel::refresh);
    // This is connected after the model refresh, so rowCount() already reflects the new list; the
    // reset drops the current index, and the first row is selected again so Enter picks without a
    // move.
    connect(&m_logic, &FepikrizolusturLogic::listChanged, this, [this] {
        if (m_model->rowCount() > 0 && !m_liste->currentIndex().isValid())
            m_liste->setCurrentIndex(m_model->index(0));
    });
    connect(&m_logic, &FepikrizolusturLogic::searchLineChanged, this,
            [this] { m_arama->setText(m_logic.searchLine().text()); });
    connect(&m_logic, &FepikrizolusturLogic::degerChanged, this, &Fepikrizolustur::showDeger);
    // While showDeger() fills the box the flag is set, so the logic's value is not written back to
    // itself.
    connect(m_deger, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_logic.setDeger(m_deger->toPlainText());
    });
    connect(m_liste, &QAbstractItemView::doubleClicked, this, [this] { chooseCurrent(false); });
    connect(m_liste, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_liste->indexAt(at);
        if (!index.isValid())
            return;
        // The clicked row is made current before the menu opens, so the highlighted phrase is the
        // one deleted.
        m_liste->setCurrentIndex(index);
        QMenu menu(this);
        QAction* sil = menu.addAction(QStringLiteral("Sil"));
        if (menu.exec(m_liste->viewport()->mapToGlobal(at)) == sil)
            m_logic.deletePhrase(index.row());
    });
    // The button adds the search line without the confirmation that Ctrl+Enter asks for.
    connect(m_ekle, &QPushButton::clicked, this, [this] { m_logic.addToLibrary(false); });
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
}

void Fepikrizolustur::showDeger()
{
    m_showing = true;
    m_deger->setPlainText(m_logic.deger());
    // The cursor goes to the end so typing continues after the phrase just added.
    m_deger->moveCursor(QTextCursor::End);
    m_showing = false;
}

void Fepikrizolustur::formShow()
{
    // The caption follows the section on each showing; it is empty for a section outside 1..5.
    setWindowTitle(FepikrizolusturLogic::caption(m_logic.section()));
    m_logic.formShow();
    m_liste->setFocus(Qt::OtherFocusReason);
}

void Fepikrizolustur::chooseCurrent(bool refilter)
{
    const QModelIndex current = m_liste->currentIndex();
    if (current.isValid())
        m_logic.choose(current.row(), refilter);
}

// F3, F5 and Ctrl+Enter work from anywhere in the window. Enter and type-ahead keys act only in
// the list, and for any other widget the function returns false.
bool Fepikrizolustur::formKeyDown(QWidget* target, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F3) {
        m_liste->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F5) {
        m_deger->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    // Ctrl+Enter is tested before plain Enter, which would otherwise choose the current phrase.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        m_logic.addToLibrary(true);
        return true;
    }
    if (target != m_liste)
        return false;
    if (enter) {
        chooseCurrent(true);
        return true;
    }
    if (ui::feedTypeAhead(m_logic.searchLine(), e)) {
        // The label is set here because applyFilter() emits only listChanged, not
        // searchLineChanged.
        m_arama->setText(m_logic.searchLine().text());
        m_logic.applyFilter();
        return true;
    }
    return false;
}

void Fepikrizolustur::done(int r)
{
    // The result is taken and the phrases closed before the base class finishes the dialog.
    m_result = m_logic.close();
    ui::Screen::done(r);
}

} // namespace clinical
