/*
 * Builds and runs the modal report designer around one DesignDocument, which holds the layout
 * being edited and its undo stack. The constructor fills a field tree from the request's data
 * sources and puts the DesignCanvas and PropertyPanel on that same document. It wires the buttons
 * and shortcuts to the document's undo stack and to the designer's own actions. Every edit goes
 * through the document, whose changed signal reruns checkLayout to mark faulty items on the canvas
 * and refresh the title. save writes the template file and, when a transaction and a column exist,
 * the database row; openDesigner and installDesignerShortcut are how screens open it.
 */
#include "src/platform/report/designer/reportdesigner.h"

#include "src/platform/db/database.h"
#include "src/platform/db/dberror.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/designer/designcanvas.h"
#include "src/platform/report/designer/layoutcheck.h"
#include "src/platform/report/designer/propertypanel.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/templateio.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/messageservice.h"

#include "src/platform/os/paths.h"
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

constexpr int kMaxMessageIssues = 20; // the rest is counted, not listed

// The data sources' fields, dragged onto the page as their expressions.
class FieldTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Returns null, so no drag starts, when the first dragged item has no expression in
    // Qt::UserRole. Source headers never have one, because only leaves get fieldExpression data.
    // Only the first of several selected items is carried.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
            return nullptr;
        auto* mime = new QMimeData;
        const QString expr = items.first()->data(0, Qt::UserRole).toString();
        // The expression is stored as UTF-8 under kFieldMimeType and also as plain text, so a
        // target that takes only text still gets the expression.
        mime->setData(kFieldMimeType, expr.toUtf8());
        mime->setText(expr);
        return mime;
    }
    // Declares kFieldMimeType as the only type the tree offers.
    QStringList mimeTypes() const override { return {kFieldMimeType}; }
};

// autoDefault is off so that no button becomes the dialog's default. Together with keyPressEvent,
// this keeps Enter from firing an action.
QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString programTemplateDirectory()
{
    return templateDirectory(os::workFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

ReportDesigner::ReportDesigner(const DesignRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request), m_doc(request.current)
{
    // messages is dereferenced without a check by the warnings, the failures and done;
    // openDesigner returns false before building the dialog when it is null.
    Q_ASSERT(request.messages);
    setObjectName(QStringLiteral("raportasarimi"));
    // As large as the screen allows, so an A4 page shows at its real width.
    const QRect screen = parent && parent->screen() ? parent->screen()->availableGeometry()
                                                    : QGuiApplication::primaryScreen()->availableGeometry();
    // The width is the smaller of 1500 and the available width minus 20, and the height the
    // smaller of 1000 and the available height minus 40. A 1920×1040 area gives 1500×1000; a
    // 1366×728 area gives 1346×688.
    resize(std::min(1500, screen.width() - 20), std::min(1000, screen.height() - 40));

    m_fields = new FieldTree(this);
    m_fields->setObjectName(QStringLiteral("alanlar"));
    m_fields->setHeaderLabel(QStringLiteral("Veri Alanları"));
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);
    m_fields->setFixedWidth(180);
    // Without sources the tree stays empty. The names are sorted, and each becomes an enabled top
    // node that cannot be selected or dragged. A name that find does not resolve still appears,
    // with no children.
    if (request.sources) {
        QStringList names = request.sources->names();
        names.sort();
        for (const QString& name : names) {
            auto* top = new QTreeWidgetItem(m_fields, {name});
            top->setFlags(Qt::ItemIsEnabled);
            const DataSource* src = request.sources->find(name);
            for (const QString& f : src ? src->fields() : QStringList()) {
                auto* leaf = new QTreeWidgetItem(top, {f});
                // The leaf keeps its expression in Qt::UserRole; mimeData and the double-click
                // handler both read it from there.
                leaf->setData(0, Qt::UserRole, fieldExpression(name, f));
                leaf->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            }
        }
    }

    m_canvas = new DesignCanvas(m_doc, this);
    m_properties = new PropertyPanel(m_doc, request.sources, this);
    auto* propScroll = new QScrollArea(this);
    // The panel is resized to the scroll area's width. Because the area is a fixed 320 wide and
    // has no horizontal bar, only vertical scrolling is offered.
    propScroll->setWidget(m_properties);
    propScroll->setWidgetResizable(true);
    propScroll->setFixedWidth(320);
    propScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_addText = button(QStringLiteral("Yazı"), QStringLiteral("yaziekle"), this);
    m_addLine = button(QStringLiteral("Çizgi"), QStringLiteral("cizgiekle"), this);
    m_addRect = button(QStringLiteral("Çerçeve"), QStringLiteral("cerceveekle"), this);
    m_addPicture = button(QStringLiteral("Resim..."), QStringLiteral("resimekle"), this);
    m_bandKind = new QComboBox(this);
    m_bandKind->setObjectName(QStringLiteral("bantturu"));
    // Each entry stores its BandKind as int data, which the Bant Ekle handler converts back
    // through currentData.
    for (BandKind k :
         {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::GroupHeader,
          BandKind::MasterData, BandKind::DetailData, BandKind::GroupFooter, BandKind::Summary, BandKind::PageFooter})
        m_bandKind->addItem(bandKindCaption(k), int(k));
    m_addBand = button(QStringLiteral("Bant Ekle"), QStringLiteral("bantekle"), this);
    m_delete = button(QStringLiteral("Sil"), QStringLiteral("sil"), this);
    m_undo = button(QStringLiteral("Geri Al"), QStringLiteral("gerial"), this);
    m_redo = button(QStringLiteral("Yinele"), QStringLiteral("yinele"), this);
    m_standard = button(QStringLiteral("Standart Düzen"), QStringLiteral("standartduzen"), this);
    m_preview = button(QStringLiteral("Önizleme"), QStringLiteral("onizleme"), this);
    m_save = button(QStringLiteral("Kaydet"), QStringLiteral("kaydet"), this);
    m_cancel = button(QStringLiteral("Vazgeç"), QStringLiteral("vazgec"), this);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("yakinlik"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    // Index 2 is the 100 entry, whose data is 1.0.
    m_zoom->setCurrentIndex(2); // the real size
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("durum"));
    m_undo->setToolTip(QStringLiteral("Ctrl+Z"));
    m_redo->setToolTip(QStringLiteral("Ctrl+Y"));
    m_delete->setToolTip(QStringLiteral("Delete"));
    m_preview->setToolTip(QStringLiteral("F5"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_addText, m_addLine, m_addRect, m_addPicture})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_bandKind);
    bar->addWidget(m_addBand);
    bar->addSpacing(12);
    bar->addWidget(m_delete);
    bar->addWidget(m_undo);
    bar->addWidget(m_redo);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Yakınlık"), this));
    bar->addWidget(m_zoom);
    bar->addWidget(m_standard);
    bar->addWidget(m_preview);
    auto* body = new QHBoxLayout;
    body->addWidget(m_fields);
    body->addWidget(m_canvas, 1);
    body->addWidget(propScroll);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Öğeleri fareyle taşıyın, köşelerinden boyutlandırın; ok tuşları "
                                              "1 mm taşır, Shift ile boyutlandırır."),
                               this));
    foot->addStretch();
    foot->addWidget(m_status);
    foot->addWidget(m_save);
    foot->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addLayout(foot);
    // The button is hidden when the fallback has no bands, so an empty layout is never offered as
    // the standard.
    m_standard->setVisible(!request.fallback.bands.isEmpty());

    QUndoStack& undo = m_doc.undoStack();
    // Both buttons start disabled because canUndoChanged and canRedoChanged fire only on a change;
    // a fresh stack emits nothing until its first command.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    connect(&undo, &QUndoStack::canUndoChanged, m_undo, &QWidget::setEnabled);
    connect(&undo, &QUndoStack::canRedoChanged, m_redo, &QWidget::setEnabled);
    // The title and status are also redrawn whenever the stack's clean state flips.
    connect(&undo, &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    connect(m_undo, &QPushButton::clicked, &undo, &QUndoStack::undo);
    connect(m_redo, &QPushButton::clicked, &undo, &QUndoStack::redo);
    // The shortcuts belong to the dialog and use the default window context, so they work while
    // any child, including the canvas, has focus.
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::Undo, [&undo] { undo.undo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [&undo] { undo.redo(); });
    // Ctrl+Y and Ctrl+Shift+Z both redo.
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [&undo] { undo.redo(); });
    shortcut(QKeySequence(Qt::Key_F5), [this] { preview(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });

    connect(m_addText, &QPushButton::clicked, this, [this] { addItem(ItemKind::Text); });
    connect(m_addLine, &QPushButton::clicked, this, [this] { addItem(ItemKind::Line); });
    connect(m_addRect, &QPushButton::clicked, this, [this] { addItem(ItemKind::Rect); });
    connect(m_addPicture, &QPushButton::clicked, this, &ReportDesigner::choosePicture);
    connect(m_properties, &PropertyPanel::pictureRequested, this, &ReportDesigner::choosePicture);
    connect(m_addBand, &QPushButton::clicked, this, [this] { addBand(BandKind(m_bandKind->currentData().toInt())); });
    connect(m_delete, &QPushButton::clicked, this, &ReportDesigner::removeSelected);
    connect(m_zoom, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_canvas->setZoom(m_zoom->itemData(i).toDouble()); });
    connect(m_standard, &QPushButton::clicked, this,
            [this] { m_doc.setLayout(m_request.fallback, QStringLiteral("standart düzen")); });
    connect(m_preview, &QPushButton::clicked, this, &ReportDesigner::preview);
    connect(m_save, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString expr = item->data(0, Qt::UserRole).toString();
        if (!expr.isEmpty())
            insertField(expr);
    });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::selectionChanged);
    // Each document change checks the whole layout again, hands the refs of the offending items to
    // the canvas and refreshes the title.
    connect(&m_doc, &DesignDocument::changed, this, [this] {
        QVector<ItemRef> refs;
        for (const LayoutIssue& i : checkLayout(m_doc.layout(), m_request.sources))
            refs.append(i.ref);
        m_canvas->setIssues(refs);
        updateTitle();
    });
    // This also sets the first title, because no change has happened yet.
    emit m_doc.changed(); // the issues of the layout as it came
    selectionChanged({});
    m_canvas->setFocus();
}

void ReportDesigner::updateTitle()
{
    const QString name = m_doc.layout().name.isEmpty() ? m_request.fileName : m_doc.layout().name;
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1 (%2)%3")
                       .arg(name, m_request.fileName, m_doc.isModified() ? QStringLiteral(" *") : QString()));
    if (m_doc.isModified())
        m_status->setText(QStringLiteral("Kaydedilmemiş değişiklik var."));
    else if (m_savedOnce)
        m_status->setText(QStringLiteral("Kaydedildi."));
}

void ReportDesigner::selectionChanged(ItemRef ref)
{
    m_properties->setSelection(ref);
    // Delete is enabled when the selection resolves to an item, or at least to a band.
    m_delete->setEnabled(m_doc.item(ref) || m_doc.band(ref.band));
}

// Prefers the selected band, then the first MasterData band, then band 0, and returns -1 when
// there are no bands. With bands [PageHeader, MasterData] and nothing selected, the result is 1.
int ReportDesigner::targetBand() const
{
    const ItemRef sel = m_canvas->selection();
    if (m_doc.band(sel.band))
        return sel.band;
    const Layout& l = m_doc.layout();
    for (int b = 0; b < l.bands.size(); ++b)
        if (l.bands[b].kind == BandKind::MasterData)
            return b;
    return l.bands.isEmpty() ? -1 : 0;
}

ItemRef ReportDesigner::addItem(ItemKind kind)
{
    const int band = targetBand();
    if (band < 0) {
        m_request.messages->warning(QStringLiteral("Uyarı"), QStringLiteral("Önce bir bant ekleyin."));
        return {};
    }
    const double bandHeight = m_doc.band(band)->height;
    Item it;
    it.kind = kind;
    it.x = 0;
    it.y = 0;
    switch (kind) {
    case ItemKind::Text:
        it.text = QStringLiteral("Yeni yazı");
        it.w = 40;
        // A band taller than 5 mm gives a 5 mm text box, and a lower band gives its own height.
        // The box is never lower than kGridMm.
        it.h = std::clamp(bandHeight, kGridMm, 5.0);
        break;
    case ItemKind::Line:
        it.w = 50;
        // A line item has zero height and a width of 50.
        it.h = 0;
        break;
    case ItemKind::Rect:
    case ItemKind::Picture:
        it.w = 30;
        it.h = std::clamp(bandHeight, kGridMm, 15.0);
        break;
    }
    // The new item sits at the band's origin. It is selected and the canvas takes focus, so the
    // arrow keys move it at once.
    const ItemRef ref = m_doc.addItem(band, it);
    m_canvas->select(ref);
    m_canvas->setFocus();
    return ref;
}

void ReportDesigner::addBand(BandKind kind)
{
    const QStringList names = m_request.sources ? m_request.sources->names() : QStringList();
    // The band is placed relative to the selected band index, which may be -1. The first name in
    // names() order is passed, unsorted, unlike the sorted tree.
    const int at = m_doc.addBand(kind, m_canvas->selection().band, names.isEmpty() ? QString() : names.first());
    // The new band is selected with item index -1, meaning the band itself.
    m_canvas->select({at, -1});
}

void ReportDesigner::removeSelected()
{
    // The item is tested before the band, because a selected item also carries its band index;
    // only the item is removed then.
    const ItemRef sel = m_canvas->selection();
    if (m_doc.item(sel))
        m_doc.removeItem(sel);
    else if (m_doc.band(sel.band))
        m_doc.removeBand(sel.band);
}

void ReportDesigner::insertField(const QString& expression)
{
    // When a text item is selected, the expression goes into its text at the cursor through the
    // panel. Otherwise a new text item is added, and its text is replaced as a second document
    // step. With no band, addItem warns and returns a ref that item() does not find, so nothing
    // more happens.
    const Item* it = m_doc.item(m_canvas->selection());
    if (it && it->kind == ItemKind::Text) {
        m_properties->insertExpression(expression);
        return;
    }
    const ItemRef ref = addItem(ItemKind::Text);
    if (const Item* added = m_doc.item(ref)) {
        Item t = *added;
        t.text = expression;
        m_doc.setItem(ref, t, QStringLiteral("alan"));
    }
}

void ReportDesigner::choosePicture()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Resim Seç"), QString(),
                                                      QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (!path.isEmpty())
        setPicture(path);
}

bool ReportDesigner::setPicture(const QString& path)
{
    const PictureFile file = readPictureFile(path);
    // Empty bytes mean the read failed, and the file's error and detail are shown.
    if (file.bytes.isEmpty()) {
        m_request.messages->failure(file.error, file.detail);
        return false;
    }
    ItemRef ref = m_canvas->selection();
    const Item* current = m_doc.item(ref);
    // A selected picture item gets the new image. Otherwise a new picture item is added, which
    // fails when there is no band.
    if (!current || current->kind != ItemKind::Picture) {
        ref = addItem(ItemKind::Picture);
        current = m_doc.item(ref);
        if (!current)
            return false;
    }
    Item pic = *current;
    pic.data = file.bytes;
    // The embedded bytes replace any file reference and text.
    pic.file.clear();
    pic.text.clear();
    // The box takes the picture's proportions at its width.
    const QImage image = QImage::fromData(file.bytes);
    if (!image.isNull() && image.width() > 0 && pic.w > 0)
        pic.h = std::max(kGridMm, snapToGrid(pic.w * image.height() / image.width()));
    m_doc.setItem(ref, pic, QStringLiteral("resim"));
    return true;
}

bool ReportDesigner::reportIssues()
{
    QStringList texts;
    for (const LayoutIssue& i : checkLayout(m_doc.layout(), m_request.sources))
        texts.append(i.text);
    if (texts.isEmpty())
        return true;
    // With 25 issues, more is 5: the first 20 are listed, followed by "... ve 5 yer daha.".
    const qsizetype more = texts.size() - kMaxMessageIssues;
    if (more > 0) {
        texts = texts.mid(0, kMaxMessageIssues);
        texts.append(QStringLiteral("... ve %1 yer daha.").arg(more));
    }
    m_request.messages->warning(
        QStringLiteral("Uyarı"),
        QStringLiteral("Şablonda olduğu gibi basılamayacak yerler var; önizlemede kırmızı çerçeveyle gösterilir.\n")
            + texts.join(QLatin1Char('\n')));
    return false;
}

void ReportDesigner::preview()
{
    // An empty DataSources is used when the request has none, so PreparedReport always gets a
    // reference. The local lives until preview returns, past the preview window.
    const DataSources none;
    PreparedReport report(m_doc.layout(), m_request.sources ? *m_request.sources : none);
    report.prepare();
    // The issues are shown before the window opens, and its result is ignored: the preview opens
    // either way.
    reportIssues();
    ReportPreview window(report, *m_request.messages, this);
    window.exec();
}

bool ReportDesigner::save()
{
    ui::MessageService& msg = *m_request.messages;
    const QByteArray bytes = writeTemplate(m_doc.layout());
    // The request's directory wins; an empty one falls back to the program's template directory.
    const QString dir = m_request.directory.isEmpty() ? programTemplateDirectory() : m_request.directory;
    const QString path = QDir(dir).filePath(m_request.fileName);
    // The file is written aside first and put in place only once the facility row
    // holds the same template, so a failure leaves both as they were.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        msg.failure(QStringLiteral("Rapor şablonu \"%1\" yazılamadı; hiçbir şey değişmedi.").arg(path),
                    out.errorString());
        return false;
    }
    // An empty column or a missing transaction means only the file is written.
    const QString column = templateColumn(m_request.fileName);
    if (m_request.transaction && !column.isEmpty()) {
        try {
            db::runAtomically(*m_request.transaction, [&] { storeTemplate(*m_request.transaction, column, bytes); });
        } catch (const db::DbError& e) {
            // Cancelling drops the temporary file, so the file on disk is unchanged after a
            // database failure.
            out.cancelWriting();
            msg.failure(QStringLiteral("Rapor şablonu veritabanına kaydedilemedi; hiçbir şey değişmedi."), e.message());
            return false;
        }
    }
    // Reaching here means the database already holds the new template, so a failed commit leaves
    // the row and the file different, as the message says.
    if (!out.commit()) {
        msg.failure(QStringLiteral("Rapor şablonu veritabanına kaydedildi, ancak \"%1\" dosyası yazılamadı.").arg(path),
                    out.errorString());
        return false;
    }
    // m_savedOnce is set before updateTitle so that the status reads "Kaydedildi."; the saved
    // callback then gets the layout as saved.
    m_savedOnce = true;
    m_doc.markSaved();
    updateTitle();
    if (m_request.saved)
        m_request.saved(m_doc.layout());
    return true;
}

void ReportDesigner::done(int result)
{
    // Every close that goes through done, including Vazgeç and Esc through reject, asks first when
    // there are unsaved changes; answering no keeps the dialog open.
    if (m_doc.isModified()
        && !m_request.messages->confirm(QStringLiteral("Uyarı"),
                                        QStringLiteral("Yapılan değişiklikler kaydedilmedi. Kaydetmeden çıkılsın mı?")))
        return;
    QDialog::done(result);
}

void ReportDesigner::keyPressEvent(QKeyEvent* e)
{
    // Enter does not close the designer; Esc does (asking first when there are changes).
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepting the event keeps QDialog from acting on Enter.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool openDesigner(const DesignRequest& request, QWidget* parent)
{
    // Without a message service nothing opens, and the result is false.
    if (!request.messages)
        return false;
    ReportDesigner designer(request, parent);
    designer.exec();
    // True when the user saved at least once in this session, even if later changes were
    // discarded.
    return designer.wasSaved();
}

QShortcut* installDesignerShortcut(QWidget* screen, std::function<DesignRequest()> request)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_T), screen);
    // Alt+T works only while focus is in screen or one of its children. The shortcut is a child of
    // screen and goes away with it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, screen,
                     [screen, request = std::move(request)] { openDesigner(request(), screen); });
    return shortcut;
}

} // namespace report
