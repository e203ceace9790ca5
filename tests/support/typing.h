#pragma once
#include <QApplication>
#include <QTest>
#include <QWidget>

// Types text the way a user does, one key at a time. keyClicks() refuses
// Turkish letters, so each character goes as a key event of its own.
inline void typeInto(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
