#pragma once
// The benchmark's large clinic, shared by the admission and patient figures: its
// 300,000 patients (made by the server in blocks on top of the demo clinic's
// first 40) and logging in to it.
#include "src/platform/db/database.h"

#include <QString>

class QTextStream;
namespace core {
class Session;
}
namespace ui {
class ScriptedMessageService;
}

namespace bench {

constexpr int kPatients = 300000;

db::ConnectParams paramsFor(const QString& path);
// SQL expressions of a surname and a first name for the row number in `i`.
QString surnameFor(const QString& i);
QString nameFor(const QString& i);
void insertPatients(db::Transaction& t);
// Brings a database made by an older program to the current schema, as
// `orvelta-db upgrade` does (the base database is copied, never changed).
bool upgradeSchema(const QString& path, QTextStream& out);
// Logs the demo user in on `session`, as the login panel does, after bringing
// its schema up to date; false (with the messages shown written to `out`) when that fails.
bool logIn(core::Session& session, ui::ScriptedMessageService& messages, const QString& path, QTextStream& out);

} // namespace bench
