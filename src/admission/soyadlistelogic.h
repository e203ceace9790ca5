#pragma once
// The quick surname list `soyadliste` under the admission screen's surname
// field: the letters typed there are collected in a buffer, and from the second
// letter on the patients whose surname starts with them are listed; a pick
// copies the patient into the visit.
#include "src/platform/db/dataset.h"
#include <QObject>
#include <QString>

namespace admission {

class FhastaLogic;

class SoyadlisteLogic : public QObject {
    Q_OBJECT
public:
    explicit SoyadlisteLogic(FhastaLogic& fhasta, QObject* parent = nullptr);

    db::Dataset thliste; // the patients listed

    QString buffer() const { return m_buffer; }
    // Entering and leaving the surname field take its text as the buffer.
    void setBuffer(const QString& text) { m_buffer = text; }
    bool isShown() const { return m_shown; }
    void hide();
    // A key typed into the surname field: its text, or Backspace.
    void keyTyped(const QString& text, bool backspace = false);
    // Copies the current row into the visit, hides the list and sends the focus
    // to the visit's time field. False when the list has no row.
    bool pick();

    // The letters that open the list and go into the buffer.
    static bool isListLetter(QChar c);
    // The buffer with only a to z made capitals (or A to Z made small).
    static QString asciiUpper(const QString& s);
    static QString asciiLower(const QString& s);
    // Turkish case mapping (i and İ, ı and I).
    static QString trUpper(const QString& s);
    static QString trLower(const QString& s);
    // The stretch of the surname index that holds every surname the buffer can
    // match: from `from` (inclusive) to `to` (exclusive; null when nothing
    // bounds it above).
    struct SeekRange {
        QString from, to;
    };
    static SeekRange seekRange(const QString& buffer);
    // The capitals in the order of the surname column's collation.
    static QString alphabet();
    static constexpr int kMinLetters = 2;

signals:
    void shownChanged(bool shown);

private:
    void search();
    void setShown(bool on);
    FhastaLogic& m_fhasta;
    QString m_buffer;
    bool m_shown = false;
    int m_turkishIndex = -1; // whether the surname index has the Turkish order; -1 until asked
};

} // namespace admission
