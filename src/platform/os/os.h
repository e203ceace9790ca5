#pragma once
// What differs between the operating systems the program runs on: the engine's
// lock folder, ending on a termination request, running work in a child
// process. os_posix.cpp (Linux) and os_windows.cpp (Windows) implement it; CMake
// builds the one of the system at hand. Nothing else in the tree includes a
// system header of its own.
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace os {

// The embedded engine needs a writable lock folder. When FIREBIRD_LOCK is not
// set and the shared one is not ours to write, a private one is chosen.
// Called before the client library starts.
void prepareEngineLockFolder();

// Runs `work` in a child process where the system allows it, so that a process
// the engine aborts (a full disk while it detaches) ends only the child.
// `code` is the work's result; `death` describes a child that did not end by
// itself (empty otherwise, and always empty where `work` ran in this process).
struct IsolatedResult {
    int code = 0;
    QString death;
};
IsolatedResult runIsolated(const std::function<int()>& work);

// Writes a file only its owner may read or write (a password): it is made so
// from the start and put in place whole. False with the system's reason when
// it cannot be written.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error);
// True when users other than the file's owner may read or write it. On Windows
// the user's own settings folder decides who may, so this is always false.
bool othersMayAccess(const QString& path);

// A termination request (a desktop logout or shutdown, Ctrl+C, a closed
// terminal) ends the program the way closing the main window does. The
// system's handler only records the request; requested() is emitted on the
// thread of the object.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    // Puts this program's handlers in place again. The database client puts
    // its own in place when it first connects (they drop the connection and
    // leave the program running), so this runs after every login.
    void install();

signals:
    void requested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace os
