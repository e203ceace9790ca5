#include "src/admission/soyadlistelogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/admissionsql.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"
#include <QLocale>

namespace admission {

namespace {

// Surnames whose upper- or lower-case form starts with the buffer, in the order
// of the surname index. The surname column's Turkish collation orders by
// letter first and case second, so every surname that can match lies between
// :alt and :ust: the server seeks to the typed prefix and reads on only as far
// as the rows shown, whatever the size of the table. The bounds are bound as
// the column's own type; the buffer itself may be longer than the column.
// The case is changed the Turkish way (i and İ, ı and I) and, so that nothing
// found before is missed, also the plain collation's way (i and ı to I, I and
// İ to i).
const char* const kMatch =
    "(upper(hsoyad) starting with cast(:u as varchar(250) character set win1254) or "
    "lower(hsoyad) starting with cast(:l as varchar(250) character set win1254) or "
    "upper(hsoyad collate win1254) starting with cast(:u as varchar(250) character set win1254) or "
    "lower(hsoyad collate win1254) starting with cast(:l as varchar(250) character set win1254))";
const char* const kSearchFrom =
    "select * from LHASTA where hsoyad >= :alt and hsoyad < :ust and %1 order by hsoyad,had";
// The same without an upper bound, for a prefix of Z's that nothing follows.
const char* const kSearchTail = "select * from LHASTA where hsoyad >= :alt and %1 order by hsoyad,had";
// A database made before the surname had the Turkish collation orders its
// index by byte value, where the bounds mean nothing: there the whole index is
// read, as it always was, rather than patients missed.
const char* const kSearchAll = "select * from LHASTA where %1 order by hsoyad,had";
const char* const kSurnameIsTurkish =
    "select count(*) from rdb$relation_fields rf "
    "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
    "join rdb$collations c on c.rdb$character_set_id = f.rdb$character_set_id "
    " and c.rdb$collation_id = coalesce(rf.rdb$collation_id, f.rdb$collation_id) "
    "where rf.rdb$relation_name = 'LHASTA' and rf.rdb$field_name = 'HSOYAD' and c.rdb$collation_name = 'PXW_TURK'";

// The widest buffer the statement takes (kMatch); a longer one matches no surname.
constexpr int kBufferWidth = 250;
constexpr int kSurnameWidth = 30;

const QString kTurkishLetters = QStringLiteral("çğöüışÇĞÖÜİŞ");
// The capitals in the order of the Turkish collation (checked against the
// engine by the tests); small letters sort with their capitals.
const QString kAlphabet = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ");

QString statementFor(const char* text) { return QString::fromLatin1(text).arg(QString::fromLatin1(kMatch)); }

} // namespace

SoyadlisteLogic::SoyadlisteLogic(FhastaLogic& fhasta, QObject* parent)
    : QObject(parent), thliste(fhasta.session().ses), m_fhasta(fhasta)
{
    thliste.setObjectName(QStringLiteral("thliste"));
    thliste.setSelectSql(statementFor(kSearchFrom));
    connect(&fhasta, &FhastaLogic::hideQuickList, this, &SoyadlisteLogic::hide);
    // The next login may open another database: ask its surname order again.
    connect(&fhasta.session().dbase, &db::Database::connected, this, [this] { m_turkishIndex = -1; });
}

bool SoyadlisteLogic::isListLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || kTurkishLetters.contains(c);
}

QString SoyadlisteLogic::asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

QString SoyadlisteLogic::asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return out;
}

void SoyadlisteLogic::setShown(bool on)
{
    if (m_shown == on)
        return;
    m_shown = on;
    emit shownChanged(on);
}

void SoyadlisteLogic::hide() { setShown(false); }

void SoyadlisteLogic::keyTyped(const QString& text, bool backspace)
{
    bool changed = false;
    if (backspace) {
        if (!m_buffer.isEmpty()) {
            m_buffer.chop(1);
            changed = true;
        }
    } else {
        for (QChar c : text) {
            if (isListLetter(c)) {
                setShown(true);
                m_buffer += c;
                changed = true;
            }
        }
    }
    if (changed && m_buffer.size() >= kMinLetters)
        search();
}

SoyadlisteLogic::SeekRange SoyadlisteLogic::seekRange(const QString& buffer)
{
    // Only the leading letters bound the range: what follows them (a blank, an
    // apostrophe) may be ignored by the collation's first level.
    int letters = 0;
    while (letters < buffer.size() && letters < kSurnameWidth && kAlphabet.contains(trUpper(buffer.at(letters))))
        ++letters;
    const QString prefix = buffer.left(letters);
    // The upper-case pattern reads i as I (before İ in the alphabet), the
    // lower-case one as i: the first starts the range, the second ends it.
    SeekRange r;
    r.from = trLower(asciiUpper(prefix));
    QString to = trUpper(asciiLower(prefix));
    while (!to.isEmpty()) {
        const qsizetype at = kAlphabet.indexOf(to.back());
        if (at + 1 < kAlphabet.size()) {
            to.back() = kAlphabet.at(at + 1);
            r.to = to;
            break;
        }
        to.chop(1); // past Z: the next letter up decides
    }
    return r;
}

QString SoyadlisteLogic::alphabet() { return kAlphabet; }

QString SoyadlisteLogic::trUpper(const QString& s) { return QLocale(QLocale::Turkish).toUpper(s); }
QString SoyadlisteLogic::trLower(const QString& s) { return QLocale(QLocale::Turkish).toLower(s); }

void SoyadlisteLogic::search()
{
    const SeekRange range = seekRange(m_buffer);
    try {
        if (m_turkishIndex < 0)
            m_turkishIndex =
                db::Query::scalar(m_fhasta.session().ses, QString::fromLatin1(kSurnameIsTurkish)).toInt() > 0;
        thliste.close();
        if (!m_turkishIndex) {
            thliste.setSelectSql(statementFor(kSearchAll));
        } else {
            thliste.setSelectSql(statementFor(range.to.isNull() ? kSearchTail : kSearchFrom));
            thliste.setParam(QStringLiteral("alt"), range.from);
            if (!range.to.isNull())
                thliste.setParam(QStringLiteral("ust"), range.to);
        }
        // Far longer than any surname, cut it still matches nothing.
        const QString buffer = m_buffer.left(kBufferWidth);
        thliste.setParam(QStringLiteral("u"), asciiUpper(buffer));
        thliste.setParam(QStringLiteral("l"), asciiLower(buffer));
        thliste.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
}

bool SoyadlisteLogic::pick()
{
    if (!thliste.isOpen() || thliste.currentRow() < 0)
        return false;
    auto p = [this](const QString& c) { return thliste.value(c); };
    QVariantMap values;
    for (const QString& c : {fields::LHASTA::HASTANO,        fields::LHASTA::HSOYAD,    fields::LHASTA::HAD,
                             fields::LHASTA::HTCKIMLIK,      fields::LHASTA::HBABAADI,  fields::LHASTA::HANAADI,
                             fields::LHASTA::HDOGTAR,        fields::LHASTA::HDOGYER,   fields::LHASTA::HSICILNO,
                             fields::LHASTA::HSERINO,        fields::LHASTA::HYAKINLIK, fields::LHASTA::HSIGORTADURUM,
                             fields::LHASTA::BAGKURYAKINLIK, fields::LHASTA::HCINSIYET, fields::LHASTA::HADRES,
                             fields::LHASTA::TURKOD,         fields::LHASTA::UYRUKKOD,  fields::LHASTA::HIL,
                             fields::LHASTA::HILCE,          fields::LHASTA::HEVTEL,    fields::LHASTA::HISTEL,
                             fields::LHASTA::HCEPTEL,        fields::LHASTA::KURUMNO})
        values.insert(c, p(c));
    values.insert(fields::HASTAKABUL::NUFUSKAYIL, p(fields::LHASTA::NUFUSKAYITIL));
    values.insert(fields::HASTAKABUL::NUFUSKAYILCE, p(fields::LHASTA::NUFUSKAYITILCE));
    m_fhasta.pickPatient(values);

    // A patient other than the one looked up last: its note colours the button.
    const QString hno = m_fhasta.hno().trimmed();
    if (!hno.isEmpty() && hno != m_fhasta.rememberedNo()) {
        try {
            db::Dataset& thasta1 = m_fhasta.thasta1;
            thasta1.close();
            thasta1.setSelectSql(QString::fromLatin1(sql::patientByNumber));
            thasta1.setParam(QStringLiteral("deger"), hno.toLongLong());
            thasta1.open();
        } catch (const db::DbError& e) {
            ui::showDatabaseFailure(m_fhasta.session().messages, e);
        }
    }
    hide();
    emit m_fhasta.focusRequested(FhastaField::Saat);
    return true;
}

} // namespace admission
