/*
 * Builds report layouts in code: the two fixed layouts and a generic list layout made from column
 * descriptions. Small helpers make text items, lines and bands with the defaults these layouts
 * share. Positions are millimetres relative to the band. Field references are written as template
 * expressions by f(). Bands are appended in the order they print.
 */
#include "src/platform/report/defaults.h"
#include "fields.h"

namespace report {

namespace {

// The visit list's clinic name, a column its statement renames.
const QString kClinicName = QStringLiteral("SERVIS");

// Every text gets vertical centring added to whatever horizontal alignment is passed.
Item text(double x, double y, double w, double h, const QString& t, double size = 9, bool bold = false,
          Qt::Alignment align = Qt::AlignLeft)
{
    Item it;
    it.kind = ItemKind::Text;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.text = t;
    it.fontSize = size;
    it.bold = bold;
    it.align = align | Qt::AlignVCenter;
    return it;
}

// Starts as a single 5 mm line, top-aligned, and wraps and stretches so the band can grow to fit
// longer content.
Item stretchText(double x, double y, double w, const QString& t)
{
    Item it = text(x, y, w, 5, t);
    it.align = Qt::AlignLeft | Qt::AlignTop;
    it.wordWrap = true;
    it.stretch = true;
    return it;
}

// A one-line text that sits on the same first line as a stretching text beside it.
Item topText(double x, double y, double w, const QString& t)
{
    Item it = text(x, y, w, 5, t);
    it.align = Qt::AlignLeft | Qt::AlignTop;
    return it;
}

// A horizontal line has zero height; width is the pen width in millimetres.
Item rule(double x, double y, double w, double width = 0.3)
{
    Item it;
    it.kind = ItemKind::Line;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = 0;
    it.lineWidth = width;
    return it;
}

Band band(BandKind kind, double height, const QString& source = {})
{
    Band b;
    b.kind = kind;
    b.height = height;
    b.source = source;
    return b;
}

// For example, f("kabulliste", "SIKAYETI") gives [kabulliste."SIKAYETI"].
QString f(const QString& source, const QString& field) { return QStringLiteral("[%1.\"%2\"]").arg(source, field); }

} // namespace

Layout defaultEpikrizLayout()
{
    Layout l;
    l.name = QStringLiteral("Ayaktan Epikriz");
    l.page = PageSetup::a4Portrait();
    const double W = l.page.contentWidth();
    const QString h = QStringLiteral("hastakimlik"), k = QStringLiteral("kabulliste");

    Band title = band(BandKind::ReportTitle, 40);
    title.items << text(0, 0, W, 9, QStringLiteral("EPİKRİZ"), 15, true, Qt::AlignHCenter);
    const QStringList leftLabels{QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Doğum Tarihi"),
                                 QStringLiteral("Cinsiyeti")};
    const QStringList leftFields{fields::HASTAKABUL::HAD, fields::HASTAKABUL::HSOYAD, fields::HASTAKABUL::HDOGTAR,
                                 fields::HASTAKABUL::HCINSIYET};
    // Four label/value rows, 5.5 mm apart from y 13 (13, 18.5, 24, 29.5). The right-hand column
    // reuses the same y values, and the rule at 37 sits just under the last row, which ends at 35.
    for (int i = 0; i < 4; ++i) {
        title.items << text(0, 13 + i * 5.5, 30, 5.5, leftLabels[i], 9, true)
                    << text(30, 13 + i * 5.5, 65, 5.5, QStringLiteral(": ") + f(h, leftFields[i]));
    }
    // The clinic row reads kClinicName from the visit list rather than a constant from the fields
    // header.
    title.items << text(100, 13, 32, 5.5, QStringLiteral("Muayene Tarihi"), 9, true)
                << text(132, 13, 58, 5.5, QStringLiteral(": ") + f(h, fields::HASTAKABUL::HMUATAR))
                << text(100, 18.5, 32, 5.5, QStringLiteral("Poliklinik"), 9, true)
                << text(132, 18.5, 58, 5.5, QStringLiteral(": ") + f(k, kClinicName))
                << text(100, 24, 32, 5.5, QStringLiteral("Protokol No"), 9, true)
                << text(132, 24, 58, 5.5, QStringLiteral(": ") + f(k, fields::HASTAKABUL::PROTOKOLNO))
                << text(100, 29.5, 90, 5.5, QStringLiteral("Sayfa [Page#]"), 9, false, Qt::AlignRight)
                << rule(0, 37, W);
    l.bands << title;

    // Suppressed on the first page, because the title already carries the page number there.
    Band header = band(BandKind::PageHeader, 9);
    header.printOnFirstPage = false;
    header.items << text(0, 0, W, 6, QStringLiteral("Sayfa [Page#]"), 9, false, Qt::AlignRight) << rule(0, 7, W);
    l.bands << header;

    // Each part is a bold caption 5.5 mm high followed by a stretching field, 13 mm per part. The
    // tail caption then heads the band that follows. With five parts the tail sits at y 65 and the
    // band is 71 mm high.
    auto sectionBand = [&](const QList<std::pair<QString, QString>>& parts, const QString& tail) {
        Band b = band(BandKind::MasterData, 0, k);
        b.stretch = true;
        double y = 0;
        for (const auto& [caption, field] : parts) {
            b.items << text(0, y, W, 5.5, caption, 10, true) << stretchText(0, y + 5.5, W, f(k, field));
            y += 13;
        }
        b.items << text(0, y, W, 6, tail, 10, true);
        b.height = y + 6;
        return b;
    };
    l.bands << sectionBand({{QStringLiteral("ŞİKAYETİ"), fields::HASTAKABUL::SIKAYETI},
                            {QStringLiteral("HİKAYESİ"), fields::HASTAKABUL::HIKAYESI},
                            {QStringLiteral("ÖZGEÇMİŞ"), fields::HASTAKABUL::OZGECMIS},
                            {QStringLiteral("SOYGEÇMİŞ"), fields::HASTAKABUL::SOYGECMIS},
                            {QStringLiteral("FİZİK MUAYENESİ"), fields::HASTAKABUL::FIZIKMUAYENE}},
                           QStringLiteral("Ön Tanı veya Ayırıcı Tanılar"));

    // One detail row per preliminary diagnosis. Code, wrapped description and type all start on
    // the same top line at y 0.25.
    Band pre = band(BandKind::DetailData, 5.5, QStringLiteral("ontanii"));
    pre.stretch = true;
    pre.items << topText(4, 0.25, 24, f(QStringLiteral("ontanii"), fields::POLIKLINIKTANI::ICDKOD))
              << stretchText(28, 0.25, 120, f(QStringLiteral("ontanii"), fields::POLIKLINIKTANI::ICDACIKLAMA))
              << topText(150, 0.25, 40, f(QStringLiteral("ontanii"), fields::POLIKLINIKTANI::TIP));
    l.bands << pre;

    Band second = sectionBand({{QStringLiteral("LABORATUVAR İSTEM"), fields::HASTAKABUL::LABACIKLAMA},
                               {QStringLiteral("RADYOLOJİ İSTEM"), fields::EPIKRIZ::RADACIKLAMA},
                               {QStringLiteral("EKG İSTEM"), fields::HASTAKABUL::EKGACIKLAMA}},
                              QStringLiteral("Kesin Tanılar"));
    // Assumes the item order caption, field, caption, field, …, tail. It moves the first caption
    // to 3 and its field from 5.5 to 8.5, then shifts all later items down 3 and grows the band by
    // the same 3.
    second.items.first().y = 3; // a little air after the diagnosis list
    second.items[1].y = 8.5;
    for (int i = 2; i < second.items.size(); ++i)
        second.items[i].y += 3;
    second.height += 3;
    l.bands << second;

    // One row per final diagnosis. With no type column, the description runs wider, to 160 mm.
    Band fin = band(BandKind::MasterData, 5.5, QStringLiteral("kesintanii"));
    fin.stretch = true;
    fin.items << topText(4, 0.25, 24, f(QStringLiteral("kesintanii"), fields::POLIKLINIKTANI::ICDKOD))
              << stretchText(28, 0.25, 160, f(QStringLiteral("kesintanii"), fields::POLIKLINIKTANI::ICDACIKLAMA));
    l.bands << fin;

    // Kept together so the notes and the doctor caption are not split across pages.
    Band sum = band(BandKind::Summary, 30);
    sum.stretch = true;
    sum.keepTogether = true;
    sum.items << text(0, 4, W, 6, QStringLiteral("EPİKRİZ ÖZETİ & TAKİP SONUCU"), 10, true)
              << stretchText(0, 10, W, f(k, fields::HASTAKABUL::YNOT))
              << text(120, 20, 70, 6, QStringLiteral("Muayene Eden Hekim"), 10, true, Qt::AlignHCenter);
    l.bands << sum;
    return l;
}

Layout defaultPrescriptionLayout()
{
    Layout l;
    l.name = QStringLiteral("Reçete");
    l.page = PageSetup{160, 210, 10, 10, 10, 10};
    const double W = l.page.contentWidth();
    const QString h = QStringLiteral("hastakimlik");

    Band title = band(BandKind::ReportTitle, 42);
    // Facility code, right-aligned in the top 60 mm of the content width.
    title.items << text(W - 60, 0, 60, 5,
                        QStringLiteral("TESİS KOD=") + f(QStringLiteral("firma"), fields::FIRMA::TESISKOD), 8, false,
                        Qt::AlignRight);
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Ad Soyad"),
         f(h, fields::HASTAKABUL::HAD) + QLatin1Char(' ') + f(h, fields::HASTAKABUL::HSOYAD)},
        {QStringLiteral("Muayene Tarihi"), f(h, fields::HASTAKABUL::HMUATAR)},
        {QStringLiteral("TCkimlik No"), f(h, fields::HASTAKABUL::HTCKIMLIK)},
        {QStringLiteral("Doğum Tarihi"), f(h, fields::HASTAKABUL::HDOGTAR)},
        {QStringLiteral("Cinsiyeti"), f(h, fields::HASTAKABUL::HCINSIYET)},
        {QStringLiteral("Provizyon No"), f(h, fields::HASTAKABUL::HPROVIZYONNO)}};
    // Six rows from y 7 at 5 mm steps end at 37, inside the 42 mm title.
    double y = 7;
    for (const auto& [label, value] : rows) {
        title.items << text(0, y, 30, 5, label, 9, true) << text(30, y, 70, 5, QStringLiteral(": ") + value);
        y += 5;
    }
    // Protocol number, right-aligned on the same line as the first row.
    title.items << text(W - 40, 7, 40, 5, f(QStringLiteral("kabulliste"), fields::HASTAKABUL::PROTOKOLNO), 9, true,
                        Qt::AlignRight);
    l.bands << title;

    Band diagHeader = band(BandKind::ColumnHeader, 7);
    diagHeader.items << text(0, 1, W, 6, QStringLiteral("TEŞHİS"), 10, true);
    l.bands << diagHeader;
    Band diag = band(BandKind::MasterData, 5, QStringLiteral("kesintanii"));
    diag.stretch = true;
    diag.items << topText(0, 0, 22, f(QStringLiteral("kesintanii"), fields::POLIKLINIKTANI::ICDKOD))
               << stretchText(22, 0, W - 22, f(QStringLiteral("kesintanii"), fields::POLIKLINIKTANI::ICDACIKLAMA));
    l.bands << diag;

    // This header band carries only a separating rule at 2.5 mm.
    Band drugHeader = band(BandKind::ColumnHeader, 5);
    drugHeader.items << rule(0, 2.5, W);
    l.bands << drugHeader;
    // Each drug block starts 11 mm high, with a first line at 0 and a second at 5.5. It is kept
    // together on one page and grows if texts wrap.
    Band drug = band(BandKind::MasterData, 11, QStringLiteral("recetee"));
    drug.keepTogether = true;
    drug.stretch = true;
    const QString r = QStringLiteral("recetee");
    // The quantity text is printed whole: a long one wraps and the block grows.
    Item quantity = stretchText(86, 0, W - 86, f(r, fields::ERECETE::ROMAGOSTRIM));
    quantity.align = Qt::AlignRight | Qt::AlignTop;
    quantity.fontSize = 10;
    // The first line of a block reads on one baseline: number, line number, name, quantity.
    Item number = text(0, 0, 10, 5, QStringLiteral("[ROMAN(Line#)]"), 10, true);
    Item sira = text(10, 0, 12, 5, f(r, fields::ERECETE::SIRA) + QLatin1Char('.'), 10);
    number.align = sira.align = Qt::AlignLeft | Qt::AlignTop;
    drug.items << number << sira << stretchText(22, 0, 64, f(r, fields::ERECETE::ILACAD)) << quantity
               << text(22, 5.5, 40, 5,
                       QStringLiteral("S: ") + f(r, fields::ERECETE::ARALIK) + QStringLiteral(" X ")
                           + f(r, fields::ERECETE::DOZ))
               << stretchText(62, 5.5, W - 62, f(r, fields::ERECETE::ACIKLAMA));
    // Index 2 is the drug-name text, so this depends on the order number, sira, name in the list
    // above.
    drug.items[2].fontSize = 10;
    l.bands << drug;
    return l;
}

// Columns are placed left to right, each x the sum of the earlier widths. For example, widths 30
// and 50 put the second column at x 30.
Layout listLayout(const QString& source, const QString& caption, const QVector<ListColumn>& columns,
                  const PageSetup& page)
{
    Layout l;
    l.name = caption;
    l.page = page;
    const double W = page.contentWidth();

    Band title = band(BandKind::ReportTitle, 14);
    title.items << text(0, 0, W, 7, QStringLiteral("[firma.\"UNVAN\"]"), 12, true, Qt::AlignHCenter)
                << text(0, 7, W, 6, caption, 10, true, Qt::AlignHCenter);
    l.bands << title;

    Band header = band(BandKind::ColumnHeader, 7);
    header.repeatOnEveryPage = true;
    Band row = band(BandKind::MasterData, 5, source);
    Band sums = band(BandKind::Summary, 7);
    double x = 0;
    bool anySum = false;
    for (const ListColumn& c : columns) {
        header.items << text(x, 0, c.width, 6, c.title, 9, true, c.align);
        Item cell = text(x, 0, c.width, 5, f(source, c.field), 9, false, c.align);
        cell.format = c.format;
        // One growing column is enough to make the whole row band stretch.
        if (c.grow) {
            cell.wordWrap = true;
            cell.stretch = true;
            cell.align = c.align | Qt::AlignTop;
            row.stretch = true;
        }
        row.items << cell;
        if (c.sum) {
            // The sum cell uses the same format and alignment as the column it totals.
            Item s = text(x, 1, c.width, 5, QStringLiteral("[SUM(%1.\"%2\")]").arg(source, c.field), 9, true, c.align);
            s.format = c.format;
            sums.items << s;
            anySum = true;
        }
        x += c.width;
    }
    header.items << rule(0, 6.5, W, 0.5);
    // Once any column grows, every cell is switched to top alignment, keeping its horizontal
    // alignment, so all cells align to the first line.
    if (row.stretch) {
        // Cells of a growing row share the first line's baseline.
        for (Item& cell : row.items)
            cell.align = (cell.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
    l.bands << header << row;
    // The summary band is added only when some column sums. Its label takes the first column's
    // width.
    if (anySum) {
        sums.items << text(0, 1, columns.value(0).width, 5, QStringLiteral("Toplamlar"), 9, true) << rule(0, 0.5, W);
        l.bands << sums;
    }

    Band footer = band(BandKind::PageFooter, 8);
    footer.items << rule(0, 1, W, 0.5) << text(0, 2, 80, 5, QStringLiteral("[Date] [Time]"))
                 << text(W - 60, 2, 60, 5, QStringLiteral("Sayfa [Page#]"), 9, false, Qt::AlignRight);
    l.bands << footer;
    return l;
}

} // namespace report
