#pragma once

#include "testsupport.h"

#include <QTemporaryDir>

#include <memory>

// What each test of the frame starts from: a folder of its own holding two states, whose
// probe bytes (probeframe.h) read "1111" and "2222", and fresh stand-ins for the open dialog
// and the messages.
class FrameFolder
{
protected:
    void startAfresh()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_chooser = ScriptedChooser();
        m_sink = CollectingSink();
        TestSupport::writeFile(path(QStringLiteral("one.zst")), TestSupport::asState("1111rest"));
        TestSupport::writeFile(path(QStringLiteral("two.zs1")), TestSupport::asState("2222rest"));
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedChooser m_chooser;
    CollectingSink m_sink;
};
