#pragma once
// Internal: access to the Firebird client library and conversion of its errors.
#include "src/platform/db/dberror.h"

#include <firebird/Interface.h>
#include <utility>

namespace db {
class Database;
}

namespace db::fb {

Firebird::IMaster* master();
DbError toError(Firebird::IStatus* status);
// A text from the client: UTF-8 when it is valid UTF-8, WIN1254 otherwise.
QString decodeClientText(const QByteArray& bytes);

// A status object for the throwing wrapper, disposed when it goes.
class Status {
public:
    Status() : m_wrapper(master()->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Qt hashes strings with 256-bit vector instructions and can leave the upper
// halves of the vector registers in use. Until they are cleared, every older
// (SSE) vector instruction waits on them, and the database engine is built of
// such instructions: a fetch then runs about a third slower. Clears them on
// processors that have them; costs a few cycles.
void clearVectorUpperHalves();

// Runs a client call, turning the client's exception into DbError.
template <class F> auto call(F&& f) -> decltype(f())
{
    clearVectorUpperHalves();
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw toError(e.getStatus());
    }
}

// Tells the connection that a call on it failed; a lost connection then lets
// go of its server handles (Database::dropConnection()).
void noteFailure(Database& db, const DbError& e);

// As call(), for a call on the handles of `db`.
template <class F> auto callOn(Database& db, F&& f) -> decltype(f())
{
    try {
        return call(std::forward<F>(f));
    } catch (const DbError& e) {
        noteFailure(db, e);
        throw;
    }
}

// Releases a reference-counted interface when it goes out of scope.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T* take() { return std::exchange(m_p, nullptr); }

private:
    T* m_p = nullptr;
};

} // namespace db::fb
