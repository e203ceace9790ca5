#include "src/platform/os/os.h"

#include <QMetaObject>
#include <QSaveFile>
#include <QPointer>
#include <atomic>
#include <windows.h>

namespace os {

// The Windows client keeps its lock files in its own folder (ProgramData);
// nothing to choose here.
void prepareEngineLockFolder() {}

// Windows has no fork; the work runs in this process.
IsolatedResult runIsolated(const std::function<int()>& work) { return {work(), {}}; }

namespace {

std::atomic<TerminationSignals*> g_receiver{nullptr};

// Called by the system on a thread of its own: the request is handed to the
// receiver's thread and the handler returns at once.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    TerminationSignals* receiver = g_receiver.load();
    if (!receiver)
        return FALSE;
    const int number = int(event) + 1; // never 0, which means "no request"
    QMetaObject::invokeMethod(
        receiver, [receiver, number] { emit receiver->requested(number); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

// A window's logout and shutdown reach the program through Qt (the session
// manager ends the application); Ctrl+C and a closed console come here.
TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    g_receiver.store(this);
    install();
}

TerminationSignals::~TerminationSignals()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    g_receiver.store(nullptr);
}

void TerminationSignals::install() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

void TerminationSignals::readPipe() {}

// The file lies in the user's own settings folder, which Windows keeps to
// that user; the file takes the folder's rights.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool othersMayAccess(const QString&) { return false; }

} // namespace os
