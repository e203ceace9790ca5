#pragma once
// Turkish texts for failures of the database client. The client's own text is
// English; it goes under the Turkish sentence as detail, never alone.
#include <QString>

namespace db {
class DbError;
}

namespace ui {

class MessageService;

// What failed and what the user can do about it, chosen by the client's error codes.
QString databaseFailureText(const db::DbError& e);
// The server went away during the session: what was typed stays, and the next
// action connects again by itself.
QString connectionLostText();
// `text`, or connectionLostText() when the failure was a lost connection.
QString failureTextFor(const db::DbError& e, const QString& text);
// The general sentence, for callers that only have the client's text.
QString databaseFailureText();
// Shows databaseFailureText(e) with the client's text as detail. `action`, when
// given, says first what could not be done ("Hasta listesi açılamadı.").
void showDatabaseFailure(MessageService& messages, const db::DbError& e, const QString& action = {});

} // namespace ui
