#pragma once
// The logic of the main window fgiris: reading and saving the server name,
// login, cancel, log out, and the facility picture.
#include <QObject>
#include <QString>

namespace db {
class Dataset;
}

namespace core {

class Session;

enum class LoginResult { LoggedIn, WrongCredentials, Inactive, Failed };

class FgirisLogic : public QObject {
    Q_OBJECT
public:
    // `programDir` is where baglanti.ini lives (the executable's directory).
    FgirisLogic(Session& session, const QString& programDir, QObject* parent = nullptr);

    Session& session() const { return m_s; }

    // The server name stored in baglanti.ini (empty when missing).
    QString storedServer() const;
    // Asks "Server kaydedilsin mi?"; on OK writes the name at once. True when written.
    bool saveServer(const QString& server);

    // Connects to `server` and checks the user. Messages are shown for every refusal.
    LoginResult login(const QString& server, const QString& userName, const QString& password);
    // "İptal": disconnect, nothing else.
    void cancel();
    // "Yeniden Bağlantı".
    void logout();

    // "Firma Logosu", first step: reload the facility row.
    void reloadFirma();
    // Stores the picture bytes in FIRMA.RESIM of the first row (creating the row
    // with FIRMANO 1 when the table is empty). False when it could not be stored.
    bool storePicture(const QByteArray& bytes);
    // The picture of the facility row now loaded; empty when none.
    QByteArray picture() const;

private:
    void upgradePlainPassword(db::Dataset& user, const QString& password);
    Session& m_s;
    QString m_programDir;
};

} // namespace core
