/*
 * Turns SIGTERM, SIGINT and SIGHUP into the requested signal through a pipe that every instance
 * shares. The handler writes the signal number as one byte. A socket notifier on the read end
 * calls readPipe in the event loop, and readPipe drains the pipe and emits the last number read.
 * The destructor puts back the default actions.
 */
#include "src/core/screens/terminationsignals.h"
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // Nothing else is safe in a handler; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // The pipe is created once per process; later instances reuse it and add their own notifier.
    if (g_pipe[0] < 0) {
        if (::pipe(g_pipe) != 0)
            return;
        for (int fd : g_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    install();
}

TerminationSignals::~TerminationSignals()
{
    for (int sig : kSignals)
        std::signal(sig, SIG_DFL);
}

void TerminationSignals::install()
{
    if (g_pipe[1] < 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

void TerminationSignals::readPipe()
{
    unsigned char byte = 0;
    int last = 0;
    // The read end is non-blocking, so the loop stops once the pipe is empty; a burst of signals
    // gives one emit.
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last)
        emit requested(last);
}

} // namespace core
