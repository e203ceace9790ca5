#pragma once
// The layout of a banded report: a page, and bands that hold items. Sizes are
// in millimetres. The model knows nothing of data or devices; the paginator
// fills it with data and the renderer draws what the paginator prepared.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <Qt>

namespace report {

struct PageSetup {
    double widthMm = 210, heightMm = 297;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;

    static PageSetup a4Portrait() { return {}; }
    static PageSetup a4Landscape() { return {297, 210, 10, 10, 10, 10}; }
    double contentWidth() const { return widthMm - leftMm - rightMm; }
    double contentHeight() const { return heightMm - topMm - bottomMm; }
    bool operator==(const PageSetup&) const = default;
};

enum class ItemKind { Text, Line, Rect, Picture };

// The largest font printed (ten inches). Font engines measure larger sizes wrongly
// (their fixed-point sizes overflow at high resolutions), so larger ones print at this size.
constexpr double kMaxFontPoints = 720;

// Border sides of a text item.
enum Border { NoBorder = 0, LeftBorder = 1, TopBorder = 2, RightBorder = 4, BottomBorder = 8, AllBorders = 15 };

struct Item {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, w = 0, h = 0; // within the band; a line runs from (x,y) to (x+w,y+h)
    // Text: fixed text with expressions in brackets ("Sayfa [Page#]").
    // Picture: an expression naming a field that holds the image bytes, or empty.
    QString text;
    QString file;    // picture from a file when no field is named
    QByteArray data; // picture kept in the template itself (a logo); used before field and file
    QString format;  // display format of the values (",0.00", "dd.MM.yyyy")
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9; // points
    bool bold = false, italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool stretch = false; // grows downwards to fit its text
    int borders = NoBorder;
    double lineWidth = 0.2; // borders, lines and rectangles, mm
    bool operator==(const Item&) const = default;
};

enum class BandKind {
    ReportTitle,  // once, at the top of the first page
    PageHeader,   // at the top of every page
    ColumnHeader, // above the rows of the data band that follows it
    GroupHeader,  // when the value of its group expression changes
    MasterData,   // once per row of its data source
    DetailData,   // per row of its source, under each row of the master band before it
    GroupFooter,  // after the last row of a group, with the group's sums
    Summary,      // once, after all data
    PageFooter    // at the bottom of every page
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 10;
    QString source;    // data bands: the data source they iterate
    QString groupBy;   // group header: expression whose change starts a group
    QString linkField; // detail band: its field that must equal the master's masterField
    QString masterField;
    bool stretch = false;           // grows with its stretching items
    bool keepTogether = false;      // moves whole to the next page rather than breaking
    bool printOnFirstPage = true;   // page header and footer
    bool repeatOnEveryPage = false; // column and group headers repeated after a page break
    QVector<Item> items;
    bool operator==(const Band&) const = default;
};

struct Layout {
    QString name;
    PageSetup page;
    QVector<Band> bands;
    bool operator==(const Layout&) const = default;
};

QString bandKindName(BandKind k);
bool bandKindFromName(const QString& name, BandKind* k);

} // namespace report
