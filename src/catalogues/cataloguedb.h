#pragma once
// What the catalogue screens share on the data side: write statements over
// every column of a table, the database's named refusals, and posting and
// deleting a grid row with the Turkish message that fits a refusal.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Dataset;
class DbError;
} // namespace db

namespace ui {
class MessageService;
}

namespace catalogues {

// The refusals of the catalogue rules, by the name of the database exception.
inline const QString kHizmetKullaniliyor = QStringLiteral("E_HIZMET_KULLANILIYOR");
inline const QString kHizmetKoduKullaniliyor = QStringLiteral("E_HIZMET_KODU_KULLANILIYOR");
inline const QString kDoktorKullaniliyor = QStringLiteral("E_DOKTOR_KULLANILIYOR");
inline const QString kServisKullaniliyor = QStringLiteral("E_SERVIS_KULLANILIYOR");
inline const QString kIlKullaniliyor = QStringLiteral("E_IL_KULLANILIYOR");
inline const QString kIlceKullaniliyor = QStringLiteral("E_ILCE_KULLANILIYOR");

inline const QString kUyari = QStringLiteral("Uyarı");

// True when the database refused with the named exception of its rules.
bool isRaised(const db::DbError& e, const QString& exceptionName);
// True for a value a column or check refuses: NULL in a NOT NULL column, a
// failed check, or a key that is already there.
bool isEmptyOrRepeated(const db::DbError& e);

// Insert, update and delete statements over every column the dataset's select
// returns (a "select e.* from TABLE e"), updates and deletes keyed by `keys`
// as the row was read. The dataset must be open.
void setTableStatements(db::Dataset& ds, const QString& table, const QStringList& keys);

// Maps a refusal to the screen's own message; an empty text means "not one of
// mine": the general Turkish failure is shown with the client's text as detail.
using RefusalText = std::function<QString(const db::DbError&)>;

// Posts the row being edited. A refusal shows its message and leaves the row
// as typed, in its state, for correction. True when posted or nothing to post.
// With `renumbered`, a new row whose number (taken as the highest plus one
// before the post) another workstation took meanwhile is posted again with a
// number read anew, a few times at most.
bool postRow(db::Dataset& ds, ui::MessageService& messages, const RefusalText& refusal, bool renumbered = false);
// Asks, then deletes the current row; a new row not stored yet is dropped. A
// refusal shows its message and the row stays. True when the row is gone.
bool deleteRow(db::Dataset& ds, ui::MessageService& messages, const RefusalText& refusal);

// "Kayıt silinsin mi?": the grid's question before a delete.
QString deleteQuestion();

} // namespace catalogues
