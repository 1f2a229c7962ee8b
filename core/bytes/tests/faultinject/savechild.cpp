// Makes one save of the state named on the command line and tells how it went: exit code 0
// when it was saved, 1 when it failed, 2 when it was saved but could not be read back; the
// reason on standard output.
//   corvanta_savechild fields PATH   the thirteen fields of SaveCase
//   corvanta_savechild table PATH    a record table, written whole and read back
#include "recordtable.h"
#include "savecase.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace {

struct Block
{
    static constexpr qsizetype Size = 50;
    static constexpr bool LaidOutAsInFile = false;
    QByteArray bytes = QByteArray(Size, '\0');

    static Block fromBytes(QByteArrayView view) { return {view.toByteArray()}; }
    QByteArray toBytes() const { return bytes; }
    void padNamesWithNul() {}
};

FileOutcome saveTable(const QString &path)
{
    RecordTable<Block, 120, 12815> table;
    for (int k = 1; k <= table.Count; ++k)
        table.record(k).bytes = QByteArray(Block::Size, char('A' + k % 26));
    return table.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 3;
    const QString path = QString::fromLocal8Bit(argv[2]);
    const FileOutcome outcome = QByteArray(argv[1]) == "table"
                                    ? saveTable(path)
                                    : StateFile::writePatches(path, SaveCase::patches());
    std::fputs(outcome.reason().toLocal8Bit().constData(), stdout);
    switch (outcome.status()) {
    case FileOutcome::Status::Done:
        return 0;
    case FileOutcome::Status::Failed:
        return 1;
    case FileOutcome::Status::SavedNotReread:
        return 2;
    case FileOutcome::Status::Skipped:
        break;
    }
    return 3;
}
