/*
 * Linux implementation of os.h. Termination signals reach Qt through a self-pipe:
 * onTerminationSignal writes the signal number into g_pipe, which all TerminationSignals objects
 * share, and each object's notifier calls readPipe on its own thread.
 */
#include "src/platform/os/os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace os {

void prepareEngineLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString shared = QStringLiteral("/tmp/firebird");
    const QFileInfo info(shared);
    // Returns when the shared folder is absent, or is a folder this user may write and enter; a
    // plain file or another user's folder at that path leads to a private folder.
    if (!info.exists() || (info.isDir() && access(shared.toLocal8Bit().constData(), W_OK | X_OK) == 0))
        return;
    const QString own = QDir::tempPath() + QStringLiteral("/orvelta-fb-%1").arg(getuid());
    QDir().mkpath(own);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}

IsolatedResult runIsolated(const std::function<int()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return {work(), {}};
    // _exit skips the parent's exit handlers and static destructors; only the low eight bits of
    // the result reach the parent.
    if (child == 0)
        _exit(work());
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return {WEXITSTATUS(status), {}};
    // A child killed by a signal reports code 1 and a death text such as "signal 9".
    return {1, WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                   : QStringLiteral("status %1").arg(status)};
}

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int sig)
{
    // errno is restored because the interrupted code may be reading it.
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
    if (g_pipe[0] < 0) {
        if (::pipe(g_pipe) != 0)
            return;
        // Non-blocking, so the handler never waits on a full pipe and the loop in readPipe stops
        // once the pipe is drained.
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
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

void TerminationSignals::readPipe()
{
    unsigned char byte = 0;
    int last = 0;
    // Drains every queued byte and emits once, with the last signal number.
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last)
        emit requested(last);
}

bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray work = target + ".yeni";
    const auto fail = [&](int fd) {
        const int code = errno;
        if (fd >= 0)
            close(fd);
        unlink(work.constData());
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    // Removes a leftover work file so that O_EXCL, which refuses any existing path, succeeds only
    // for a file this call creates.
    unlink(work.constData());
    const int fd = open(work.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fail(-1);
    // The creation mode is narrowed by the umask only; fchmod makes it exact.
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return fail(fd);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (n <= 0)
            return fail(fd);
        done += n;
    }
    // The bytes reach the disk before the rename puts them in place.
    if (fsync(fd) != 0)
        return fail(fd);
    if (close(fd) != 0)
        return fail(-1);
    if (rename(work.constData(), target.constData()) != 0)
        return fail(-1);
    return true;
}

bool othersMayAccess(const QString& path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Any group or other permission bit counts: mode 0640 gives true, 0600 gives false; a file
    // that cannot be examined has already given false above.
    return (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace os
