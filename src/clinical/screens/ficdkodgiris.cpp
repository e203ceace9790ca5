/*
 * The outpatient examination screen: a header with doctor and protocol number, an "Ayaktan Hasta"
 * tab of epikriz memo boxes bound to tepikriz1 beside two diagnosis grids, and the prescription
 * tab. Widgets pass user actions to FicdkodgirisLogic, which holds the datasets and rules, and the
 * screen reacts to its visitOpened and focusRequested signals. formShow opens the visit given by
 * the visit source, then fills the doctor list and applies the lock. Focus moves across the whole
 * application are watched so that leaving the doctor box or a grid reaches the logic. Printing and
 * the designer both first call EpikrizPrint::prepare for the current visit and doctor.
 */
#include "src/clinical/screens/ficdkodgiris.h"
#include "src/clinical/prescription/recetetab.h"
#include "src/clinical/clinicalcalls.h"
#include "src/clinical/ficdkodgirissql.h"
#include "src/core/session.h"
#include "src/onlineprotocol/screens/servicewaitdialog.h"
#include "src/platform/db/dberror.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/designer/reportdesigner.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screennames.h"
#include "fields.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace clinical {

namespace E = fields::EPIKRIZ;
namespace P = fields::POLIKLINIKTANI;

namespace {

// The cell editor of "ICD Kod": the code and a "…" button that opens the picker.
class IcdCellEditor : public QWidget {
public:
    explicit IcdCellEditor(QWidget* parent) : QWidget(parent)
    {
        edit = new QLineEdit(this);
        edit->setMaxLength(10);
        button = new QToolButton(this);
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("Tanı seç"));
        // NoFocus lets a click on the button leave the keyboard focus in the code edit.
        button->setFocusPolicy(Qt::NoFocus);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(edit, 1);
        l->addWidget(button);
        // The view focuses the editor when editing starts; the proxy forwards that focus to the
        // line edit, so typing goes straight into the code.
        setFocusProxy(edit);
    }
    QLineEdit* edit;
    QToolButton* button;
};

// Editors of the diagnosis grids: the code cell looks the code up through the
// logic, the fixed lists are drop-downs.
class DiagnosisDelegate : public QStyledItemDelegate {
public:
    // `mode` chooses which of the logic's two diagnosis grids this delegate edits; `pick` opens
    // the picker for that grid.
    DiagnosisDelegate(FicdkodgirisLogic& logic, DiagnosisMode mode, std::function<void()> pick, QObject* parent)
        : QStyledItemDelegate(parent), m_logic(logic), m_mode(mode), m_pick(std::move(pick))
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ui::GridColumn& c = column(index);
        // The ICD code column gets the composite editor whatever its kind; other columns are
        // chosen by kind.
        if (c.field == P::ICDKOD) {
            auto* e = new IcdCellEditor(parent);
            connect(e->button, &QToolButton::clicked, this, [this, e] {
                // The picker overwrites the row; what was typed in the cell is dropped.
                emit const_cast<DiagnosisDelegate*>(this)->closeEditor(e, QAbstractItemDelegate::NoHint);
                // Deferred to the event loop so the picker opens after the view has finished
                // closing this editor rather than from inside its click handler.
                QTimer::singleShot(0, this, [this] { m_pick(); });
            });
            return e;
        }
        if (c.kind == ui::ColumnKind::DropDown) {
            auto* box = new QComboBox(parent);
            box->addItems(c.items);
            return box;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString v = index.data(Qt::EditRole).toString();
        if (auto* e = dynamic_cast<IcdCellEditor*>(editor))
            e->edit->setText(v);
        else if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, box->findText(v)));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* e = dynamic_cast<IcdCellEditor*>(editor)) {
            // The code goes to the logic only when the user changed it or the row is newly
            // inserted, so an untouched code on a stored row triggers no lookup; the model is not
            // written here, icdTyped updates the row itself.
            if (e->edit->isModified() || m_logic.grid(m_mode).state() == db::Dataset::Insert)
                m_logic.icdTyped(m_mode, e->edit->text());
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // The item's text is stored, not its index: "E"/"H" or the Tip label.
            model->setData(index, box->currentText(), Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

private:
    static const ui::GridColumn& column(const QModelIndex& index)
    {
        // The grids' models are DatasetModels, whose column descriptions give the field and kind
        // for each view column.
        return static_cast<const ui::DatasetModel*>(index.model())->column(index.column());
    }
    FicdkodgirisLogic& m_logic;
    DiagnosisMode m_mode;
    std::function<void()> m_pick;
};

// True for the ancestor itself or any widget inside it; a null widget is never within.
bool within(const QWidget* ancestor, const QWidget* w) { return w && (w == ancestor || ancestor->isAncestorOf(w)); }

} // namespace

// The logic and print helper are constructed before any widget, because the forms and grids built
// below bind to the logic's datasets.
Ficdkodgiris::Ficdkodgiris(core::Session& session, ClinicalCalls* calls, QWidget* parent)
    : ui::Screen({screenname::ficdkodgiris, QStringLiteral("Poliklinik İşlemleri"), {1180, 760}}, parent), m_s(session),
      m_calls(calls), m_logic(own<FicdkodgirisLogic>(session)), m_print(own<EpikrizPrint>(session.ses))
{
    // Header: doctor, protocol numbers.
    m_doktor = new QComboBox(this);
    m_doktor->setObjectName(QStringLiteral("doktorsec"));
    m_doktor->setMinimumWidth(260);
    m_protokolEkle = new QPushButton(QStringLiteral("Protokol Ekle"), this);
    ui::prepareCommandButton(m_protokolEkle);
    m_protokolEkle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Doktor ( Zorunlu )"), this), 0, 0);
    header->addWidget(m_doktor, 0, 1);
    // Both rows are bound to the epikriz dataset; the protocol number accepts up to nine digits,
    // and the online number is read-only with "Protokol Ekle" beside it.
    makeForm(&m_logic.tepikriz1, session.messages)
        .addRows(header,
                 {{.caption = QStringLiteral("Protokol No ( Zorunlu )"),
                   .field = E::PROTOKOLNO,
                   .pattern = QStringLiteral("\\d{0,9}"),
                   .patternMessage = QStringLiteral("Protokol No rakam olmalıdır."),
                   .maxWidth = 120},
                  {.caption = QStringLiteral("Online Prt No"),
                   .field = E::ONLINEPRT,
                   .readOnly = true,
                   .maxWidth = 220,
                   .trailing = m_protokolEkle}},
                 3);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildTab(), QStringLiteral(" Ayaktan Hasta "));
    // The prescriptions are written under the epikriz row, which is stored first.
    m_recete = new ReceteTab(session, calls, m_tabs);
    m_tabs->addTab(m_recete, ReceteTab::tabCaption());
    // Before the prescription tab stores its rows it calls this; when the epikriz cannot be
    // posted, db::Abort stops the prescription save.
    m_recete->logic().postEpikriz = [this] {
        if (!m_logic.postEpikriz())
            throw db::Abort{};
    };
    // Each visit the logic opens is handed to the prescription tab with its lock flag, so both
    // tabs work on the same visit.
    connect(&m_logic, &FicdkodgirisLogic::visitOpened, this, [this](const VisitContext& c) {
        m_recete->open({qlonglong(c.hastasira), c.doktorno, c.htip, c.hmuatar, c.locked});
    });

    m_lab = new QPushButton(QStringLiteral("Lab Getir"), this);
    m_rad = new QPushButton(QStringLiteral("Rad Getir"), this);
    m_yazdir = new QPushButton(QStringLiteral("Epikriz Yazdır"), this);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(ui::buttonRow({m_lab, m_rad, m_yazdir, m_kaydet, m_cikis}));

    // Created once and passed to protokolEkle on every click.
    m_wait = new onlineprotocol::ServiceWaitDialog(this);

    connect(m_protokolEkle, &QPushButton::clicked, this, [this] { m_logic.protokolEkle(m_wait); });
    connect(m_lab, &QPushButton::clicked, this, [this] { m_logic.labGetir(); });
    connect(m_rad, &QPushButton::clicked, this, [this] { m_logic.radGetir(); });
    connect(m_yazdir, &QPushButton::clicked, this, &Ficdkodgiris::printEpikriz);
    connect(m_kaydet, &QPushButton::clicked, this, [this] { m_logic.kaydet(); });
    // Closing goes through closeEvent, where canClose may keep the screen open.
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    // An application-wide signal; focusChanged filters it down to moves inside this screen.
    connect(qApp, &QApplication::focusChanged, this, &Ficdkodgiris::focusChanged);
    // The protocol number editor is the default target; the two grid values redirect to the grid
    // views.
    connect(&m_logic, &FicdkodgirisLogic::focusRequested, this, [this](FicdkodgirisLogic::Focus f) {
        QWidget* w = editor(E::PROTOKOLNO);
        if (f == FicdkodgirisLogic::Focus::FinalGrid)
            w = m_kesinTani->view();
        else if (f == FicdkodgirisLogic::Focus::PreliminaryGrid)
            w = m_onTani->view();
        // Nothing is focused when the protocol editor is not found.
        if (w)
            w->setFocus(Qt::OtherFocusReason);
    });
}

QWidget* Ficdkodgiris::buildTab()
{
    auto* page = new QWidget(this);
    auto* texts = new QGridLayout;
    using ui::Editor;
    // Builds a memo row, two lines high unless `lines` says otherwise (the summary uses 3).
    auto memo = [](const QString& caption, const QString& field, int lines = 2) {
        return ui::FormRow{.caption = caption, .kind = Editor::Memo, .field = field, .lines = lines};
    };
    // Rows are laid out in this order from row 0, so Şikayeti is row 0 and the summary row 8; the
    // composer list below depends on these numbers.
    makeForm(&m_logic.tepikriz1, m_s.messages)
        .addRows(texts,
                 {memo(QStringLiteral("Şikayeti"), E::SIKAYETI),
                  memo(QStringLiteral("Hikayesi"), E::HIKAYESI),
                  memo(QStringLiteral("Özgeçmiş"), E::OZGECMIS),
                  memo(QStringLiteral("Soygeçmiş"), E::SOYGECMIS),
                  memo(QStringLiteral("Fizik Muayene"), E::FIZIKMUAYENE),
                  memo(QStringLiteral("Laboratuvar"), E::LABACIKLAMA),
                  memo(QStringLiteral("Radyoloji"), E::RADACIKLAMA),
                  memo(QStringLiteral("EKG"), E::EKGACIKLAMA),
                  memo(QStringLiteral("Takibin Sonucu- Özet Epikriz ( Zorunlu )"), E::YNOT, 3),
                  {.caption = QStringLiteral("Taburcu Durum ( Zorunlu )"),
                   .kind = Editor::Lookup,
                   .field = E::TABURCUDURUM,
                   .lookup = {&m_logic.ttaburcu, fields::TTABURCUDURUM::DURUMNO, fields::TTABURCUDURUM::DURUMADI}}});
    // The composer buttons in a column of their own, beside their boxes (rows as above).
    const QList<std::tuple<int, QString, QString>> composers{
        {0, QStringLiteral("Şikayet Oluşturma (F3)"), E::SIKAYETI},
        {2, QStringLiteral("Özgeçmiş Oluşturma (F3)"), E::OZGECMIS},
        {3, QStringLiteral("Soygeçmiş Oluşturma (F3 )"), E::SOYGECMIS},
        {4, QStringLiteral("Fizik M. Oluşturma (F3 )"), E::FIZIKMUAYENE},
        {8, QStringLiteral("Özet Oluşturma (F3 )"), E::YNOT}};
    // Each composer button sits in column 2 on its box's row; inserting a memo above one shifts
    // its row and needs the numbers above changed.
    for (const auto& [row, caption, field] : composers) {
        auto* b = new QPushButton(caption, this);
        // Not auto-default and not focusable, so Enter in a memo never presses one and a click
        // leaves the focus in the box.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, f = field] { compose(f); });
        texts->addWidget(b, row, 2, Qt::AlignTop);
    }
    texts->setColumnStretch(1, 1);
    // Column 0 holds captions and column 1 the editors; the lookup row and empty cells fail the
    // casts and are skipped.
    for (int row = 0; row < texts->rowCount(); ++row) {
        QLayoutItem* item = texts->itemAtPosition(row, 0);
        // Captions set to the top of their box keep room above capitals with dots (Ö, İ).
        if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
            label->setContentsMargins(0, 3, 0, 0);
        item = texts->itemAtPosition(row, 1);
        if (auto* box = item ? qobject_cast<QPlainTextEdit*>(item->widget()) : nullptr)
            box->setMinimumWidth(320);
    }
    // Maps each composer box to its field; formKeyDown sends F3 only when the key's target is one
    // of these widgets.
    m_composerBoxes = {{editor(E::SIKAYETI), E::SIKAYETI},
                       {editor(E::OZGECMIS), E::OZGECMIS},
                       {editor(E::SOYGECMIS), E::SOYGECMIS},
                       {editor(E::FIZIKMUAYENE), E::FIZIKMUAYENE},
                       {editor(E::YNOT), E::YNOT}};
    // With this on, Tab moves to the next field instead of typing a tab character; with the loop
    // below it covers all nine memo boxes.
    for (QWidget* memo : m_composerBoxes.keys()) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(memo))
            m->setTabChangesFocus(true);
    }
    for (const QString& f : {E::HIKAYESI, E::LABACIKLAMA, E::RADACIKLAMA, E::EKGACIKLAMA}) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(editor(f)))
            m->setTabChangesFocus(true);
    }

    auto* grids = new QVBoxLayout;
    grids->addWidget(buildGrid(DiagnosisMode::Preliminary, QStringLiteral("Ön Tanı - Ayırıcı Tanı ( Zorunlu )")), 1);
    grids->addWidget(buildGrid(DiagnosisMode::Final, QStringLiteral("Kesin Tanı ( Zorunlu )")), 1);

    // The memo column takes three parts of the width and the grids two.
    auto* l = new QHBoxLayout(page);
    l->addLayout(texts, 3);
    l->addLayout(grids, 2);
    return page;
}

QWidget* Ficdkodgiris::buildGrid(DiagnosisMode mode, const QString& title)
{
    // The mode decides the object name, the last column and its drop-down items.
    const bool final = mode == DiagnosisMode::Final;
    auto* box = new QGroupBox(title, this);
    auto* grid = new ui::DatasetGrid(m_logic.grid(mode), box);
    grid->setObjectName(final ? QStringLiteral("tkesintani") : QStringLiteral("tontani"));
    // Both text columns are made editable; the code goes through the delegate's lookup, the
    // description is written directly.
    ui::GridColumn kod = ui::GridColumn::text(P::ICDKOD, QStringLiteral("ICD Kod"), 90);
    kod.readOnly = false;
    ui::GridColumn aciklama = ui::GridColumn::text(P::ICDACIKLAMA, QStringLiteral("Açıklama"));
    aciklama.stretch = true;
    aciklama.readOnly = false;
    // Final diagnoses end with "Bir. T" (E or H), preliminary ones with "Tip" (Ön Tanı or Ayırıcı
    // Tanı).
    ui::GridColumn last = final ? ui::GridColumn::text(P::BIRINCILTANI, QStringLiteral("Bir. T"), 60)
                                : ui::GridColumn::text(P::TIP, QStringLiteral("Tip"), 110);
    last.kind = ui::ColumnKind::DropDown;
    last.readOnly = false;
    last.items = final ? QStringList{QStringLiteral("E"), QStringLiteral("H")}
                       : QStringList{QStringLiteral("Ön Tanı"), QStringLiteral("Ayırıcı Tanı")};
    grid->setColumns({kod, aciklama, last});
    // Parented to the grid, so the delegate lives exactly as long as it.
    grid->view()->setItemDelegate(new DiagnosisDelegate(
        m_logic, mode, [this, mode] { pick(mode); }, grid));
    // AnyKeyPressed lets typing start an edit; applyLock restores these same triggers when the
    // visit is editable.
    grid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    grid->view()->setToolTip(QStringLiteral("Insert: yeni satır, Ctrl+Delete: sil, F2: düzelt, Enter: kaydet"));
    // An invoiced visit opens no picker on double click; pick also refuses a locked visit.
    connect(grid, &ui::DatasetGrid::rowDoubleClicked, this, [this, mode] {
        if (!m_logic.isInvoiced())
            pick(mode);
    });
    if (final)
        m_kesinTani = grid;
    else
        m_onTani = grid;

    // The navigator: insert, delete, post, cancel.
    auto* nav = new QHBoxLayout;
    const QList<std::pair<QString, QString>> buttons{
        {QStringLiteral("+"), QStringLiteral("Yeni satır (Insert)")},
        {QStringLiteral("−"), QStringLiteral("Satırı sil (Ctrl+Delete)")},
        {QStringLiteral("✓"), QStringLiteral("Satırı kaydet")},
        {QStringLiteral("✗"), QStringLiteral("Satırdaki değişikliği bırak")}};
    // `made` is indexed in the order of `buttons` for the connects below; m_navigator gathers the
    // buttons of both grids so applyLock can disable them together.
    QList<QToolButton*> made;
    for (const auto& [text, tip] : buttons) {
        auto* b = new QToolButton(box);
        b->setText(text);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        made << b;
        m_navigator << b;
    }
    nav->addStretch();
    // The grid takes the focus only when a row was really appended, so typing starts in the new
    // row.
    connect(made[0], &QToolButton::clicked, this, [this, mode] {
        if (m_logic.appendDiagnosis(mode))
            gridOf(mode)->view()->setFocus(Qt::OtherFocusReason);
    });
    connect(made[1], &QToolButton::clicked, this, [this, mode] { m_logic.deleteDiagnosis(mode); });
    connect(made[2], &QToolButton::clicked, this, [this, mode] { m_logic.postDiagnosis(mode); });
    connect(made[3], &QToolButton::clicked, this, [this, mode] { m_logic.cancelDiagnosis(mode); });

    auto* l = new QVBoxLayout(box);
    l->addWidget(grid, 1);
    l->addLayout(nav);
    return box;
}

void Ficdkodgiris::formShow()
{
    // Without a visit source the logic is asked for visit 0.
    const qint64 visit = m_visitSource ? m_visitSource() : 0;
    // When the logic declines the visit, the hide is deferred so formShow returns before the
    // window goes away.
    if (!m_logic.formShow(visit)) {
        QTimer::singleShot(0, this, [this] { hide(); });
        return;
    }
    setWindowTitle(m_logic.caption());
    // Each opening starts on the outpatient tab.
    m_tabs->setCurrentIndex(0);
    // The doctor list is filled after the visit is opened, because the current entry comes from
    // the logic's selected doctor; the lock is applied last for the same visit.
    fillDoctors();
    applyLock();
    editor(E::PROTOKOLNO)->setFocus(Qt::OtherFocusReason);
}

void Ficdkodgiris::changeEvent(QEvent* e)
{
    ui::Screen::changeEvent(e);
    // Only activation changes of a visible screen matter.
    if (e->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (!isActiveWindow()) {
        // A modal window over this one is a dialog it opened (a picker, a question).
        QWidget* modal = QApplication::activeModalWidget();
        // Records whether the screen lost activation to a modal window other than itself.
        m_leftForDialog = modal && modal != this;
        return;
    }
    // Back from another program: the protocol number takes the focus, as on
    // opening. Back from one of its dialogs: the focus stays where the dialog left it.
    if (!std::exchange(m_leftForDialog, false))
        editor(E::PROTOKOLNO)->setFocus(Qt::ActiveWindowFocusReason);
}

void Ficdkodgiris::fillDoctors()
{
    // Blocked so clearing and refilling emits no index changes for the list being rebuilt.
    const QSignalBlocker block(m_doktor);
    m_doktor->clear();
    db::Dataset& d = m_logic.tdoktorlar;
    // All rows are fetched before rowCount is read, so the list holds every doctor of the dataset:
    // name shown, DOKTORNO as data.
    d.fetchAll();
    for (int r = 0; r < d.rowCount(); ++r)
        m_doktor->addItem(d.valueAt(r, d.fieldIndex(QString::fromLatin1(sql::kDoctorName))).toString(),
                          d.valueAt(r, d.fieldIndex(fields::HASTAKABULDETAY::DOKTORNO)));
    int at = m_doktor->findData(m_logic.selectedDoctor());
    // An unlisted selected doctor is added at the top by number, so doctor 42 shows as "(42)".
    if (at < 0) {
        // The visit's own doctor has no service line: offered all the same.
        const QVariant own = m_logic.selectedDoctor();
        m_doktor->insertItem(0, QStringLiteral("(%1)").arg(own.toString()), own);
        at = 0;
    }
    m_doktor->setCurrentIndex(at);
}

void Ficdkodgiris::applyLock()
{
    // The lock disables Kaydet, cell editing and the eight navigator buttons.
    const bool editable = !m_logic.isLocked();
    m_kaydet->setEnabled(editable);
    for (ui::DatasetGrid* g : {m_onTani, m_kesinTani})
        g->view()->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                  | QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
    for (QToolButton* b : m_navigator)
        b->setEnabled(editable);
}

void Ficdkodgiris::focusChanged(QWidget* old, QWidget* now)
{
    // Only moves inside the screen count (not a message box, not the focus cleared).
    if (!isVisible() || !old || !now || !isAncestorOf(now))
        return;
    // Leaving the doctor box opens that doctor's record, changed or not.
    if (old == m_doktor && !within(m_doktor, now) && m_logic.isOpen()) {
        // Called on every leave, even when the choice is unchanged.
        m_logic.doctorChosen(m_doktor->currentData());
        // Still on the doctor before when the change was refused.
        const QSignalBlocker block(m_doktor);
        // The box is set back to whatever the logic kept; a doctor not in the list shows the first
        // entry.
        m_doktor->setCurrentIndex(std::max(0, m_doktor->findData(m_logic.selectedDoctor())));
    }
    // Leaving a grid posts its pending row.
    for (DiagnosisMode mode : {DiagnosisMode::Preliminary, DiagnosisMode::Final}) {
        ui::DatasetGrid* g = gridOf(mode);
        // `within` also covers the cell editors inside the grid, so moving from the code editor to
        // the description cell posts nothing, while leaving the grid does.
        if (within(g, old) && !within(g, now))
            m_logic.postDiagnosis(mode);
    }
}

void Ficdkodgiris::compose(const QString& field)
{
    // The number passed to ackgetir for each composable field.
    static const QHash<QString, int> sections{
        {E::SIKAYETI, 1}, {E::OZGECMIS, 2}, {E::SOYGECMIS, 3}, {E::FIZIKMUAYENE, 4}, {E::YNOT, 5}};
    // Without calls or an open visit, F3 and the composer buttons do nothing.
    if (!m_calls || !m_logic.isOpen())
        return;
    const QString text = m_logic.tepikriz1.value(field).toString();
    // The box's current text is passed in, and ackgetir's result replaces the field's value
    // through the logic.
    m_logic.setText(field, m_calls->ackgetir(this, sections.value(field), text));
}

void Ficdkodgiris::pick(DiagnosisMode mode)
{
    // Locked visits and screens without calls never open the picker.
    if (!m_calls || !m_logic.isOpen() || m_logic.isLocked())
        return;
    m_calls->ICdKoduGetir(this, mode, m_logic);
}

bool Ficdkodgiris::preparePrint()
{
    if (!m_logic.isOpen())
        return false;
    // Only a warning: printing goes on with the stored epikriz.
    if (m_logic.hasPendingChanges())
        m_s.messages.warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Kaydedilmemiş değişiklikler çıktıda yer almaz: epikriz kayıtlı haliyle "
                           "yazdırılır. Değişiklikler ekranda duruyor; yazdırmak için önce kaydedin."));
    try {
        // An empty template directory falls back to EpikrizPrint's default.
        const EpikrizPrint::Result r =
            m_print.prepare(m_templateDir.isEmpty() ? EpikrizPrint::defaultTemplateDir() : m_templateDir,
                            m_logic.context().hastasira, m_logic.selectedDoctor());
        // A message from prepare is shown but does not stop the preview; only a database error
        // does.
        if (!r.message.isEmpty())
            m_s.messages.failure(r.message, r.detail);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Epikriz yazdırılamadı."));
        return false;
    }
    // Problems found in the prepared report are reported before the preview opens.
    report::reportProblems(*m_print.report(), m_s.messages);
    return true;
}

void Ficdkodgiris::printEpikriz()
{
    if (!preparePrint())
        return;
    // A modal preview the size of this screen; it returns when closed.
    report::ReportPreview preview(*m_print.report(), m_s.messages, this);
    preview.setWindowTitle(QStringLiteral("Epikriz"));
    preview.resize(size());
    preview.exec();
}

// Alt+T: the designer on the epikriz as it prints now, with this visit's data.
void Ficdkodgiris::openDesigner()
{
    if (!m_logic.isOpen())
        return;
    // The same directory is given to prepare and to the designer, so the layout is saved where it
    // is read.
    const QString dir = m_templateDir.isEmpty() ? EpikrizPrint::defaultTemplateDir() : m_templateDir;
    try {
        const EpikrizPrint::Result r = m_print.prepare(dir, m_logic.context().hastasira, m_logic.selectedDoctor());
        if (!r.message.isEmpty())
            m_s.messages.failure(r.message, r.detail);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Epikriz tasarımı açılamadı."));
        return;
    }
    report::DesignRequest request;
    request.fileName = report::kEpikrizTemplateFile;
    request.directory = dir;
    // The designer starts from the layout prepare just loaded, with the default epikriz layout as
    // fallback.
    request.current = m_print.layout();
    request.fallback = report::defaultEpikrizLayout();
    request.sources = &m_print.sources();
    request.transaction = &m_s.ses;
    request.messages = &m_s.messages;
    // A saved layout replaces the print helper's layout, so the next print uses it.
    request.saved = [this](const report::Layout& layout) { m_print.setLayout(layout); };
    report::openDesigner(request, this);
}

bool Ficdkodgiris::formKeyDown(QWidget* target, QKeyEvent* e)
{
    const int key = e->key();
    // The keypad modifier is removed so keypad Insert, Delete and Enter match the plain keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // Alt+T opens the designer of whichever tab is shown.
    if (mods == Qt::AltModifier && key == Qt::Key_T) {
        if (m_tabs->currentWidget() == m_recete)
            m_recete->openDesigner();
        else
            openDesigner();
        return true;
    }
    // F3 composes only when the key was sent to one of the five composer boxes.
    if (mods == Qt::NoModifier && key == Qt::Key_F3 && m_composerBoxes.contains(target)) {
        compose(m_composerBoxes.value(target));
        return true;
    }
    for (DiagnosisMode mode : {DiagnosisMode::Preliminary, DiagnosisMode::Final}) {
        ui::DatasetGrid* g = gridOf(mode);
        // Grid keys count only when sent to a grid's view, not to a cell editor inside it.
        if (target != g->view())
            continue;
        if (mods == Qt::NoModifier && key == Qt::Key_Insert) {
            m_logic.appendDiagnosis(mode);
            return true;
        }
        if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
            m_logic.deleteDiagnosis(mode);
            return true;
        }
        // Enter posts only a row being edited; otherwise it is left to the view.
        if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)
            && m_logic.grid(mode).isEditing()) {
            m_logic.postDiagnosis(mode);
            return true;
        }
    }
    // Unhandled keys go on to the default handling.
    return false;
}

void Ficdkodgiris::closeEvent(QCloseEvent* e)
{
    // A cell still being typed goes into its row before the question.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    // canClose decides; an ignored event keeps the screen open.
    if (!m_logic.canClose()) {
        e->ignore();
        return;
    }
    ui::Screen::closeEvent(e);
}

} // namespace clinical
