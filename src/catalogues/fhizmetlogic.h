#pragma once
// The logic of the services screen fhizmet ("Hizmet Listesi"): the catalogue
// of all services, its own copy of the service types for the row colours, the
// name search over the loaded rows, and saving and deleting a service.
#include "src/platform/db/dataset.h"
#include <QObject>
#include <optional>

namespace core {
class Session;
}

namespace catalogues {

class FhizmetLogic : public QObject {
    Q_OBJECT
public:
    explicit FhizmetLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset thizmet;
    db::Dataset thizmettur; // this screen's own copy, read when it opens

    // Opening: the types, then the services; the search is cleared.
    void formShow();

    // "Bul (F5)": keeps the rows whose name holds the text, in either case;
    // an empty text leaves the list as it is.
    void bul(const QString& text);
    // "Tüm Liste (F8)": every row again.
    void tumListe();
    const QString& filterText() const { return m_filter; }
    // Whether a loaded row passes the search.
    bool rowVisible(int row) const;

    // The colour of a row (0x00BBGGRR) from its service type; none for the
    // grid's normal colours: no type, a type number not above 0, a type this
    // screen does not know, or a type without a readable colour.
    std::optional<quint32> rowColour(int row) const;

    bool post();
    bool sil();

signals:
    // The search changed: the screen shows or hides rows again.
    void filterChanged();

private:
    core::Session& m_s;
    QString m_filter, m_upper, m_lower;
};

// The stored text of a colour (decimal 0x00BBGGRR) as a value; none when it
// is empty, not a number or outside 24 bits.
std::optional<quint32> storedColour(const QVariant& stored);

} // namespace catalogues
