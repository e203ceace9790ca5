#include "soyadlistelogic.h"
#include "ui/dbfailure.h"
#include "admissionsql.h"
#include "fhastalogic.h"
#include "hastalistelogic.h"
#include "core/session.h"
#include "db/dberror.h"
#include "ui/messageservice.h"

namespace admission {

namespace {

// Surnames whose upper- or lower-case form starts with the buffer. The buffer
// is bound; `starting with` its fixed beginning lets the server use the
// expression indexes, LIKE keeps the meaning of a % or _ in it.
const char* const kSearch =
    "select * from LHASTA where "
    "((upper(hsoyad) starting with :ubas and upper(hsoyad) like :u) or "
    "(lower(hsoyad) starting with :lbas and lower(hsoyad) like :l)) order by hsoyad,had";

const QString kTurkishLetters = QStringLiteral("çğöüışÇĞÖÜİŞ");

} // namespace

SoyadListeLogic::SoyadListeLogic(FhastaLogic& fhasta, QObject* parent)
    : QObject(parent), thliste(fhasta.session().ses), m_fhasta(fhasta)
{
    thliste.setObjectName(QStringLiteral("thliste"));
    thliste.setSelectSql(QString::fromLatin1(kSearch));
    connect(&fhasta, &FhastaLogic::hideQuickList, this, &SoyadListeLogic::hide);
}

bool SoyadListeLogic::isListLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || kTurkishLetters.contains(c);
}

QString SoyadListeLogic::asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

QString SoyadListeLogic::asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return out;
}

void SoyadListeLogic::setShown(bool on)
{
    if (m_shown == on)
        return;
    m_shown = on;
    emit shownChanged(on);
}

void SoyadListeLogic::hide() { setShown(false); }

void SoyadListeLogic::keyTyped(const QString& text, bool backspace)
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

void SoyadListeLogic::search()
{
    const QString u = asciiUpper(m_buffer) + QLatin1Char('%');
    const QString l = asciiLower(m_buffer) + QLatin1Char('%');
    try {
        thliste.close();
        thliste.setParam(QStringLiteral("u"), u);
        thliste.setParam(QStringLiteral("ubas"), likePrefix(u));
        thliste.setParam(QStringLiteral("l"), l);
        thliste.setParam(QStringLiteral("lbas"), likePrefix(l));
        thliste.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
}

bool SoyadListeLogic::pick()
{
    if (!thliste.isOpen() || thliste.currentRow() < 0)
        return false;
    auto p = [this](const char* c) { return thliste.value(QString::fromLatin1(c)); };
    QVariantMap values;
    for (const char* c : {"HASTANO", "HSOYAD", "HAD", "HTCKIMLIK", "HBABAADI", "HANAADI", "HDOGTAR", "HDOGYER",
                          "HSICILNO", "HSERINO", "HYAKINLIK", "HSIGORTADURUM", "BAGKURYAKINLIK", "HCINSIYET",
                          "HADRES", "TURKOD", "UYRUKKOD", "HIL", "HILCE", "HEVTEL", "HISTEL", "HCEPTEL", "KURUMNO"})
        values.insert(QString::fromLatin1(c), p(c));
    values.insert(QStringLiteral("NUFUSKAYIL"), p("NUFUSKAYITIL"));
    values.insert(QStringLiteral("NUFUSKAYILCE"), p("NUFUSKAYITILCE"));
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
