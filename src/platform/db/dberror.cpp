/*
 * Builds the data layer's error and answers which known refusal it is. Each check looks for client
 * status codes anywhere in the list, not only the primary one.
 */
#include "src/platform/db/dberror.h"

#include <ibase.h>

namespace db {

// std::runtime_error receives the message converted by toStdString(), so what() carries the same
// text as message().
DbError::DbError(const QString& message, QVector<long> gdsCodes, int sqlCode, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_gdsCodes(std::move(gdsCodes)),
      m_sqlCode(sqlCode), m_sqlState(std::move(sqlState))
{}

// The check matches when either code appears anywhere in the list.
bool DbError::isUniqueViolation() const { return hasGdsCode(isc_unique_key_violation) || hasGdsCode(isc_no_dup); }

bool DbError::isLockTimeout() const { return hasGdsCode(isc_lock_timeout); }

bool DbError::isLockConflict() const { return hasGdsCode(isc_lock_conflict); }

bool DbError::isDeadlock() const { return hasGdsCode(isc_deadlock); }

bool DbError::isUpdateConflict() const { return hasGdsCode(isc_update_conflict); }

bool DbError::isTransliteration() const { return hasGdsCode(isc_transliteration_failed); }

bool DbError::isIoError() const { return hasGdsCode(isc_io_error); }

bool DbError::isNetworkError() const { return hasGdsCode(isc_network_error); }

bool DbError::isConnectionLost() const
{
    // A server that stopped under an open connection is reported by the read or
    // write that found the socket closed, without isc_network_error.
    for (long code : {isc_net_lookup_err, isc_network_error, isc_net_connect_err, isc_net_read_err, isc_net_write_err,
                      isc_net_server_shutdown, isc_lost_db_connection, isc_unavailable, isc_conn_lost, isc_att_shutdown,
                      isc_shutdown, isc_shutinprog}) {
        if (hasGdsCode(code))
            return true;
    }
    return false;
}

bool DbError::isBadDatabaseFormat() const { return hasGdsCode(isc_bad_db_format); }

bool DbError::isLoginRefused() const { return hasGdsCode(isc_login); }
bool DbError::isNoPermission() const { return hasGdsCode(isc_no_priv); }

bool DbError::isForeignKeyViolation() const { return hasGdsCode(isc_foreign_key); }

// Covers both an over-long text and an arithmetic exception such as a numeric overflow.
bool DbError::isValueTooLarge() const { return hasGdsCode(isc_string_truncation) || hasGdsCode(isc_arith_except); }

} // namespace db
