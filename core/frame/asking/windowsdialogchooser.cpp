#include "filechooser.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <memory>

#include <shobjidl.h>
#include <windows.h>

// Windows' own open dialog, called directly: Qt's QFileDialog, even when it shows this
// dialog, writes its history into the registry (HKCU\Software\QtProject) each time it
// closes, where it stays after the program ends.

namespace {

struct Release
{
    void operator()(IUnknown *object) const { object->Release(); }
};
template <typename Interface> using ComObject = std::unique_ptr<Interface, Release>;

// COM is usually set up on this thread already, by Qt's platform plugin; each successful
// call is balanced all the same.
class ComApartment
{
public:
    ComApartment()
        : m_ready(
              SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComApartment()
    {
        if (m_ready)
            CoUninitialize();
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool m_ready;
};

std::wstring wide(const QString &text)
{
    return QDir::toNativeSeparators(text).toStdWString();
}

QString pathOf(IShellItem *item)
{
    PWSTR name = nullptr;
    if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)))
        return QString();
    const QString path = QDir::fromNativeSeparators(QString::fromWCharArray(name));
    CoTaskMemFree(name);
    return path;
}

ComObject<IShellItem> folderItem(const QString &folder)
{
    IShellItem *item = nullptr;
    if (folder.isEmpty() ||
        FAILED(SHCreateItemFromParsingName(wide(folder).c_str(), nullptr, IID_PPV_ARGS(&item))))
        return nullptr;
    return ComObject<IShellItem>(item);
}

} // namespace

std::optional<QString> DialogFileChooser::chooseStateFile(QWidget *parent,
                                                          const QString &lastChosen)
{
    const ComApartment apartment;
    IFileOpenDialog *created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&created))))
        return std::nullopt;
    const ComObject<IFileOpenDialog> dialog(created);

    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Nothing of the choice goes into the recent files that Windows keeps for the user.
    dialog->SetOptions(options | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM |
                       FOS_NOCHANGEDIR | FOS_DONTADDTORECENT);
    const std::wstring caption = title().toStdWString();
    dialog->SetTitle(caption.c_str());
    const std::wstring name = filterName().toStdWString();
    const std::wstring pattern = filterPattern().toStdWString();
    const COMDLG_FILTERSPEC filter{name.c_str(), pattern.c_str()};
    dialog->SetFileTypes(1, &filter);
    dialog->SetFileTypeIndex(1);

    // The folder where the last dialog of this run was left, unless a state came since by
    // another way (the command line, a drop); then that state's folder; before both, the
    // player's documents.
    const QFileInfo last(lastChosen);
    const bool sameAsBefore = lastChosen == m_offered || lastChosen == m_chosen;
    QString folder = !m_folderLeft.isEmpty() && sameAsBefore ? m_folderLeft
                     : !lastChosen.isEmpty()                 ? last.absolutePath()
                                                             : QString();
    ComObject<IShellItem> start = folderItem(folder);
    if (!start)
        start = folderItem(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (start)
        dialog->SetFolder(start.get());
    if (!lastChosen.isEmpty())
        dialog->SetFileName(wide(last.fileName()).c_str());

    HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    const HRESULT shown = dialog->Show(owner);

    m_offered = lastChosen;
    IShellItem *result = nullptr;
    const QString chosen = SUCCEEDED(shown) && SUCCEEDED(dialog->GetResult(&result))
                               ? pathOf(ComObject<IShellItem>(result).get())
                               : QString();
    // A name typed with its folder leaves the dialog showing the folder it began in.
    IShellItem *left = nullptr;
    if (!chosen.isEmpty())
        m_folderLeft = QFileInfo(chosen).absolutePath();
    else if (SUCCEEDED(dialog->GetFolder(&left)))
        m_folderLeft = pathOf(ComObject<IShellItem>(left).get());
    // Cancel and every error the dialog reports end the Load alike.
    if (chosen.isEmpty())
        return std::nullopt;
    m_chosen = chosen;
    return chosen;
}
