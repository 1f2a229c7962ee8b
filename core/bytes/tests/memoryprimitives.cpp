/*
 * Simulates files as a map from path to shared node, so that a save can run against memory and
 * fail at a chosen call. An opened file keeps hold of its node while a hidden copy works on the
 * names in the map, so an exchange of names leaves open files on the contents they opened. Every
 * operation that can be refused first goes through MemoryPrimitives::call(), which logs and counts
 * it, and alters its file or names only once that lets it through.
 */
#include "memoryprimitives.h"

#include <cstring>

using namespace Qt::StringLiterals;

using Problem = FileOutcome::Problem;

namespace {

class MemoryFile : public OpenedState
{
public:
    MemoryFile(MemoryPrimitives &system, QByteArray path,
               std::shared_ptr<MemoryPrimitives::Node> node)
        : m_system(system), m_path(std::move(path)), m_node(std::move(node))
    {
    }

    Fault read(qint64 offset, std::span<char> into, qint64 *got) override
    {
        *got = 0;
        // *got is already 0 here, so a refused read never leaves an old count behind.
        if (Fault fault = m_system.call("read"))
            return fault;
        *got = std::clamp<qint64>(m_node->bytes.size() - offset, 0, qint64(into.size()));
        // An offset past the end clamps to 0 and must not reach memcpy. With 10 bytes, a read of 4
        // at offset 8 gets 2, and one at offset 12 gets 0.
        if (*got > 0)
            std::memcpy(into.data(), m_node->bytes.constData() + offset, size_t(*got));
        return {};
    }
    Fault write(qint64 offset, QByteArrayView bytes) override
    {
        if (Fault fault = m_system.call("write"))
            return fault;
        // Growing first gives replace() a full range to overwrite. Writing 3 bytes at offset 10 of
        // a 5-byte file makes it 13 long, with zeros in bytes 5 to 9.
        if (m_node->bytes.size() < offset + bytes.size())
            m_node->bytes.resize(offset + bytes.size(), '\0');
        m_node->bytes.replace(offset, bytes.size(), bytes);
        ++m_node->writes;
        return {};
    }
    Fault resize(qint64 length) override
    {
        if (Fault fault = m_system.call("resize"))
            return fault;
        m_node->bytes.resize(length, '\0');
        ++m_node->writes;
        return {};
    }
    Fault reserve(qint64, qint64) override { return m_system.call("reserve"); }
    Fault sync() override { return m_system.call("sync"); }
    Fault close() override { return m_system.call("close"); }
    Fault look(FileLook *look) override
    {
        if (Fault fault = m_system.call("look"))
            return fault;
        *look = m_system.lookOf(*m_node);
        return {};
    }
    Fault lock() override { return m_system.call("lock"); }
    Fault dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges) override
    {
        // The whole file counts as data, with no holes, and the question is not counted as a call.
        ranges->append({0, size});
        return {};
    }
    bool heldElsewhere() override { return false; }
    Fault createCopy(std::unique_ptr<HiddenCopy> *copy) override
    {
        // copyBeside() counts this call itself; counting it here too would shift the number of
        // every later call.
        return m_system.copyBeside(m_path, copy);
    }
    void removeLeftoverCopies() override {}

private:
    MemoryPrimitives &m_system;
    QByteArray m_path;
    std::shared_ptr<MemoryPrimitives::Node> m_node;
};

// The copy takes the state's name by an exchange, as on Linux.
class MemoryCopy : public HiddenCopy
{
public:
    MemoryCopy(MemoryPrimitives &system, QByteArray state,
               std::shared_ptr<MemoryPrimitives::Node> node)
        : m_system(system), m_state(std::move(state)), m_name(m_state + ".hidden"),
          m_file(system, m_name, node)
    {
        // The copy is listed in the map from the start, so name() has only a call to count.
        system.files().insert(m_name, node);
    }

    OpenedFile &file() override { return m_file; }
    Fault takeOwner() override { return m_system.call("takeOwner"); }
    Fault keepMetadata() override { return m_system.call("keepMetadata"); }
    Fault name() override { return m_system.call("name"); }
    Fault takePlace(bool *exchanged) override
    {
        *exchanged = false;
        if (Fault fault = m_system.call("takePlace"))
            return fault;
        // Only the map entries trade nodes: the state's path now leads to the new contents and
        // m_name to the old ones.
        std::swap(m_system.files()[m_name], m_system.files()[m_state]);
        *exchanged = true;
        return {};
    }
    Fault lookAtOld(FileLook *look) override
    {
        // Meaningful only after takePlace(), since until then m_name still leads to the copy
        // itself.
        if (Fault fault = m_system.call("lookAtOld"))
            return fault;
        *look = m_system.lookOf(*m_system.files().value(m_name));
        return {};
    }
    Fault undoExchange() override
    {
        if (Fault fault = m_system.call("undoExchange"))
            return fault;
        std::swap(m_system.files()[m_name], m_system.files()[m_state]);
        return {};
    }
    Fault removeOld() override
    {
        if (Fault fault = m_system.call("removeOld"))
            return fault;
        // This drops the name alone; the old node lives on while an open file or the other writer
        // shares it.
        m_system.files().remove(m_name);
        return {};
    }
    Fault syncFolder() override { return m_system.call("syncFolder"); }
    void discard() override { m_system.files().remove(m_name); }

private:
    MemoryPrimitives &m_system;
    QByteArray m_state, m_name;
    MemoryFile m_file;
};

} // namespace

void MemoryPrimitives::put(const QByteArray &path, const QByteArray &bytes)
{
    // Replacing a path gives it a new node and identity, so files opened earlier keep the former
    // contents.
    m_files.insert(path, newNode(bytes));
}

std::shared_ptr<MemoryPrimitives::Node> MemoryPrimitives::newNode(const QByteArray &bytes)
{
    auto node = std::make_shared<Node>();
    node->bytes = bytes;
    node->identity = m_nextIdentity++;
    return node;
}

QByteArray MemoryPrimitives::bytesOf(const QByteArray &path) const
{
    const auto node = m_files.value(path);
    // A missing file and an empty one both give empty bytes here; names() tells them apart.
    return node ? node->bytes : QByteArray();
}

Fault MemoryPrimitives::call(const char *name)
{
    m_order.append(name);
    // The other writer goes before the fault check, so its bytes land even where this same call is
    // made to fail. Counting starts at 1, so an m_writerAt of 0 never matches.
    if (++m_calls == m_writerAt) {
        Node &file = *m_writerFile;
        file.bytes.replace(m_writerOffset, m_writerBytes.size(), m_writerBytes);
        ++file.writes;
    }
    if (m_calls == m_failAt)
        return Fault::failed(m_problem, u"injected at call %1"_s.arg(m_calls));
    // An injected failure has returned by now and uses up none of the held-back times. With 2, two
    // matching calls are refused and the third passes; a negative count is never lowered.
    if (m_heldBack != 0 && m_heldCall == name) {
        if (m_heldBack > 0)
            --m_heldBack;
        return {m_heldFact, Problem::InUse, u"held back"_s};
    }
    return {};
}

FileLook MemoryPrimitives::lookOf(const Node &node) const
{
    // The write count fills the last two fields, so a change that keeps the size still alters the
    // look.
    return {node.bytes.size(), 1, QByteArray::number(node.identity),
            QByteArray::number(node.writes), QByteArray::number(node.writes)};
}

Fault MemoryPrimitives::readState(const QByteArray &path, StateReader &reader, QString *)
{
    std::unique_ptr<OpenedState> file;
    // Reading opens the state as a save does, so it counts as an "openForWriting" call and
    // holdBack() delays it too.
    if (Fault fault = openForWriting(path, &file))
        return fault;
    return reader.readFrom(*file, files().value(path)->bytes.size());
}

Fault MemoryPrimitives::openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *file)
{
    if (Fault fault = call("openForWriting"))
        return fault;
    const auto node = m_files.value(path);
    if (!node)
        return Fault::failed(Problem::Missing, u"no such file"_s);
    *file = std::make_unique<MemoryFile>(*this, path, node);
    return {};
}

Fault MemoryPrimitives::lookAtName(const QByteArray &path, FileLook *look)
{
    if (Fault fault = call("lookAtName"))
        return fault;
    // The look follows the name, so after an exchange it shows the copy's identity, whereas
    // MemoryFile::look() stays with the node it opened.
    const auto node = m_files.value(path);
    if (!node)
        return Fault::failed(Problem::Missing, u"no such file"_s);
    *look = lookOf(*node);
    return {};
}

Fault MemoryPrimitives::copyBeside(const QByteArray &path, std::unique_ptr<HiddenCopy> *copy)
{
    if (Fault fault = call("createCopy"))
        return fault;
    // The refusal comes after call(), so the attempt is still counted and an injected failure wins
    // over it.
    if (m_refuseCopies)
        return Fault::of(Fault::Fact::NoNewFile);
    *copy = std::make_unique<MemoryCopy>(*this, path, newNode({}));
    return {};
}
