#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The frame of a test whose windows share one state: the application is set up once, and
// each test starts on a fresh state of the program's bytes, in a folder of its own.
class SharedStateTest : public QObject
{
    Q_OBJECT
public:
    explicit SharedStateTest(std::function<QByteArray()> bytes) : m_bytes(std::move(bytes)) {}

protected:
    QString state() const { return m_state.path(); }

private Q_SLOTS:
    void initTestCase();
    void init() { m_state.start(m_bytes()); }

private:
    std::function<QByteArray()> m_bytes;
    SharedState m_state;
};
