#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The frames that the programs' window tests stand in.

// Sets the application up once, before the first test.
class ApplicationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
};

// Stops the window under test after each test; each test starts it as it needs.
class WindowTestBase : public ApplicationTest
{
    Q_OBJECT

protected:
    virtual void stopWindow() = 0;

private Q_SLOTS:
    void cleanup() { stopWindow(); }
};

// A test of one program's window, in `m_ui`.
template <typename Window> class WindowTest : public WindowTestBase
{
protected:
    void stopWindow() override { m_ui.stop(); }

    WindowUnderTest<Window> m_ui;
};

// A test whose windows share one state: each test starts on a fresh state of the program's
// bytes, in a folder of its own.
class SharedStateTest : public ApplicationTest
{
    Q_OBJECT
public:
    explicit SharedStateTest(std::function<QByteArray()> bytes) : m_bytes(std::move(bytes)) {}

protected:
    QString state() const { return m_state.path(); }

private Q_SLOTS:
    void init() { m_state.start(m_bytes()); }

private:
    std::function<QByteArray()> m_bytes;
    SharedState m_state;
};
