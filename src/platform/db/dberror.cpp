#include "dberror.h"

#include <ibase.h>

namespace db {

DbError::DbError(const QString& message, QVector<long> gdsCodes, int sqlCode, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_gdsCodes(std::move(gdsCodes)),
      m_sqlCode(sqlCode), m_sqlState(std::move(sqlState)) {}

bool DbError::isUniqueViolation() const {
    return hasGdsCode(isc_unique_key_violation) || hasGdsCode(isc_no_dup);
}

bool DbError::isLockTimeout() const { return hasGdsCode(isc_lock_timeout); }

bool DbError::isLockConflict() const { return hasGdsCode(isc_lock_conflict); }

bool DbError::isDeadlock() const { return hasGdsCode(isc_deadlock); }

bool DbError::isUpdateConflict() const { return hasGdsCode(isc_update_conflict); }

bool DbError::isTransliteration() const { return hasGdsCode(isc_transliteration_failed); }

bool DbError::isIoError() const { return hasGdsCode(isc_io_error); }

bool DbError::isNetworkError() const { return hasGdsCode(isc_network_error); }

} // namespace db
