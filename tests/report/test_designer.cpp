// The report designer driven as a user drives it, under the offscreen platform:
// mouse on the page, keys, buttons, the field list; what it saves read back from
// the file and the facility row and printed to PDF; the question on closing; and
// layouts a user can build that cannot be printed as built.
#include "tests/report/reportfixtures.h"
#include "tests/support/testdatabase.h"

#include "src/platform/db/database.h"
#include "src/platform/report/designer/designcanvas.h"
#include "src/platform/report/designer/layoutcheck.h"
#include "src/platform/report/designer/propertypanel.h"
#include "src/platform/report/designer/reportdesigner.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/renderer.h"
#include "src/platform/report/templateio.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/messageservice.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace report;

namespace {

QString pdfText(const Layout& layout, const DataSources& sources, const QString& path)
{
    PreparedReport r(layout, sources);
    r.prepare();
    QString error;
    if (!writePdf(r, path, &error))
        return QStringLiteral("PDF yazılamadı: ") + error;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A small epikriz: a title band with a heading and a data band with the complaint.
Layout smallTemplate()
{
    Layout l;
    l.name = QStringLiteral("Küçük Epikriz");
    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = 20;
    Item heading;
    heading.text = QStringLiteral("EPİKRİZ");
    heading.x = 70;
    heading.y = 2;
    heading.w = 50;
    heading.h = 8;
    heading.fontSize = 14;
    heading.bold = true;
    title.items << heading;
    Band body;
    body.source = QStringLiteral("kabulliste");
    body.height = 10;
    Item complaint;
    complaint.text = QStringLiteral("Şikayeti: [kabulliste.\"SIKAYETI\"]");
    complaint.w = 150;
    complaint.h = 6;
    body.items << complaint;
    l.bands << title << body;
    return l;
}

QByteArray pngBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0, 80, 160));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The mouse on the page, in millimetres.
void press(DesignCanvas* c, const QPointF& mm)
{
    QTest::mousePress(c->viewport(), Qt::LeftButton, {}, c->viewPoint(mm));
}
void release(DesignCanvas* c, const QPointF& mm)
{
    QTest::mouseRelease(c->viewport(), Qt::LeftButton, {}, c->viewPoint(mm));
}
void moveTo(DesignCanvas* c, const QPointF& mm)
{
    const QPoint p = c->viewPoint(mm);
    QMouseEvent e(QEvent::MouseMove, p, c->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(c->viewport(), &e);
}
void drag(DesignCanvas* c, const QPointF& from, const QPointF& to)
{
    press(c, from);
    moveTo(c, (from + to) / 2);
    moveTo(c, to);
    release(c, to);
}

// A field of the field list dropped onto the page, as a drag from the list delivers it.
void dropField(ReportDesigner& d, const QString& source, const QString& field, const QPointF& mm)
{
    QTreeWidget* list = d.fieldList();
    const QList<QTreeWidgetItem*> found = list->findItems(field, Qt::MatchExactly | Qt::MatchRecursive);
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItem* f : found)
        if (f->parent() && f->parent()->text(0) == source)
            item = f;
    QVERIFY2(item, qPrintable(field));
    std::unique_ptr<QMimeData> mime(list->model()->mimeData({list->indexFromItem(item)}));
    QVERIFY(mime && mime->hasFormat(kFieldMimeType));
    const QPoint p = d.canvas()->viewPoint(mm);
    QDragEnterEvent enter(p, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(d.canvas()->viewport(), &enter);
    QDropEvent drop(p, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(d.canvas()->viewport(), &drop);
}

// Runs `check` on the window that opens modally next, then closes it.
void onNextModal(std::function<void(QWidget*)> check)
{
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* w = QApplication::activeModalWidget();
        check(w);
        if (w)
            w->close();
    });
}

} // namespace

class TestDesigner : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    std::unique_ptr<EpikrizData> m_data = makeEpikrizData();
    TestDatabase m_db;

    DesignRequest request(ui::MessageService& msg, const QString& dir, db::Transaction* tr = nullptr)
    {
        DesignRequest r;
        r.fileName = kEpikrizTemplateFile;
        r.directory = dir;
        r.current = smallTemplate();
        r.fallback = smallTemplate();
        r.sources = &m_data->sources;
        r.transaction = tr;
        r.messages = &msg;
        return r;
    }

private slots:
    // A user adds a text with a field, drops a field from the list, moves and resizes
    // with mouse and keys, undoes and redoes, and saves: the file and the facility
    // row hold the same template, which prints what the designer showed.
    void buildMoveUndoSave()
    {
        db::Database database;
        database.connect(m_db.fresh());
        db::Transaction tr(database);
        QTemporaryDir dir;
        ui::ScriptedMessageService msg;
        Layout savedLayout;
        DesignRequest req = request(msg, dir.path(), &tr);
        req.saved = [&savedLayout](const Layout& l) { savedLayout = l; };
        ReportDesigner d(req);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        DesignCanvas* canvas = d.canvas();

        // A click on the title band's free part selects the band; "Yazı" adds a text to it.
        press(canvas, canvas->bandRect(0).topLeft() + QPointF(150, 15));
        release(canvas, canvas->bandRect(0).topLeft() + QPointF(150, 15));
        QCOMPARE(canvas->selection(), (ItemRef{0, -1}));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("yaziekle")), Qt::LeftButton);
        const ItemRef added{0, 1};
        QCOMPARE(canvas->selection(), added);
        ExpressionEdit* text = d.properties()->textEdit();
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, "Hasta: ");
        QMenu* fields = d.properties()->fieldButton()->menu();
        QAction* surname = nullptr;
        for (QAction* a : fields->actions())
            if (a->menu() && a->text() == QLatin1String("hastakimlik"))
                for (QAction* f : a->menu()->actions())
                    if (f->text() == QLatin1String("HSOYAD"))
                        surname = f;
        QVERIFY(surname);
        surname->trigger();
        QCOMPARE(d.document().item(added)->text, QStringLiteral("Hasta: [hastakimlik.\"HSOYAD\"]"));
        const int afterTyping = d.document().undoStack().count();

        // Dragged 30.4 mm right and 3.2 mm down: it lands on the grid.
        const QPointF grip = canvas->itemRect(added).center();
        drag(canvas, grip, grip + QPointF(30.4, 3.2));
        QCOMPARE(canvas->selection(), added);
        QCOMPARE(d.document().item(added)->x, 30.0);
        QCOMPARE(d.document().item(added)->y, 3.0);
        // Arrow keys move by a millimetre, with Shift they resize.
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        const Item* it = d.document().item(added);
        QCOMPARE(QRectF(it->x, it->y, it->w, it->h), QRectF(32, 4, 41, 5));
        // The lower right handle makes it 10 mm wider and 2 mm taller.
        drag(canvas, canvas->itemRect(added).bottomRight(), canvas->itemRect(added).bottomRight() + QPointF(10, 2));
        it = d.document().item(added);
        QCOMPARE(QSizeF(it->w, it->h), QSizeF(51, 7));

        // Ctrl+Z takes back the resize and the widening, the buttons redo one and undo it again.
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        it = d.document().item(added);
        QCOMPARE(QRectF(it->x, it->y, it->w, it->h), QRectF(32, 4, 40, 5));
        QTest::mouseClick(d.redoButton(), Qt::LeftButton);
        QCOMPARE(d.document().item(added)->w, 41.0);
        QTest::mouseClick(d.undoButton(), Qt::LeftButton);
        QCOMPARE(d.document().item(added)->w, 40.0);

        // A field dropped onto the data band becomes a text showing it.
        dropField(d, QStringLiteral("hastakimlik"), QStringLiteral("HAD"),
                  canvas->bandRect(1).topLeft() + QPointF(160.3, 2));
        QCOMPARE(canvas->selection(), (ItemRef{1, 1}));
        const Item* dropped = d.document().item({1, 1});
        QCOMPARE(dropped->text, QStringLiteral("[hastakimlik.\"HAD\"]"));
        QCOMPARE(QPointF(dropped->x, dropped->y), QPointF(160, 2));

        // Undone all the way the layout is the one the screen gave; redone, the user's again.
        const Layout built = d.document().layout();
        while (d.document().undoStack().canUndo())
            d.document().undoStack().undo();
        QCOMPARE(d.document().layout(), smallTemplate());
        while (d.document().undoStack().canRedo())
            d.document().undoStack().redo();
        QCOMPARE(d.document().layout(), built);
        QVERIFY(afterTyping < d.document().undoStack().count());

        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        QVERIFY2(msg.isEmpty(), qPrintable(msg.texts().join('\n')));
        QVERIFY(!d.document().isModified());
        QCOMPARE(savedLayout, built);
        QFile file(QDir(dir.path()).filePath(kEpikrizTemplateFile));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(readStoredTemplate(tr, QStringLiteral("AYAKTANEPIKRIZ")), bytes);
        const TemplateReadResult back = readTemplate(bytes);
        QVERIFY(back.layout);
        QCOMPARE(*back.layout, built);
        const QString pdf = pdfText(*back.layout, m_data->sources, m_tmp.filePath("kaydedilen.pdf"));
        QVERIFY2(pdf.contains("Hasta: ÇAĞLAYAN"), qPrintable(pdf));
        QVERIFY(pdf.contains("ŞÜKRÜ"));
        QVERIFY(pdf.contains("Şikayeti: Boğaz ağrısı, öksürük"));
        // Saved, it closes without a question.
        d.close();
        QVERIFY(msg.isEmpty());
        QVERIFY(!d.isVisible());
    }

    // Closing with unsaved changes asks; Cancel keeps the designer open, OK leaves
    // the file, the facility row and the screen's report as they were.
    void closingWithChangesAsks_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Esc") << false;
        QTest::newRow("Vazgeç") << true;
    }
    void closingWithChangesAsks()
    {
        QFETCH(bool, byButton);
        db::Database database;
        database.connect(m_db.fresh());
        db::Transaction tr(database);
        const QByteArray stored = readStoredTemplate(tr, QStringLiteral("AYAKTANEPIKRIZ"));
        QTemporaryDir dir;
        ui::ScriptedMessageService msg;
        bool saved = false;
        DesignRequest req = request(msg, dir.path(), &tr);
        req.saved = [&saved](const Layout&) { saved = true; };
        ReportDesigner d(req);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto close = [&] {
            if (byButton)
                QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
            else
                QTest::keyClick(d.canvas(), Qt::Key_Escape);
        };
        // Nothing changed: it closes without asking.
        close();
        QVERIFY(!d.isVisible());
        QVERIFY(msg.isEmpty());

        d.show();
        d.canvas()->select({0, 0});
        QTest::keyClick(d.canvas(), Qt::Key_Delete);
        QVERIFY(d.document().layout().bands[0].items.isEmpty());
        msg.answerNext(ui::MessageAnswer::Cancel);
        close();
        QVERIFY(d.isVisible());
        QCOMPARE(msg.texts(), QStringList{"Yapılan değişiklikler kaydedilmedi. Kaydetmeden çıkılsın mı?"});
        QCOMPARE(msg.last().buttons, ui::MessageButtons::OkCancel);
        msg.answerNext(ui::MessageAnswer::Ok);
        close();
        QVERIFY(!d.isVisible());
        QVERIFY(!saved);
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath(kEpikrizTemplateFile)));
        QCOMPARE(readStoredTemplate(tr, QStringLiteral("AYAKTANEPIKRIZ")), stored);
    }

    // A save that cannot write the file leaves the facility row alone and keeps the changes.
    void failedSaveChangesNothing()
    {
        db::Database database;
        database.connect(m_db.fresh());
        db::Transaction tr(database);
        const QByteArray stored = readStoredTemplate(tr, QStringLiteral("AYAKTANEPIKRIZ"));
        ui::ScriptedMessageService msg;
        ReportDesigner d(request(msg, m_tmp.filePath("olmayan/klasor"), &tr));
        d.addBand(BandKind::Summary);
        QVERIFY(!d.save());
        QCOMPARE(msg.shown().size(), 1);
        QVERIFY(msg.last().text.startsWith("Rapor şablonu \""));
        QVERIFY(msg.last().text.endsWith("yazılamadı; hiçbir şey değişmedi."));
        QVERIFY(!msg.last().detail.isEmpty());
        QCOMPARE(readStoredTemplate(tr, QStringLiteral("AYAKTANEPIKRIZ")), stored);
        QVERIFY(d.document().isModified());
        msg.setDefaultAnswer(ui::MessageAnswer::Ok);
    }

    // A logo from a file is kept in the template and printed; a file that is too
    // large or not a picture is refused with a message and adds nothing.
    void pictureFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("logo") << pngBytes(300, 100) << QString();
        QTest::newRow("metin dosyası") << QByteArray("bu bir resim değil\n") << "bir resim değil ya da bozuk";
        QTest::newRow("yarım PNG") << pngBytes(300, 100).left(60) << "bir resim değil ya da bozuk";
        QTest::newRow("çok büyük") << QByteArray(kMaxPictureFileBytes + 1, 'x') << "çok büyük (en çok 1024 KB";
        QTest::newRow("boş dosya") << QByteArray() << "bir resim değil ya da bozuk";
    }
    void pictureFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QString path = m_tmp.filePath(QStringLiteral("logo_%1.png").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, bytes));
        ui::ScriptedMessageService msg;
        QTemporaryDir dir;
        ReportDesigner d(request(msg, dir.path()));
        d.canvas()->select({0, -1});
        const bool ok = d.setPicture(path);
        QCOMPARE(ok, refusal.isEmpty());
        if (!ok) {
            QCOMPARE(msg.shown().size(), 1);
            QVERIFY2(msg.last().text.contains(refusal), qPrintable(msg.last().text));
            QCOMPARE(d.document().layout(), smallTemplate());
            return;
        }
        const Item* logo = d.document().item({0, 1});
        QVERIFY(logo && logo->kind == ItemKind::Picture);
        QCOMPARE(logo->data, bytes);
        QCOMPARE(logo->h, 10.0); // 30 mm wide, three times as wide as high
        QVERIFY(d.save());
        QFile file(QDir(dir.path()).filePath(kEpikrizTemplateFile));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const TemplateReadResult back = readTemplate(file.readAll());
        QVERIFY(back.layout);
        QCOMPARE(back.layout->bands[0].items[1].data, bytes);
        QFile::remove(path); // kept in the template, not read from the file
        PreparedReport r(*back.layout, m_data->sources);
        r.prepare();
        bool drawn = false;
        for (const PreparedItem& p : r.page(0).items)
            drawn = drawn || (p.kind == ItemKind::Picture && p.image.size() == QSize(300, 100) && !p.marked);
        QVERIFY(drawn);
    }

    // A template whose kept picture is not base64 is refused as a whole.
    void brokenPictureInTemplateIsRefused()
    {
        QByteArray bytes = writeTemplate(smallTemplate());
        bytes.replace("</orvelta-report>",
                      "<band kind=\"summary\" height=\"5\"><picture x=\"0\" y=\"0\" w=\"5\" h=\"5\">@@@</picture>"
                      "</band></orvelta-report>");
        const TemplateReadResult r = readTemplate(bytes);
        QVERIFY(!r.layout);
        QCOMPARE(r.error, QStringLiteral("Rapor şablonundaki resim bozuk."));
    }

    // What a user can build and the page cannot show: the report still prints,
    // the place is framed in the preview (and only there) and named in the list.
    void unprintableLayouts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("marked");
        QTest::newRow("boş bantlar") << 0 << QString() << false;
        QTest::newRow("sayfanın sağında")
            << 1 << "2. bant (Ana Veri), \"Şikayeti: [kabulliste.\"SIKAYE…\": sayfanın dışında" << true;
        QTest::newRow("sayfanın solunda") << 2 << "sayfanın dışında kalıyor" << true;
        QTest::newRow("bilinmeyen alan") << 3 << "bilinmeyen ad: hastakimlik.\"YOKALAN\"" << true;
        QTest::newRow("anlamsız ifade") << 4 << "bilinmeyen ad: ne bu" << true;
        QTest::newRow("kocaman yazı") << 5 << "yazı boyu (5000 punto) çok büyük; 720 punto basılır." << true;
        QTest::newRow("kutusundan büyük yazı") << 10 << "yazı boyu (40 punto) kutusuna sığmıyor" << true;
        QTest::newRow("sayfadan büyük uzayan yazı") << 6 << "bir satırı sayfaya sığmıyor" << true;
        QTest::newRow("bozuk resim") << 7 << "resim okunamıyor" << true;
        QTest::newRow("kutusundan uzun satır") << 11 << QString() << true;
        QTest::newRow("kaynaksız veri bandı") << 8 << "veri kaynağı seçilmemiş" << false;
        QTest::newRow("sayfadan uzun bant") << 9 << "bant sayfaya sığmıyor" << true;
    }
    void unprintableLayouts()
    {
        QFETCH(int, kind);
        QFETCH(QString, named);
        QFETCH(bool, marked);
        Layout l = smallTemplate();
        Item& body = l.bands[1].items[0];
        switch (kind) {
        case 0: {
            Band empty;
            empty.kind = BandKind::Summary;
            empty.height = 0;
            Band header;
            header.kind = BandKind::PageHeader;
            l.bands.insert(0, header);
            l.bands << empty;
            break;
        }
        case 1: body.x = 230; break;
        case 2: body.x = -60; break;
        case 3: body.text = QStringLiteral("Ad: [hastakimlik.\"YOKALAN\"]"); break;
        case 4: body.text = QStringLiteral("[ne bu]"); break;
        case 5: body.fontSize = 5000; break;
        case 6:
            body.fontSize = 1200;
            body.stretch = true;
            body.wordWrap = true;
            body.text = QStringLiteral("ÇOK BÜYÜK YAZI");
            break;
        case 7: {
            Item pic;
            pic.kind = ItemKind::Picture;
            pic.w = pic.h = 10;
            pic.data = "bozuk";
            l.bands[0].items << pic;
            break;
        }
        case 8: l.bands[1].source.clear(); break;
        case 10: body.fontSize = 40; break;
        case 11: body.w = 20; break;
        case 9:
            l.bands[1].height = 400;
            body.y = 350;
            break;
        }
        QVector<LayoutIssue> issues = checkLayout(l, &m_data->sources);
        QStringList texts;
        for (const LayoutIssue& i : issues)
            texts << i.text;
        if (named.isEmpty())
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
        else
            QVERIFY2(texts.join('\n').contains(named), qPrintable(texts.join('\n')));

        PreparedReport r(l, m_data->sources);
        r.prepare();
        QVERIFY(r.pageCount() >= 1);
        bool anyMarked = false;
        int withMark = -1;
        for (int p = 0; p < r.pageCount(); ++p) {
            for (const PreparedItem& it : r.page(p).items) {
                if (it.marked && withMark < 0)
                    withMark = p;
                anyMarked = anyMarked || it.marked;
                // Every line has a height, the one of its font: a huge font is measured, not overflowed.
                if (it.kind == ItemKind::Text) {
                    QVERIFY2(it.rect.height() > 0, qPrintable(it.text));
                    if (it.fontSize >= kMaxFontPoints)
                        QVERIFY2(it.rect.height() > 250, qPrintable(QString::number(it.rect.height())));
                }
            }
        }
        QCOMPARE(anyMarked, marked);
        QString error;
        QVERIFY2(writePdf(r, m_tmp.filePath("bozuk.pdf"), &error), qPrintable(error));
        if (marked) {
            // Red only in the preview's picture of the page, never on paper.
            auto reds = [](const QImage& img) {
                int n = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        const QColor c = img.pixelColor(x, y);
                        n += c.red() > 200 && c.green() < 120 && c.blue() < 120;
                    }
                return n;
            };
            const PreparedPage page = r.page(withMark);
            QVERIFY(reds(pageImage(page, 40, true)) > 0);
            QCOMPARE(reds(pageImage(page, 40, false)), 0);
        }
    }

    // The preview of the designer shows the screen's data and names the problems first.
    void previewNamesProblems()
    {
        ui::ScriptedMessageService msg;
        QTemporaryDir dir;
        DesignRequest req = request(msg, dir.path());
        req.current.bands[1].items[0].x = 230;
        ReportDesigner d(req);
        QString pageText;
        onNextModal([&pageText](QWidget* w) {
            auto* preview = qobject_cast<ReportPreview*>(w);
            QVERIFY(preview);
            QVERIFY(preview->findChild<QWidget*>(QStringLiteral("sayfa")));
            pageText = preview->windowTitle();
        });
        QTest::mouseClick(d.previewButton(), Qt::LeftButton);
        QCOMPARE(pageText, QStringLiteral("Önizleme - Küçük Epikriz"));
        QCOMPARE(msg.shown().size(), 1);
        QVERIFY(msg.last().text.startsWith("Şablonda olduğu gibi basılamayacak yerler var"));
        QVERIFY(msg.last().text.contains("sayfanın dışında"));
    }

    // New bands go to their place in print order.
    void bandsInPrintOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("at");
        // The layout: title, page header, master data, summary, page footer.
        QTest::newRow("rapor başlığı en üstte") << int(BandKind::ReportTitle) << 2 << 0;
        QTest::newRow("sayfa başlığı başlıktan sonra") << int(BandKind::PageHeader) << 3 << 1;
        QTest::newRow("alt veri seçilen bandın ardından") << int(BandKind::DetailData) << 2 << 3;
        QTest::newRow("grup sonu özetten önce") << int(BandKind::GroupFooter) << -1 << 3;
        QTest::newRow("sayfa sonu en altta") << int(BandKind::PageFooter) << 0 << 5;
        QTest::newRow("özetin ardından seçilse de veri özetten önce") << int(BandKind::MasterData) << 3 << 3;
    }
    void bandsInPrintOrder()
    {
        QFETCH(int, kind);
        QFETCH(int, after);
        QFETCH(int, at);
        Layout l;
        for (BandKind k : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData, BandKind::Summary,
                           BandKind::PageFooter}) {
            Band b;
            b.kind = k;
            l.bands << b;
        }
        DesignDocument doc(l);
        QCOMPARE(doc.addBand(BandKind(kind), after, QStringLiteral("kabulliste")), at);
        QCOMPARE(doc.layout().bands[at].kind, BandKind(kind));
        doc.undoStack().undo();
        QCOMPARE(doc.layout(), l);
    }

    // Alt+T on a screen opens the designer on the screen's report with its data; a
    // save hands the new layout back to the screen.
    void altTOpensTheDesigner()
    {
        QDialog screen;
        auto* field = new QLineEdit(&screen);
        ui::ScriptedMessageService msg;
        QTemporaryDir dir;
        Layout current = smallTemplate();
        Layout printed;
        int asked = 0;
        installDesignerShortcut(&screen, [&] {
            ++asked;
            DesignRequest r = request(msg, dir.path());
            r.current = current;
            r.saved = [&printed](const Layout& l) { printed = l; };
            return r;
        });
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        field->setFocus();
        current.bands[0].items[0].text = QStringLiteral("AYAKTAN EPİKRİZ");
        bool opened = false;
        onNextModal([&](QWidget* w) {
            auto* d = qobject_cast<ReportDesigner*>(w);
            QVERIFY(d);
            opened = true;
            QCOMPARE(d->document().layout(), current);
            QVERIFY(!d->fieldList()->findItems(QStringLiteral("kabulliste"), Qt::MatchExactly).isEmpty());
            d->document().removeBand(1);
            QVERIFY(d->save());
        });
        QTest::keyClick(field, Qt::Key_T, Qt::AltModifier);
        QVERIFY(opened);
        QCOMPARE(asked, 1);
        QCOMPARE(printed.bands.size(), 1);
        QCOMPARE(printed.bands[0].items[0].text, QStringLiteral("AYAKTAN EPİKRİZ"));
        QVERIFY(msg.isEmpty());
    }
};

QTEST_MAIN(TestDesigner)
#include "test_designer.moc"
