#pragma once
// SIGTERM, SIGINT and SIGHUP (a desktop logout or shutdown, Ctrl+C, a closed
// terminal) end the program the way closing the main window does. The signal
// only writes a byte into a pipe; the window thread reads it and emits
// requested(). All POSIX code of the program lives in this class.
#include <QObject>

class QSocketNotifier;

namespace core {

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

} // namespace core
