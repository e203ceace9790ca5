/*
 * Composes the text of one epikriz section from a library of phrases stored for each section in
 * the tgrup dataset. open() records the section and the caller's text and reads that section's
 * phrases, and formShow() copies the text into the edit value and refilters. The visible list is a
 * vector of tgrup row numbers that the type-ahead filter lets through, so every index from the
 * view passes through datasetRow() before tgrup is touched. Adding or deleting a phrase writes
 * through tgrup and then rereads the whole section, which rebuilds both the filter texts and the
 * visible rows.
 */
#include "src/clinical/pickers/fepikrizolusturlogic.h"
#include "src/clinical/pickers/pickersql.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace clinical {

namespace G = fields::EPIKRIZGRUP;

namespace {
// addToLibrary checks the capitalised phrase against this limit before appending, so an over-long
// phrase is refused with a warning and nothing is posted.
constexpr int kPhraseLength = 100; // EPIKRIZGRUP.EACIKLAMA
}

FepikrizolusturLogic::FepikrizolusturLogic(core::Session& session, QObject* parent)
    : QObject(parent), tgrup(session.ses), m_s(session)
{
    tgrup.setObjectName(QStringLiteral("tgrup"));
    tgrup.setSelectSql(QString::fromLatin1(sql::phrasesOfSection));
    tgrup.setInsertSql(QString::fromLatin1(sql::phraseInsert));
    tgrup.setUpdateSql(QString::fromLatin1(sql::phraseUpdate));
    tgrup.setDeleteSql(QString::fromLatin1(sql::phraseDelete));
    // The update and delete statements find a phrase by EACKNO alone (:OLD_EACKNO), and the named
    // generator is registered for that field on new rows.
    tgrup.setGenerator(QString::fromLatin1(sql::kPhraseGenerator), G::EACKNO);
}

QString FepikrizolusturLogic::caption(int section)
{
    switch (section) {
    case 1: return QStringLiteral("EPİKRİZ ŞİKAYET OLUŞTURMA");
    case 2: return QStringLiteral("EPİKRİZ ÖZGEÇMİŞ OLUŞTURMA");
    case 3: return QStringLiteral("EPİKRİZ SOYGEÇMİŞ OLUŞTURMA");
    case 4: return QStringLiteral("EPİKRİZ FİZİK MUAYENE OLUŞTURMA");
    case 5: return QStringLiteral("EPİKRİZ ÖZETİ OLUŞTURMA");
    default: return {};
    }
}

// Only ASCII a-z is raised, so "  kronik öksürük var " becomes "Kronik öksürük Var": 'k' is first,
// 'ö' follows a blank but is outside a-z, and 'v' follows a blank.
QString FepikrizolusturLogic::capitalised(const QString& line)
{
    QString out = line.trimmed();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if ((i == 0 || out[i - 1] == QLatin1Char(' ')) && c >= 'a' && c <= 'z')
            out[i] = QChar(c - 'a' + 'A');
    }
    return out;
}

// The given text is only stored here and reaches the edit value in formShow(); the search line is
// cleared first so readPhrases() filters with an empty line.
void FepikrizolusturLogic::open(int section, const QString& text)
{
    m_section = section;
    m_given = text;
    m_line.clear();
    readPhrases();
}

// Each showing throws away edits from an earlier showing, because the value goes back to the text
// given at open().
void FepikrizolusturLogic::formShow()
{
    m_line.clear();
    m_deger = m_given;
    applyFilter();
    emit searchLineChanged();
    emit degerChanged();
}

// Texts are appended in tgrup row order, so the positions the filter reports are tgrup row
// numbers; after a read failure the list is empty and the filter is reset to nothing.
void FepikrizolusturLogic::readPhrases()
{
    QStringList texts;
    try {
        tgrup.close();
        tgrup.setParam(QStringLiteral("egrupno"), m_section);
        tgrup.open();
        tgrup.fetchAll();
        const int col = tgrup.fieldIndex(G::EACIKLAMA);
        texts.reserve(tgrup.rowCount());
        for (int row = 0; row < tgrup.rowCount(); ++row)
            texts.append(tgrup.valueAt(row, col).toString());
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Kütüphane okunamadı."));
    }
    m_filter.setTexts(texts);
    applyFilter();
}

void FepikrizolusturLogic::applyFilter()
{
    m_visible = m_filter.matching(m_line.text());
    emit listChanged();
}

// Maps a list position to a tgrup row, or -1 for any position outside the current visible rows,
// such as a stale view index after a refilter shrank the list.
int FepikrizolusturLogic::datasetRow(int index) const
{
    return index >= 0 && index < m_visible.size() ? m_visible[index] : -1;
}

// Returns empty after close(), when tgrup is no longer open.
QString FepikrizolusturLogic::visiblePhrase(int index) const
{
    const int row = datasetRow(index);
    if (row < 0 || !tgrup.isOpen())
        return {};
    return tgrup.valueAt(row, tgrup.fieldIndex(G::EACIKLAMA)).toString();
}

// A blank box is replaced, not joined: "  " plus "Öksürük" gives "Öksürük", while "Ateş" plus
// "Öksürük" gives "Ateş, Öksürük".
void FepikrizolusturLogic::append(const QString& phrase)
{
    if (m_deger.trimmed().isEmpty())
        m_deger = phrase;
    else
        m_deger += QStringLiteral(", ") + phrase;
    emit degerChanged();
}

void FepikrizolusturLogic::choose(int index, bool refilter)
{
    if (datasetRow(index) < 0)
        return;
    append(visiblePhrase(index));
    m_line.clear();
    emit searchLineChanged();
    // Without refilter the visible rows stay as they were, so list positions keep meaning the same
    // phrases until the next key.
    if (refilter)
        applyFilter();
}

bool FepikrizolusturLogic::addToLibrary(bool ask)
{
    // The question is asked only for a non-empty line; an empty line falls through to the empty
    // check and returns false without asking.
    if (ask && !m_line.text().isEmpty()
        && !m_s.messages.confirm(QStringLiteral("Onay"), QStringLiteral("Kütüphaneye eklemek istiyormusunuz?")))
        return false;
    // Trimming makes a line of blanks empty, so it adds nothing.
    const QString phrase = capitalised(m_line.text());
    if (phrase.isEmpty())
        return false;
    if (phrase.size() > kPhraseLength) {
        m_s.messages.warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Kütüphaneye en fazla %1 karakterlik bir ifade eklenebilir.").arg(kPhraseLength));
        return false;
    }
    try {
        tgrup.append();
        tgrup.setValue(G::EGRUPNO, m_section);
        tgrup.setValue(G::EACIKLAMA, phrase);
        tgrup.post();
    } catch (const db::DbError& e) {
        // Drops the unposted row so that the next append or reread starts from the stored rows.
        tgrup.cancel();
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İfade kütüphaneye eklenemedi."));
        return false;
    }
    // The phrase reaches the edit box only after the post succeeded.
    append(phrase);
    m_line.clear();
    emit searchLineChanged();
    readPhrases(); // the new phrase in its place in the order
    return true;
}

bool FepikrizolusturLogic::deletePhrase(int index)
{
    const int row = datasetRow(index);
    if (row < 0)
        return false;
    if (!m_s.messages.confirm(QStringLiteral("Onay"), QStringLiteral("Silmek istediğinizden eminmisiniz?")))
        return false;
    try {
        // The row comes from the visible mapping, because under a filter the list position and the
        // dataset row differ.
        tgrup.moveTo(row);
        tgrup.remove();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İfade kütüphaneden silinemedi."));
        return false;
    }
    // A reread is needed because the deleted row shifts the row numbers of every phrase after it.
    readPhrases();
    return true;
}

// Closing empties the filter and the visible rows, so a later visiblePhrase() returns empty until
// open() reads the phrases again.
QString FepikrizolusturLogic::close()
{
    tgrup.close();
    m_filter.setTexts({});
    m_visible.clear();
    emit listChanged();
    return m_deger.trimmed();
}

} // namespace clinical
