#include "bytefixtures.h"
#include "statefile.h"
#include "statepath.h"
#include "windowssavelock.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <aclapi.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <sddl.h>
#include <thread>
#include <utility>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// Wine's ReplaceFileW keeps neither the creation time nor the hidden attribute, and Wine has no
// real ACLs or alternate streams: the rows for those run only where Windows itself runs.
bool underWine()
{
    // ntdll.dll is loaded in every Windows process, so its handle is there without loading
    // anything. Wine's own ntdll exports wine_get_version; that of Windows does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The system's words for an error, as the save must give them.
QString systemWords(DWORD error)
{
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text and stores its address through the
    // third-last kind of argument, which is why a pointer to the pointer is cast. IGNORE_INSERTS
    // leaves placeholders such as %1 as they are, since no values are given for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // The system ends its messages with a line break, which trimmed() removes. For an error
    // without words the length is 0 and the result is empty, which saveOnWindows() uses to choose
    // another error's words.
    const QString words = QString::fromWCharArray(text, int(length)).trimmed();
    LocalFree(text);
    return words;
}

// The `\\?\` form of a full path, by which the test reaches names that plain paths cannot:
// long ones, and ones that end in a dot, which a plain path loses.
std::wstring wide(const QString &path)
{
    // Behind this prefix Windows neither turns slashes round nor resolves `.` and `..`, so both
    // are done first. The path must begin with a drive.
    return L"\\\\?\\" + QDir::toNativeSeparators(QDir::cleanPath(path)).toStdWString();
}

// The same seed gives the same bytes in every run, so a failure can be repeated.
QByteArray bytesOf(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Shares reading, writing and deleting, so that it can look at a state while a save holds it open.
// A file that cannot be opened gives an empty array, just as an empty file does; callers that must
// know the difference check the size.
QByteArray read(const QString &path)
{
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    QByteArray bytes;
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char block[4096];
    DWORD got = 0;
    // At the end of a file ReadFile succeeds with 0 bytes, so the count ends the loop, not the
    // return value alone.
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
        bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

// Creates the file or empties an existing one, and reports success only if all bytes were written.
bool write(const QString &path, const QByteArray &bytes)
{
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool whole = file != INVALID_HANDLE_VALUE &&
                       WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                       written == DWORD(bytes.size());
    // CloseHandle comes first so that a failed write does not short-circuit past it; an open
    // handle without sharing would block the save that follows.
    return CloseHandle(file) && whole;
}

// The DACL of a file as text, or empty.
QString daclOf(const QString &path)
{
    // The call allocates the descriptor and the conversion allocates the text; both are freed with
    // LocalFree, which accepts a null pointer when the conversion failed.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    wchar_t *text = nullptr;
    QString dacl;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        dacl = QString::fromWCharArray(text);
    LocalFree(text);
    LocalFree(descriptor);
    return dacl;
}

// Replaces the DACL with the one written in SDDL. The PROTECTED flag cuts off entries inherited
// from the folder, so that just the listed ones count.
bool setDacl(const QString &path, const wchar_t *sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    // Points into the descriptor, which therefore must not be freed until the DACL has been set.
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    // SetNamedSecurityInfoW takes a pointer to non-const characters, so it gets a string of its
    // own.
    std::wstring name = wide(path);
    const bool set =
        SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(descriptor);
    return set;
}

} // namespace

// How a state stands when the save begins.
enum class Setup {
    Ordinary,
    ReadOnly,
    // A new file put under one name would leave the other name on the old bytes.
    TwoHardLinks,
    HeldWithoutSharing,
    // Others may write to the file but not rename or delete it, so it cannot be swapped for a
    // copy.
    HeldWithWriteSharing,
    LongPath,
    GreekName,
    TrailingDot,
    Hidden,
    FolderRefusesNewFiles,
    CreationTime,
    AlternateStream,
    Acl
};
Q_DECLARE_METATYPE(Setup)
// What holds the state as a second editor saves it.
enum class Holder { Editor, Foreign, KilledEditor };
Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(FileOutcome::Status)
Q_DECLARE_METATYPE(FileOutcome::Problem)

// What the Windows route promises, under Wine as on Windows, checked by the file's bytes, the
// outcome with the system's words and the folder's names afterwards.
class WindowsSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before every row, so each starts with an empty folder. Replacing
        // the pointer destroys the previous QTemporaryDir, which removes its folder; a test must
        // therefore leave its files deletable.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void saveOnWindows_data();
    void saveOnWindows();
    void failedWriteLeavesTheStateAsItWas_data();
    void failedWriteLeavesTheStateAsItWas();
    void checkRunsWhileOtherWritersAreKeptOut();
    void secondSaveWaitsForTheFirstAndBothLand_data();
    void secondSaveWaitsForTheFirstAndBothLand();
    void virtualStoreCopyIsOffered();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    static QStringList entries(const QString &folder)
    {
        // Hidden and system entries are included, or a copy left behind would go unnoticed. QDir
        // sorts by name, so the expected lists must be in that order too: game.zst before
        // other.zs1.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void WindowsSaveTest::saveOnWindows_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("windowsOnly");
    QTest::addColumn<FileOutcome::Status>("status");
    QTest::addColumn<FileOutcome::Problem>("problem");
    using Status = FileOutcome::Status;
    using Problem = FileOutcome::Problem;
    QTest::newRow("ordinary") << Setup::Ordinary << false << Status::Done << Problem::None;
    QTest::newRow("read-only attribute: refused, nothing changes")
        << Setup::ReadOnly << false << Status::Failed << Problem::WriteProtected;
    QTest::newRow("two hard links: written in place, both names see it")
        << Setup::TwoHardLinks << false << Status::Done << Problem::None;
    QTest::newRow("held open without sharing: in use")
        << Setup::HeldWithoutSharing << false << Status::Failed << Problem::InUse;
    QTest::newRow("held open with write sharing: written in place")
        << Setup::HeldWithWriteSharing << false << Status::Done << Problem::None;
    QTest::newRow("path longer than 260")
        << Setup::LongPath << false << Status::Done << Problem::None;
    QTest::newRow("Greek name") << Setup::GreekName << false << Status::Done << Problem::None;
    // A plain path loses a name's trailing dot, under Wine too: only the `\\?\` form in every
    // call reaches this file.
    QTest::newRow("name ending in a dot")
        << Setup::TrailingDot << false << Status::Done << Problem::None;
    QTest::newRow("hidden state stays hidden")
        << Setup::Hidden << false << Status::Done << Problem::None;
    // Under Wine, the folder of a fixture that CTest marks immutable (see CMakeLists.txt).
    QTest::newRow("folder refuses new files: written in place")
        << Setup::FolderRefusesNewFiles << false << Status::Done << Problem::None;
    QTest::newRow("creation time kept")
        << Setup::CreationTime << true << Status::Done << Problem::None;
    QTest::newRow("alternate stream kept")
        << Setup::AlternateStream << true << Status::Done << Problem::None;
    QTest::newRow("ACL kept") << Setup::Acl << true << Status::Done << Problem::None;
}

void WindowsSaveTest::saveOnWindows()
{
    QFETCH(Setup, setup);
    QFETCH(bool, windowsOnly);
    QFETCH(FileOutcome::Status, status);
    QFETCH(FileOutcome::Problem, problem);
    if (windowsOnly && underWine())
        QSKIP("Wine's ReplaceFileW keeps no creation time, and Wine has no real ACLs or "
              "alternate streams: this row runs where Windows itself runs.");

    QString folder = m_dir->path();
    QString name = u"game.zst"_s;
    // Wine running as root lets every folder take new files, but not one that is immutable,
    // which root meets too; such a folder cannot take the test's state either, so CTest puts
    // one there first.
    const bool immutableFolder = setup == Setup::FolderRefusesNewFiles && underWine();
    if (immutableFolder) {
        folder = qEnvironmentVariable("CORVANTA_REFUSING_FOLDER");
        if (folder.isEmpty())
            QSKIP("Runs as tst_windowssave_refusing, in the immutable folder that CTest makes.");
        if (!QFileInfo(folder + u'/' + name).isFile())
            QSKIP("Wine lets root add files to every folder but an immutable one, and CTest "
                  "could not make one (chattr +i needs root and a file system that has it).");
    } else if (setup == Setup::LongPath) {
        // Three nested folders of 100 letters add 303 characters with their slashes, which takes
        // the whole path past 260 while each single name stays within the limit for a name.
        for (int level = 0; level < 3; ++level)
            folder += u'/' + QString(100, QChar(u'a' + level));
        QVERIFY(QDir().mkpath(folder));
    } else if (setup == Setup::GreekName) {
        name = u"\u03a0\u03b5\u03b9\u03c1\u03b1\u03c4\u03ad\u03c2.zst"_s;
    } else if (setup == Setup::TrailingDot) {
        name = u"game.zst."_s;
    }
    const QString state = folder + u'/' + name;
    QVERIFY(setup != Setup::LongPath || state.size() > 300);
    // In the immutable folder the state already exists, so its present bytes are the starting
    // point. Elsewhere the signature comes first, so that the load takes the file for a state.
    const QByteArray bytes =
        immutableFolder ? read(state) : StateFile::Signature.toByteArray() + bytesOf(3000, 1);
    // Also catches a failed read(), which gives no bytes.
    QVERIFY(bytes.size() > 100);
    if (!immutableFolder)
        QVERIFY(write(state, bytes));
    const std::wstring stateName = wide(state);
    QStringList expectedEntries{name};
    QString dacl;
    FILETIME created = {};
    HANDLE other = INVALID_HANDLE_VALUE;
    switch (setup) {
    case Setup::ReadOnly:
        QVERIFY(SetFileAttributesW(stateName.c_str(), FILE_ATTRIBUTE_READONLY));
        break;
    case Setup::TwoHardLinks:
        QVERIFY(CreateHardLinkW(wide(path(u"other.zs1"_s)).c_str(), stateName.c_str(), nullptr));
        expectedEntries.append(u"other.zs1"_s);
        break;
    case Setup::HeldWithoutSharing:
        // A share mode of 0 refuses other opens for reading or writing until the handle is closed,
        // so the load below fails as well as the save.
        other = CreateFileW(stateName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
        break;
    case Setup::HeldWithWriteSharing:
        // As a C runtime's fopen(…, "r+b") holds it: read and write sharing, no delete sharing.
        other = CreateFileW(stateName.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, 0);
        break;
    case Setup::Hidden:
        QVERIFY(SetFileAttributesW(stateName.c_str(), FILE_ATTRIBUTE_HIDDEN));
        break;
    case Setup::FolderRefusesNewFiles:
        // The player may write the state but add nothing to its folder.
        if (!immutableFolder) {
            // The state gets a DACL of its own, cut off from inheritance, before the folder's is
            // narrowed; the folder's change then does not reach the state, which stays writable.
            QVERIFY(setDacl(state, L"D:P(A;;FA;;;WD)"));
            QVERIFY(setDacl(folder, L"D:P(A;;0x1200a9;;;WD)"));
        }
        break;
    case Setup::CreationTime: {
        HANDLE file = CreateFileW(stateName.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, 0);
        // The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 is good
        // enough.
        SYSTEMTIME longAgo = {2001, 2, 0, 3, 4, 5, 6, 0};
        QVERIFY(SystemTimeToFileTime(&longAgo, &created));
        QVERIFY(SetFileTime(file, &created, nullptr, nullptr));
        CloseHandle(file);
        break;
    }
    case Setup::AlternateStream: {
        // The part after the colon names a second NTFS stream of the same file. It is no folder
        // entry, so expectedEntries stays as it is.
        QFile stream(state + u":extra"_s);
        QVERIFY(stream.open(QIODevice::WriteOnly));
        QCOMPARE(stream.write("kept beside"), 11);
        break;
    }
    case Setup::Acl:
        QVERIFY(setDacl(state, L"D:P(A;;FA;;;WD)(A;;FR;;;BU)"));
        // The DACL is read back, not taken from the literal above, so that before and after are
        // compared in the system's own spelling.
        dacl = daclOf(state);
        QVERIFY(!dacl.isEmpty());
        break;
    default:
        break;
    }
    if (setup == Setup::HeldWithoutSharing || setup == Setup::HeldWithWriteSharing)
        QVERIFY(other != INVALID_HANDLE_VALUE);

    // The load reads through the same file code, by the same forms of the path.
    QList<QByteArray> loaded;
    const FileOutcome load =
        StateFile::readSpans(StatePath::fromText(state), {{30, 10}, {3011, 20}}, &loaded);
    if (setup == Setup::HeldWithoutSharing) {
        QCOMPARE(load.problem(), FileOutcome::Problem::InUse);
        QCOMPARE(load.reason(), systemWords(ERROR_SHARING_VIOLATION));
    } else {
        QVERIFY2(load.isDone(), qPrintable(load.reason()));
        // The second span runs from 3011 to 3031. Where the state ends earlier, zeros stand for
        // the missing bytes: a state of 3020 bytes gives 9 of its own and 11 zeros.
        QCOMPARE(loaded,
                 (QList<QByteArray>{bytes.mid(30, 10),
                                    bytes.mid(3011) + QByteArray(3031 - bytes.size(), '\0')}));
        // A read-only state loads normally, but the load already says that it could not be saved.
        QCOMPARE(load.writeProtected(), setup == Setup::ReadOnly);
        QVERIFY(!load.notAState());
    }

    // The first patch replaces bytes 30 to 39. The second covers 3050 to 3055 and so reaches past
    // the end of a shorter state, which has to grow.
    const QList<FilePatch> patches{{30, "new values"}, {3050, "longer"}};
    const FileOutcome outcome = StateFile::writePatches(StatePath::fromText(state), patches);
    // The other program's handle stays open through the whole save and is closed just before the
    // file is examined.
    if (other != INVALID_HANDLE_VALUE)
        CloseHandle(other);
    // The attributes are noted before they are reset. The reset, and the folder's DACL below, come
    // ahead of the comparisons because a failed comparison leaves the function at once, and the
    // temporary folder could then not be removed.
    const DWORD attributes = GetFileAttributesW(stateName.c_str());
    SetFileAttributesW(stateName.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (setup == Setup::FolderRefusesNewFiles && !immutableFolder)
        QVERIFY(setDacl(folder, L"D:P(A;;FA;;;WD)"));

    QCOMPARE(outcome.status(), status);
    QCOMPARE(outcome.problem(), problem);
    QByteArray expected = bytes;
    if (status == FileOutcome::Status::Done) {
        // The gap up to the last patch is filled with zeros: with 3020 bytes and patches that end
        // at 3056, 36 are added before the patches are laid over them. The lower bound of 0 is for
        // a state that is already long enough.
        expected.append(
            QByteArray(std::max<qsizetype>(0, StateFile::endOf(patches) - bytes.size()), '\0'));
        StateFile::applyPatches(expected, 0, patches);
    } else {
        // The system's own words, never the path; for the attribute, its own words where the
        // system has them.
        const QString readOnlyWords = systemWords(ERROR_FILE_READ_ONLY);
        const QString words = setup != Setup::ReadOnly  ? systemWords(ERROR_SHARING_VIOLATION)
                              : readOnlyWords.isEmpty() ? systemWords(ERROR_ACCESS_DENIED)
                                                        : readOnlyWords;
        QVERIFY(!words.isEmpty());
        QCOMPARE(outcome.reason(), words);
        if (setup == Setup::ReadOnly)
            QCOMPARE(load.writeProtectedReason(), words);
    }
    QCOMPARE(read(state), expected);
    // No hidden copy may remain, whether the save succeeded, failed or wrote in place.
    QCOMPARE(entries(folder), expectedEntries);
    if (setup == Setup::TwoHardLinks)
        QCOMPARE(read(path(u"other.zs1"_s)), expected);
    if (setup == Setup::ReadOnly)
        QVERIFY(attributes & FILE_ATTRIBUTE_READONLY);
    // Compared in both directions: a hidden state stays hidden, and no other state becomes hidden
    // through its copy.
    QCOMPARE(bool(attributes & FILE_ATTRIBUTE_HIDDEN), setup == Setup::Hidden);
    if (setup == Setup::CreationTime) {
        HANDLE file = CreateFileW(stateName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, 0);
        FILETIME now = {};
        QVERIFY(GetFileTime(file, &now, nullptr, nullptr));
        CloseHandle(file);
        QCOMPARE(CompareFileTime(&now, &created), 0);
    }
    if (setup == Setup::AlternateStream)
        QCOMPARE(read(state + u":extra"_s), QByteArray("kept beside"));
    if (setup == Setup::Acl)
        QCOMPARE(daclOf(state), dacl);
}

void WindowsSaveTest::checkRunsWhileOtherWritersAreKeptOut()
{
    const QString state = path(u"game.zst"_s);
    const QByteArray bytes = bytesOf(500, 2);
    QVERIFY(write(state, bytes));
    DWORD refusal = 0;
    bool readable = false;
    const QList<FilePatch> patches{{5, "mine"}};
    const FileOutcome outcome = StateFile::writePatches(
        StatePath::fromText(state), patches,
        TestSupport::unlessChanged(patches, [&](const QList<QByteArray> &now) {
            // Another writer, sharing everything, is kept out; a reader is not.
            HANDLE writer = CreateFileW(wide(state).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, 0);
            refusal = writer == INVALID_HANDLE_VALUE ? GetLastError() : 0;
            if (writer != INVALID_HANDLE_VALUE)
                CloseHandle(writer);
            readable = read(state) == bytes;
            return now == QList<QByteArray>{bytes.mid(5, 4)};
        }));
    QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
    QCOMPARE(refusal, DWORD(ERROR_SHARING_VIOLATION));
    QVERIFY(readable);
    QCOMPARE(read(state), bytes.left(5) + "mine" + bytes.mid(9));
}

void WindowsSaveTest::failedWriteLeavesTheStateAsItWas_data()
{
    QTest::addColumn<bool>("otherLink");
    QTest::newRow("in place, for a second link: the old bytes put back") << true;
    QTest::newRow("by a copy: the copy removed, the state untouched") << false;
}

// CTest runs this under a file-size limit, with the signal of a write past it ignored, so that
// the write past it fails as a full disk would (see CMakeLists.txt); Windows has no such limit.
void WindowsSaveTest::failedWriteLeavesTheStateAsItWas()
{
    QFETCH(bool, otherLink);
    // An unset variable or one that is no number gives 0, which skips the test.
    const qint64 limit = qEnvironmentVariableIntValue("CORVANTA_FILE_SIZE_LIMIT");
    if (limit <= 0)
        QSKIP("Runs under the file-size limit that CTest sets for Wine.");
    const QString state = path(u"game.zst"_s);
    const QByteArray bytes = StateFile::Signature.toByteArray() + bytesOf(3000, 4);
    QVERIFY(write(state, bytes));
    QStringList expectedEntries{u"game.zst"_s};
    // The second link decides the route: with it the state is written in place and must be
    // restored, without it a copy is written and dropped.
    if (otherLink) {
        QVERIFY(CreateHardLinkW(wide(path(u"other.zs1"_s)).c_str(), wide(state).c_str(), nullptr));
        expectedEntries.append(u"other.zs1"_s);
    }

    // The first patch lands before the second one fails past the limit.
    const FileOutcome outcome = StateFile::writePatches(
        StatePath::fromText(state), {{500, "changed"}, {limit + 100, "too far"}});
    QCOMPARE(outcome.status(), FileOutcome::Status::Failed);
    // The failure is known to have left no half-written state, so the outcome must not warn of
    // damage.
    QVERIFY(!outcome.mayBeDamaged());
    QVERIFY(!outcome.reason().isEmpty());
    // The path contains the state's name, so a reason without "game" shows that the path has not
    // slipped into the message.
    QVERIFY2(!outcome.reason().contains(u"game"_s), qPrintable(outcome.reason()));
    QCOMPARE(read(state), bytes);
    if (otherLink)
        QCOMPARE(read(path(u"other.zs1"_s)), bytes);
    QCOMPARE(entries(m_dir->path()), expectedEntries);
}

void WindowsSaveTest::secondSaveWaitsForTheFirstAndBothLand_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::newRow("another editor's save: the second waits for it, both land") << Holder::Editor;
    // A program of another maker that holds the state is no save that ends: the second save
    // must not wait for it. The holder lets go as soon as the save waits, so that a save that
    // waited would land.
    QTest::newRow("a foreign program holds it unshared: told at once") << Holder::Foreign;
    QTest::newRow("an editor was killed in its save: the next save goes on")
        << Holder::KilledEditor;
}

void WindowsSaveTest::secondSaveWaitsForTheFirstAndBothLand()
{
    QFETCH(Holder, holder);
    const QString state = path(u"game.zst"_s);
    const QByteArray bytes = bytesOf(500, 3);
    QVERIFY(write(state, bytes));
    // Set by the save lock as the second save begins to wait, or by the second save's end.
    static HANDLE waiting = nullptr;
    waiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    QVERIFY(waiting && ended);
    WindowsSaveLock::setWaitNotice([] { SetEvent(waiting); });
    const auto cleanup = qScopeGuard([&] {
        WindowsSaveLock::setWaitNotice(nullptr);
        CloseHandle(waiting);
        CloseHandle(ended);
    });
    FileOutcome second = FileOutcome::failed(u"the second save never ran"_s);
    std::thread secondEditor;
    bool waited = false;
    // The second editor starts its save while the state is held, and the holder holds it
    // until the second waits or has ended.
    const auto secondSaveWhileHeld = [&](const std::function<void()> &onWaiting) {
        secondEditor = std::thread([&] {
            second = StateFile::writePatches(StatePath::fromText(state), {{400, "second"}});
            SetEvent(ended);
        });
        const HANDLE either[] = {waiting, ended};
        waited = WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0;
        if (waited)
            onWaiting();
    };

    QByteArray expected = bytes;
    if (holder == Holder::Foreign) {
        HANDLE file =
            CreateFileW(wide(state).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(file != INVALID_HANDLE_VALUE);
        secondSaveWhileHeld([&] { CloseHandle(std::exchange(file, INVALID_HANDLE_VALUE)); });
        secondEditor.join();
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        QVERIFY2(!waited, "the save waited for a program that is not one of these editors");
        QCOMPARE(second.problem(), FileOutcome::Problem::InUse);
        QCOMPARE(second.reason(), systemWords(ERROR_SHARING_VIOLATION));
    } else if (holder == Holder::KilledEditor) {
        // A thread that ends holding the lock leaves it as a process killed in its save does.
        std::thread([&] { (new WindowsSaveLock)->take(wide(state)); }).join();
        secondSaveWhileHeld([] {});
        secondEditor.join();
        QVERIFY2(second.isDone(), qPrintable(second.reason()));
        expected.replace(400, 6, "second");
    } else {
        const QList<FilePatch> patches{{10, "first"}};
        const FileOutcome first = StateFile::writePatches(
            StatePath::fromText(state), patches, TestSupport::unlessChanged(patches, [&](auto &) {
                secondSaveWhileHeld([] {});
                return true;
            }));
        secondEditor.join();
        QVERIFY2(first.isDone(), qPrintable(first.reason()));
        QVERIFY2(waited, qPrintable(u"the second save did not wait: "_s + second.reason()));
        QVERIFY2(second.isDone(), qPrintable(second.reason()));
        expected.replace(10, 5, "first");
        expected.replace(400, 6, "second");
    }
    QCOMPARE(read(state), expected);
    QCOMPARE(entries(m_dir->path()), QStringList{u"game.zst"_s});
}

void WindowsSaveTest::virtualStoreCopyIsOffered()
{
    // Windows keeps a 32-bit program's writes under Program Files in the player's VirtualStore.
    const QString programs = QDir::toNativeSeparators(path(u"Program Files (x86)"_s));
    const QString local = QDir::toNativeSeparators(path(u"Local"_s));
    QVERIFY(QDir().mkpath(programs + u"/Emu"_s));
    const QString state = programs + u"\\Emu\\game.zs1"_s;
    QFile(state).open(QIODevice::WriteOnly);
    const QString copy = local + u"\\VirtualStore\\"_s + state.mid(3);
    qputenv("ProgramFiles(x86)", programs.toUtf8());
    qputenv("LOCALAPPDATA", local.toUtf8());

    const auto copyOf = [](const QString &path) {
        return QString::fromUtf8(StateSystem::native().virtualStoreCopy(path.toUtf8()));
    };
    QCOMPARE(copyOf(state), QString());
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    QFile(copy).open(QIODevice::WriteOnly);
    QCOMPARE(copyOf(state), copy);
    QCOMPARE(copyOf(copy), QString());
    QCOMPARE(copyOf(path(u"elsewhere.zs1"_s)), QString());
    // A folder of that name is no copy.
    QVERIFY(QFile::remove(copy));
    QVERIFY(QDir().mkpath(copy));
    QCOMPARE(copyOf(state), QString());
    qunsetenv("ProgramFiles(x86)");
    qunsetenv("LOCALAPPDATA");
}

QTEST_GUILESS_MAIN(WindowsSaveTest)
#include "tst_windowssave.moc"
