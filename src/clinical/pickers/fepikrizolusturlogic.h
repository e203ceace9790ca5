#pragma once
// The epikriz composer `fepikrizolustur`: builds the text of one epikriz
// section from the section's phrase library (EPIKRIZGRUP), which users extend
// while they work. The phrase list is searched in the filter form of the
// type-ahead search. No widgets.
#include "src/platform/db/dataset.h"
#include "src/platform/ui/typeahead.h"
#include <QObject>
#include <QVector>

namespace core {
class Session;
}

namespace clinical {

class FepikrizolusturLogic : public QObject {
    Q_OBJECT
public:
    explicit FepikrizolusturLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset tgrup; // the phrases of the section

    // The caption of a section 1..5 ("EPİKRİZ ŞİKAYET OLUŞTURMA" ...); empty for any other.
    static QString caption(int section);
    // The phrase a search line adds to the library: trimmed, its first letter
    // and every letter after a blank made capital (a-z only).
    static QString capitalised(const QString& line);

    // A call: remembers the section and the box's text and reads the phrases.
    void open(int section, const QString& text);
    int section() const { return m_section; }
    // Each showing: the search line cleared, the edit box given the text.
    void formShow();

    // The edit box `deger`.
    const QString& deger() const { return m_deger; }
    void setDeger(const QString& text) { m_deger = text; }

    // The search line; applyFilter() shows the phrases it lets through.
    ui::TypeAheadLine& searchLine() { return m_line; }
    void applyFilter();
    // The phrases shown, in list order.
    int visibleCount() const { return int(m_visible.size()); }
    QString visiblePhrase(int index) const;

    // Adds the shown phrase at `index` to the edit box and clears the search
    // line; with `refilter` the list shows every phrase again at once (Enter),
    // otherwise it keeps its filter until the next key (a double click).
    void choose(int index, bool refilter);
    // Adds the search line as a phrase to the library and the edit box. With
    // `ask` (Ctrl+Enter) the user confirms first. An empty line adds nothing.
    bool addToLibrary(bool ask);
    // Deletes the shown phrase at `index` from the library after a question.
    bool deletePhrase(int index);

    // Closing, however it happens: the edit box trimmed; the phrases closed.
    QString close();

signals:
    void listChanged();
    void searchLineChanged();
    void degerChanged();

private:
    void readPhrases();
    void append(const QString& phrase);
    int datasetRow(int index) const;

    core::Session& m_s;
    int m_section = 0;
    QString m_given;
    QString m_deger;
    ui::TypeAheadLine m_line;
    ui::TypeAheadFilter m_filter;
    QVector<int> m_visible; // dataset rows shown
};

} // namespace clinical
