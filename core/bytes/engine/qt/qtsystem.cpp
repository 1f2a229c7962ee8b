#include "qtfile.h"

#include <QFileInfo>

#include <cerrno>

using Problem = FileOutcome::Problem;

namespace {

// The refusal of a path that cannot be a state, before anything opens it, since opening a
// FIFO would wait for a writer.
Fault refusalOf(const QFileInfo &info)
{
    if (info.isDir())
        return Fault::failed(Problem::Folder, {});
    if (info.exists() && !info.isFile())
        return Fault::failed(Problem::NotAFile, {});
    return {};
}

// Qt's files alone, for systems that are neither Linux nor Windows. Nothing locks out another
// writer; the look at the file tells one that wrote meanwhile.
class QtSystem : public StatePrimitives
{
public:
    Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) override
    {
        const QFileInfo info(QFile::decodeName(path));
        if (Fault refusal = refusalOf(info))
            return refusal;
        QtFile file(info.filePath());
        if (!file.device().open(QIODevice::ReadOnly | QIODevice::ExistingOnly |
                                QIODevice::Unbuffered))
            return QtFiles::faultOf(file.device());
        // Learnt from the permissions, as Qt asks the system, without opening for writing.
        if (!info.isWritable())
            *writeRefusal = qt_error_string(EACCES);
        const Fault fault = reader.readFrom(file, file.device().size());
        // Closing a file opened for reading alone tells nothing of what was read.
        file.close();
        return fault;
    }

    // Through the link's target, so that a symbolic link stays a link. Qt reports any refused
    // open as an OpenError, so a refusal that still lets the file open for reading is taken
    // for write protection.
    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *file) override
    {
        const QFileInfo info(QFile::decodeName(path));
        if (Fault refusal = refusalOf(info))
            return refusal;
        auto opened =
            std::make_unique<QtFile>(info.exists() ? info.canonicalFilePath() : info.filePath());
        QFileDevice &state = opened->device();
        if (!state.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
            const Fault refused = QtFiles::faultOf(state);
            if (state.error() == QFileDevice::PermissionsError ||
                state.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
                return Fault::failed(Problem::WriteProtected, refused.reason);
            return refused;
        }
        *file = std::move(opened);
        return {};
    }

    Fault lookAtName(const QByteArray &path, FileLook *look) override
    {
        const QFileInfo info(QFile::decodeName(path));
        if (!info.exists())
            return Fault::failed(Problem::Missing, qt_error_string(ENOENT));
        return QtFile(info.filePath()).look(look);
    }

    QByteArray virtualStoreCopy(const QByteArray &) override { return {}; }
};

} // namespace

StatePrimitives &StateSystem::native()
{
    static QtSystem system;
    return system;
}
