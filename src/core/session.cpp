/*
 * Holds the state that every screen shares, behind a logged-in flag. setLoggedIn can be reached
 * only from FgirisLogic; it flips the flag, names the user the database stamps changes with, and
 * emits loginChanged. The user's fields and rights are read from tkullanici and thaklar. They are
 * empty or false whenever nobody is logged in or those datasets are closed.
 */
#include "src/core/session.h"
#include "fields.h"
#include "src/core/changestamp.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace core {

Session::Session(ui::MessageService& messages_, QObject* parent)
    : QObject(parent), messages(messages_), ses(dbase), tkullanici(ses), thaklar(ses), fveriler(ses)
{
    dbase.setObjectName(QStringLiteral("dbase"));
    ses.setObjectName(QStringLiteral("ses"));
    tkullanici.setObjectName(QStringLiteral("tkullanici"));
    thaklar.setObjectName(QStringLiteral("thaklar"));
    thaklar.setSelectSql(QStringLiteral("select * from kullanicihak where kulno=:kulno"));
    // A new connection (a reconnect) stamps the changes of the user still logged in.
    connect(&dbase, &db::Database::connected, this, [this] {
        if (m_loggedIn)
            stampChangesAs(kuladi());
    });
}

void Session::stampChangesAs(const QString& kuladi)
{
    // Without the name the triggers stamp the database account instead: worth
    // no refusal of a login.
    try {
        if (dbase.isConnected())
            setStampUser(ses, kuladi);
    } catch (const db::DbError&) {
    }
}

Session::~Session() { dbase.disconnect(); }

void Session::setLoggedIn(bool on)
{
    // Setting the same state again does nothing, so loginChanged is emitted once per change and
    // the stamp is not rewritten.
    if (m_loggedIn == on)
        return;
    m_loggedIn = on;
    // Logging out stamps with an empty name.
    stampChangesAs(on ? kuladi() : QString());
    emit loginChanged(on);
}

QVariant Session::userField(const QString& name) const
{
    if (!m_loggedIn || !tkullanici.isOpen() || tkullanici.currentRow() < 0)
        return {};
    return tkullanici.value(name);
}

QVariant Session::kulno() const { return userField(fields::TKULLANICI::KULNO); }
QString Session::kuladi() const { return userField(fields::TKULLANICI::KULADI).toString(); }
QString Session::kuladsoy() const { return userField(fields::TKULLANICI::KULADSOY).toString(); }

bool Session::hasRight(int hakno) const
{
    if (!m_loggedIn || !thaklar.isOpen())
        return false;
    // fetchAll reads the remaining rows, so this const method changes the dataset. A missing HAKNO
    // column (col < 0) skips the loop, and the method returns false.
    auto& rights = const_cast<db::Dataset&>(thaklar);
    rights.fetchAll();
    const int col = rights.fieldIndex(fields::KULLANICIHAK::HAKNO);
    for (int row = 0; col >= 0 && row < rights.rowCount(); ++row) {
        if (rights.valueAt(row, col).toInt() == hakno)
            return true;
    }
    return false;
}

bool Session::checkAdministrator() const
{
    if (hasRight(kAdministrationRight))
        return true;
    messages.warning(QStringLiteral("Uyarı"), kAdministrationRefused);
    return false;
}

} // namespace core
