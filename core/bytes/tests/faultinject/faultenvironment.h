#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment of a child that the fault library watches: it fails calls on the files of
// `folder` and writes what it counted to `report`.
namespace FaultInject {

inline QProcessEnvironment environment(const QString &folder, const QString &report)
{
    using namespace Qt::StringLiterals;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(CORVANTA_FAULTINJECT_PATH));
    // The sanitizers' runtime is told that a library loads before it.
    const QString asan = env.value(u"ASAN_OPTIONS"_s);
    env.insert(u"ASAN_OPTIONS"_s,
               (asan.isEmpty() ? QString() : asan + u':') + u"verify_asan_link_order=0"_s);
    env.insert(u"CORVANTA_FAULT_DIR"_s, folder);
    env.insert(u"CORVANTA_FAULT_REPORT"_s, report);
    return env;
}

} // namespace FaultInject
