#pragma once
// The one error type of the data layer: the server's full message text and its codes.
#include <QString>
#include <QVector>
#include <stdexcept>

namespace db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QVector<long> gdsCodes = {}, int sqlCode = 0, QString sqlState = {});
    const QString& message() const { return m_message; }
    // Every isc_arg_gds code of the status vector, the primary one first.
    const QVector<long>& gdsCodes() const { return m_gdsCodes; }
    long gdsCode() const { return m_gdsCodes.isEmpty() ? 0 : m_gdsCodes.first(); }
    bool hasGdsCode(long code) const { return m_gdsCodes.contains(code); }
    int sqlCode() const { return m_sqlCode; }
    const QString& sqlState() const { return m_sqlState; }

    // The refusals callers tell apart, by the client's own codes.
    bool isUniqueViolation() const; // a key or unique index already holds the value
    // The lock manager's time-out. A row held past the transaction's lock
    // time-out is refused as an update conflict (or, for a key, a unique violation).
    bool isLockTimeout() const;
    bool isLockConflict() const;    // another transaction holds the row
    bool isDeadlock() const;        // the engine's "deadlock", also sent with update conflicts
    bool isUpdateConflict() const;  // the row was changed by a transaction that committed meanwhile
    bool isTransliteration() const; // a text could not be converted between character sets
    bool isIoError() const;         // a file could not be opened, read or written
    bool isNetworkError() const;    // the server could not be reached
    // The server cannot be reached or the connection ended (network, shutdown).
    bool isConnectionLost() const;
    bool isBadDatabaseFormat() const;   // the file is no database of this engine's format
    bool isLoginRefused() const;        // user name and password were not accepted
    bool isNoPermission() const;        // the signed-in user lacks a right on a table or routine
    bool isForeignKeyViolation() const; // a row refers to a row that is missing, or is referred to
    bool isValueTooLarge() const;       // a text too long or a number out of range for its column

private:
    QString m_message;
    QVector<long> m_gdsCodes;
    int m_sqlCode;
    QString m_sqlState;
};

} // namespace db
