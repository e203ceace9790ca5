/*
 * Turns a report layout into XML text and back. writeTemplate writes a root element with a
 * version, one page element and one element per band, holding that band's items. readTemplate
 * walks the same shape token by token, tracking the depth and the band and item being filled, and
 * rejects anything outside that shape. Limits on size, depth, bands and items, plus range checks
 * on each attribute, bound what a file can make the reader build. Any failure returns no layout, a
 * Turkish reason and, where there is one, a detail.
 */
#include "src/platform/report/templateio.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace report {

namespace {

const QString kRoot = QStringLiteral("orvelta-report");

// Writes the shortest text that reads back to the same double, so a write followed by a read keeps
// every value exactly.
QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Horizontal flags are tested in the order right, center, justify, and vertical flags bottom then
// middle, so one word of each is written: Qt::AlignRight | Qt::AlignBottom gives "right bottom",
// and no flags give "left top".
QString alignName(Qt::Alignment a)
{
    QString h = QStringLiteral("left");
    if (a & Qt::AlignRight)
        h = QStringLiteral("right");
    else if (a & Qt::AlignHCenter)
        h = QStringLiteral("center");
    else if (a & Qt::AlignJustify)
        h = QStringLiteral("justify");
    QString v = QStringLiteral("top");
    if (a & Qt::AlignBottom)
        v = QStringLiteral("bottom");
    else if (a & Qt::AlignVCenter)
        v = QStringLiteral("middle");
    return h + QLatin1Char(' ') + v;
}

// Unknown words are skipped, and the words left and top are never matched: they come from the
// defaults added when no horizontal or vertical flag was set, so "" and "left" both read as left
// top.
Qt::Alignment alignFromName(const QString& s)
{
    Qt::Alignment a;
    const QStringList parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (p == QLatin1String("right"))
            a |= Qt::AlignRight;
        else if (p == QLatin1String("center"))
            a |= Qt::AlignHCenter;
        else if (p == QLatin1String("justify"))
            a |= Qt::AlignJustify;
        else if (p == QLatin1String("bottom"))
            a |= Qt::AlignBottom;
        else if (p == QLatin1String("middle"))
            a |= Qt::AlignVCenter;
    }
    if (!(a & Qt::AlignHorizontal_Mask))
        a |= Qt::AlignLeft;
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignTop;
    return a;
}

QString bordersName(int b)
{
    QString s;
    if (b & LeftBorder)
        s += QLatin1Char('l');
    if (b & TopBorder)
        s += QLatin1Char('t');
    if (b & RightBorder)
        s += QLatin1Char('r');
    if (b & BottomBorder)
        s += QLatin1Char('b');
    return s;
}

// Each letter is looked for anywhere in the string, so order and repeats do not matter: "bl" gives
// LeftBorder | BottomBorder, and an empty string gives NoBorder.
int bordersFromName(const QString& s)
{
    int b = NoBorder;
    if (s.contains(QLatin1Char('l')))
        b |= LeftBorder;
    if (s.contains(QLatin1Char('t')))
        b |= TopBorder;
    if (s.contains(QLatin1Char('r')))
        b |= RightBorder;
    if (s.contains(QLatin1Char('b')))
        b |= BottomBorder;
    return b;
}

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

QString itemTag(ItemKind k)
{
    switch (k) {
    case ItemKind::Text: return QStringLiteral("text");
    case ItemKind::Line: return QStringLiteral("line");
    case ItemKind::Rect: return QStringLiteral("rect");
    case ItemKind::Picture: return QStringLiteral("picture");
    }
    return {};
}

// Geometry and line width are written for every kind; line and rect items carry nothing else. A
// picture's field name is kept in its text member and written as the field attribute, while its
// embedded bytes go out as base64 element content.
void writeItem(QXmlStreamWriter& w, const Item& it)
{
    w.writeStartElement(itemTag(it.kind));
    w.writeAttribute(QStringLiteral("x"), num(it.x));
    w.writeAttribute(QStringLiteral("y"), num(it.y));
    w.writeAttribute(QStringLiteral("w"), num(it.w));
    w.writeAttribute(QStringLiteral("h"), num(it.h));
    w.writeAttribute(QStringLiteral("lineWidth"), num(it.lineWidth));
    if (it.kind == ItemKind::Text) {
        w.writeAttribute(QStringLiteral("font"), it.fontFamily);
        w.writeAttribute(QStringLiteral("size"), num(it.fontSize));
        w.writeAttribute(QStringLiteral("bold"), flag(it.bold));
        w.writeAttribute(QStringLiteral("italic"), flag(it.italic));
        w.writeAttribute(QStringLiteral("align"), alignName(it.align));
        w.writeAttribute(QStringLiteral("wrap"), flag(it.wordWrap));
        w.writeAttribute(QStringLiteral("stretch"), flag(it.stretch));
        w.writeAttribute(QStringLiteral("borders"), bordersName(it.borders));
        w.writeAttribute(QStringLiteral("format"), it.format);
        w.writeCharacters(it.text);
    } else if (it.kind == ItemKind::Picture) {
        w.writeAttribute(QStringLiteral("field"), it.text);
        w.writeAttribute(QStringLiteral("file"), it.file);
        if (!it.data.isEmpty())
            w.writeCharacters(QString::fromLatin1(it.data.toBase64()));
    }
    w.writeEndElement();
}

// Reads attributes with checks; the first problem is kept for the message.
struct AttrReader {
    // The attributes of the element being read; problem points at readTemplate's local message and
    // is filled only while it is still empty.
    const QXmlStreamAttributes& a;
    QString* problem;

    QString text(const char* name, const QString& def = {}) const
    {
        const QString n = QString::fromLatin1(name);
        return a.hasAttribute(n) ? a.value(n).toString() : def;
    }
    // A missing attribute gives def silently. An unparsable, infinite or out-of-range value also
    // gives def, but records the first such problem, which readTemplate turns into a failure after
    // the element. With min 10, width="5" yields 210 and a problem.
    double mm(const char* name, double def, double min = -kMaxMillimetres) const
    {
        const QString n = QString::fromLatin1(name);
        if (!a.hasAttribute(n))
            return def;
        bool ok = false;
        const double v = a.value(n).toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > kMaxMillimetres) {
            if (problem->isEmpty())
                *problem = QStringLiteral("\"%1\" değeri geçersiz: %2").arg(n, a.value(n).toString().left(40));
            return def;
        }
        return v;
    }
    bool flag(const char* name, bool def) const
    {
        const QString n = QString::fromLatin1(name);
        // Only the exact text 1 is true; any other value that is present, 0 or true included, is
        // false.
        return a.hasAttribute(n) ? a.value(n) == QLatin1String("1") : def;
    }
};

} // namespace

// Items are written inside their band in list order, and readTemplate appends them in the order it
// reads them, so a round trip keeps the same order.
QByteArray writeTemplate(const Layout& layout)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), QString::number(kTemplateVersion));
    w.writeAttribute(QStringLiteral("name"), layout.name);
    const PageSetup& p = layout.page;
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(p.widthMm));
    w.writeAttribute(QStringLiteral("height"), num(p.heightMm));
    w.writeAttribute(QStringLiteral("left"), num(p.leftMm));
    w.writeAttribute(QStringLiteral("top"), num(p.topMm));
    w.writeAttribute(QStringLiteral("right"), num(p.rightMm));
    w.writeAttribute(QStringLiteral("bottom"), num(p.bottomMm));
    w.writeEndElement();
    for (const Band& b : layout.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), bandKindName(b.kind));
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        w.writeAttribute(QStringLiteral("source"), b.source);
        w.writeAttribute(QStringLiteral("groupBy"), b.groupBy);
        w.writeAttribute(QStringLiteral("linkField"), b.linkField);
        w.writeAttribute(QStringLiteral("masterField"), b.masterField);
        w.writeAttribute(QStringLiteral("stretch"), flag(b.stretch));
        w.writeAttribute(QStringLiteral("keepTogether"), flag(b.keepTogether));
        w.writeAttribute(QStringLiteral("firstPage"), flag(b.printOnFirstPage));
        w.writeAttribute(QStringLiteral("repeat"), flag(b.repeatOnEveryPage));
        for (const Item& it : b.items)
            writeItem(w, it);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

TemplateReadResult readTemplate(const QByteArray& bytes)
{
    TemplateReadResult r;
    // Clears any partly read layout, so a failure never returns half a template.
    auto fail = [&r](const QString& why, const QString& detail = {}) {
        r.layout.reset();
        r.error = why;
        r.detail = detail;
        return r;
    };
    if (bytes.trimmed().isEmpty())
        return fail(QStringLiteral("Rapor şablonu boş."));
    if (bytes.size() > kMaxTemplateBytes)
        return fail(QStringLiteral("Rapor şablonu çok büyük (%1 KB üstü).").arg(kMaxTemplateBytes / 1024));

    QXmlStreamReader x(bytes);
    Layout layout;
    QString problem;
    int depth = 0, items = 0;
    bool sawRoot = false;
    Band* band = nullptr;
    Item* item = nullptr;
    QString pictureText; // base64 of the picture item being read
    while (!x.atEnd()) {
        const auto token = x.readNext();
        // Any DTD or entity reference ends the read, so no entity declared in the document is ever
        // expanded into the layout.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return fail(QStringLiteral("Rapor şablonunda izin verilmeyen tanım var."));
        if (token == QXmlStreamReader::EndElement) {
            // An end tag closes the innermost open element: the item if one is open, otherwise the
            // band; page and root end tags clear nothing.
            --depth;
            // Picture content is decoded only at its end tag, because character data can arrive in
            // several chunks; one bad base64 character fails the whole read.
            if (item && item->kind == ItemKind::Picture && !pictureText.trimmed().isEmpty()) {
                auto decoded = QByteArray::fromBase64Encoding(pictureText.trimmed().toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    return fail(QStringLiteral("Rapor şablonundaki resim bozuk."));
                item->data = *decoded;
            }
            pictureText.clear();
            // item and band point only at the last element of their list and are cleared here
            // before the next append to that list, so an append that reallocates never leaves a
            // live pointer into old storage.
            if (item)
                item = nullptr;
            else if (band)
                band = nullptr;
            continue;
        }
        // Character data outside text and picture items, such as indentation whitespace, falls
        // through and is ignored.
        if (token == QXmlStreamReader::Characters && item && item->kind == ItemKind::Text) {
            item->text += x.text();
            continue;
        }
        if (token == QXmlStreamReader::Characters && item && item->kind == ItemKind::Picture) {
            pictureText += x.text();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Depth counts open elements: 1 is the root, 2 a page or band, 3 an item. Anything deeper
        // or out of place reaches the final else and fails.
        if (++depth > kMaxTemplateDepth)
            return fail(QStringLiteral("Rapor şablonu çok derin iç içe."));
        const QString tag = x.name().toString();
        const AttrReader a{x.attributes(), &problem};
        if (depth == 1) {
            if (tag != kRoot)
                return fail(QStringLiteral("Dosya bir Orvelta rapor şablonu değil."));
            const QString version = a.text("version");
            if (version != QString::number(kTemplateVersion))
                return fail(QStringLiteral("Rapor şablonunun sürümü tanınmıyor (%1).").arg(version.left(20)));
            sawRoot = true;
            layout.name = a.text("name");
        } else if (depth == 2 && tag == QLatin1String("page")) {
            // Page sizes must be at least 10 and margins at least 0; a repeated page element
            // overwrites the earlier values.
            layout.page.widthMm = a.mm("width", 210, 10);
            layout.page.heightMm = a.mm("height", 297, 10);
            layout.page.leftMm = a.mm("left", 10, 0);
            layout.page.topMm = a.mm("top", 10, 0);
            layout.page.rightMm = a.mm("right", 10, 0);
            layout.page.bottomMm = a.mm("bottom", 10, 0);
        } else if (depth == 2 && tag == QLatin1String("band")) {
            if (layout.bands.size() >= kMaxTemplateBands)
                return fail(QStringLiteral("Rapor şablonunda çok fazla bant var."));
            Band b;
            if (!bandKindFromName(a.text("kind"), &b.kind))
                return fail(QStringLiteral("Rapor şablonunda bilinmeyen bant türü: %1").arg(a.text("kind").left(40)));
            b.height = a.mm("height", 10, 0);
            b.source = a.text("source");
            b.groupBy = a.text("groupBy");
            b.linkField = a.text("linkField");
            b.masterField = a.text("masterField");
            b.stretch = a.flag("stretch", false);
            b.keepTogether = a.flag("keepTogether", false);
            // A band prints on the first page unless the file says otherwise.
            b.printOnFirstPage = a.flag("firstPage", true);
            b.repeatOnEveryPage = a.flag("repeat", false);
            layout.bands.append(b);
            band = &layout.bands.last();
        } else if (depth == 3 && band) {
            // Items are counted across all bands, not per band.
            if (++items > kMaxTemplateItems)
                return fail(QStringLiteral("Rapor şablonunda çok fazla öğe var."));
            Item it;
            if (tag == QLatin1String("text"))
                it.kind = ItemKind::Text;
            else if (tag == QLatin1String("line"))
                it.kind = ItemKind::Line;
            else if (tag == QLatin1String("rect"))
                it.kind = ItemKind::Rect;
            else if (tag == QLatin1String("picture"))
                it.kind = ItemKind::Picture;
            else
                return fail(QStringLiteral("Rapor şablonunda bilinmeyen öğe: %1").arg(tag.left(40)));
            // All attributes are read for every kind, so a line or rect gets the same defaults a
            // text item would.
            it.x = a.mm("x", 0);
            it.y = a.mm("y", 0);
            it.w = a.mm("w", 0);
            it.h = a.mm("h", 0);
            it.lineWidth = a.mm("lineWidth", 0.2, 0);
            it.fontFamily = a.text("font", it.fontFamily);
            it.fontSize = a.mm("size", 9, 1);
            it.bold = a.flag("bold", false);
            it.italic = a.flag("italic", false);
            it.align = alignFromName(a.text("align"));
            it.wordWrap = a.flag("wrap", false);
            it.stretch = a.flag("stretch", false);
            it.borders = bordersFromName(a.text("borders"));
            it.format = a.text("format");
            if (it.kind == ItemKind::Picture) {
                // For pictures, the field attribute goes into text, matching writeItem; a text
                // item's text comes from its element content instead.
                it.text = a.text("field");
                it.file = a.text("file");
            }
            band->items.append(it);
            item = &band->items.last();
        } else {
            return fail(QStringLiteral("Rapor şablonunda beklenmeyen öğe: %1").arg(tag.left(40)));
        }
        // Attribute problems are checked once per element, after all its attributes have been
        // read, and the first problem is reported as the detail.
        if (!problem.isEmpty())
            return fail(QStringLiteral("Rapor şablonunda geçersiz değer var."), problem);
    }
    // A stream error after a valid root means a truncated or malformed template; an error before
    // the root means the file is treated as not a template at all.
    if (x.hasError())
        return fail(sawRoot ? QStringLiteral("Rapor şablonu eksik ya da bozuk.")
                            : QStringLiteral("Dosya bir Orvelta rapor şablonu değil."),
                    x.errorString());
    // Reached when the document had no elements, for example only a declaration or comments.
    if (!sawRoot)
        return fail(QStringLiteral("Dosya bir Orvelta rapor şablonu değil."));
    r.layout = layout;
    return r;
}

} // namespace report
