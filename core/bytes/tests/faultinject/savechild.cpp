// Makes one save of the state named on the command line, by the bytes of its name, and tells
// how it went on standard output, one "key=value" a line: status, problem, damaged (1 where
// the outcome says the file may be damaged) and reason. The exit code is 0 when the file
// holds the new contents (saved, read back or not), 1 otherwise.
//   corvanta_savechild fields PATH   the thirteen fields of SaveCase
//   corvanta_savechild other PATH    the other program's fields of SaveCase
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

FileOutcome saveTable(const QByteArray &path)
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
    const QByteArray what(argv[1]);
    const QByteArray path(argv[2]);
    const FileOutcome outcome =
        what == "table" ? saveTable(path)
                        : StateFile::writePatches(path, what == "other" ? SaveCase::otherPatches()
                                                                        : SaveCase::patches());
    std::printf("status=%d\nproblem=%d\ndamaged=%d\nreason=%s\n", int(outcome.status()),
                int(outcome.problem()), int(outcome.mayBeDamaged()),
                outcome.reason().toLocal8Bit().constData());
    return outcome.holdsNewContents() ? 0 : 1;
}
