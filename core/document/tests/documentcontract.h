#pragma once

#include "statedocument.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// What one program's document brings to the contract that every document keeps: how to make
// it, a state whose values show as they are, and the one edit that the rows make.
struct ContractProgram
{
    // Another program's change to the state after the load, and what a save makes of it.
    struct Change
    {
        const char *row;
        qint64 at;
        QByteArray written;
        bool asks;        // whether the save stops at a clash there
        QByteArray after; // the bytes at `at` once saved (with "Save anyway" where it asks)
    };

    std::function<std::unique_ptr<StateDocument>()> make;
    QByteArray state;
    // Shows the values as the window does once loaded, so that its rules have run.
    std::function<void(StateDocument &)> show;
    // The player's edit, or with `back` the edit that types the value back to what it was.
    std::function<void(StateDocument &, bool back)> edit;
    qint64 editedAt;
    QByteArray editedBytes; // what the save writes there for the edit
    QString editedName;     // the edited value as the clash list names it
    QList<Change> changes;
    qint64 shortLength; // a length that ends inside the program's values
};

// One table of cases run against each program's document: load, save, failed load, clashes,
// edits, short states and merges.
class DocumentContract : public QObject
{
    Q_OBJECT
public:
    explicit DocumentContract(ContractProgram program) : m_program(std::move(program)) {}

private Q_SLOTS:
    void init();

    void saveAsksOnlyWhereItsOwnValuesChangedOnDisk_data();
    void saveAsksOnlyWhereItsOwnValuesChangedOnDisk();
    void failedLoadLeavesEverythingAsItWas_data();
    void failedLoadLeavesEverythingAsItWas();
    void anEditIsWhatDiffersFromTheValuesShown();
    void saveWithoutEditsKeepsTheFileAndHoldsNoEdits();
    void shortStateLoadsAndSaveLengthensItToTheLastValue();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray native(const QString &name) const;
    std::unique_ptr<StateDocument> loaded(const QString &name);

    ContractProgram m_program;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The document that the contract made, as the program's own type.
template <typename Document> Document &ownDocument(StateDocument &document)
{
    return static_cast<Document &>(document);
}

// A test program that runs the contract against the program that `program` gives.
#define DOCUMENT_CONTRACT_MAIN(program)                                                            \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        DocumentContract contract(program);                                                        \
        return QTest::qExec(&contract, argc, argv);                                                \
    }
