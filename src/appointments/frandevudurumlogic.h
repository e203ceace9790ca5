#pragma once
// The statuses screen "Randevu Durum Tanımları": the shared status list, edited
// row by row. A new status takes the next generator number; one beyond 99 is
// refused, since an appointment holds its status in two characters. After every
// write the planners' colour list is read again, so blocks show the new colours.
#include <QColor>
#include <QObject>
#include <optional>

namespace core {
class Session;
}
namespace db {
class Dataset;
}

namespace appointments {

class FrandevudurumLogic : public QObject {
    Q_OBJECT
public:
    explicit FrandevudurumLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset& list() const;
    static constexpr int kMaxStatus = 99;

    // The text a stored colour shows: "Renk Seçilmemiş" when empty, else the
    // hexadecimal colour number (blue first, as stored).
    static QString colourText(const QVariant& stored);

    // The navigator.
    void ekle();
    void sil();
    void duzenle();
    bool kaydet();
    void vazgec();
    void yenile();
    // Sets the current row's colour (an invalid colour empties it).
    void setColour(const QColor& c);

private:
    void reloadPlannerColours();
    core::Session& m_session;
};

} // namespace appointments
