#include "dberror.h"

namespace db {

DbError::DbError(const QString& message, QVector<long> gdsCodes, int sqlCode, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_gdsCodes(std::move(gdsCodes)),
      m_sqlCode(sqlCode), m_sqlState(std::move(sqlState)) {}

} // namespace db
