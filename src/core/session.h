#pragma once
// What every screen shares: the one connection `dbase`, the one transaction
// `ses`, the current user record `tkullanici`, the current user's rights
// `thaklar`, the lookup module `fveriler` and the message service.
#include "src/core/fveriler.h"
#include "src/platform/db/database.h"
#include "src/platform/db/dataset.h"
#include <QObject>

namespace ui {
class MessageService;
}

namespace core {

// The right to open the users screen and the facility screen (who may log in,
// with which password, and the facility's credentials). Given to the first
// user with the database.
inline constexpr int kAdministrationRight = 900;
// Shown when a user without it tries.
inline const QString kAdministrationRefused =
    QStringLiteral("Bu ekranı yalnız yönetici yetkisi olan kullanıcılar açabilir.");

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(ui::MessageService& messages, QObject* parent = nullptr);
    ~Session() override;

    ui::MessageService& messages;
    db::Database dbase;
    db::Transaction ses;
    db::Dataset tkullanici; // the logged-in user's TKULLANICI row
    db::Dataset thaklar;    // that user's KULLANICIHAK rows
    Fveriler fveriler;

    bool isLoggedIn() const { return m_loggedIn; }
    // The current user's fields (empty while nobody is logged in).
    QVariant kulno() const;
    QString kuladi() const;
    QString kuladsoy() const;
    // True when the current user's rights list holds HAKNO = hakno.
    bool hasRight(int hakno) const;
    // True when the current user holds the administration right; otherwise
    // tells the user so and returns false.
    bool checkAdministrator() const;

signals:
    void loginChanged(bool loggedIn);

private:
    friend class FgirisLogic;
    void setLoggedIn(bool on);
    // Names the program user the database stamps this connection's changes with.
    void stampChangesAs(const QString& kuladi);
    QVariant userField(const QString& name) const;
    bool m_loggedIn = false;
};

} // namespace core
