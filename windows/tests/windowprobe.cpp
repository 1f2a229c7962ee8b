// Looks at and works the windows of another program as a player would, for the test scripts
// under Wine. Every command names a visible top-level window by its exact title and waits up
// to a minute for it.
//   windowprobe class TITLE            prints the window's class
//   windowprobe show TITLE             prints "class|id|text" for the window and each control
//                                      in it, and "item|text" for each entry of a combo box
//   windowprobe windows                prints "class|title" for each visible top-level window
//   windowprobe keys TITLE KEY…        brings the window to the front and presses each key:
//                                      a letter, tab, enter or escape, with ctrl+ before it
//   windowprobe copy TITLE COUNT       copies each of COUNT boxes in turn (Ctrl+A, Ctrl+C,
//                                      Tab) and prints one line of each box's text
//   windowprobe settext TITLE ID TEXT  sets the text of the control with that id
//   windowprobe click TITLE ID         clicks the button with that id
//   windowprobe gone TITLE             waits until no such window is left
//   windowprobe close TITLE            asks the window to close, as its title bar's button does
//   windowprobe endsession TITLE       asks the window whether the session may end, as a
//                                      logout does, and prints its answer: 1 yes, 0 no
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

void print(const std::wstring &line)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), bytes.data(), size, nullptr,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return std::wstring();
    std::wstring text(size_t(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(text.size()),
                        reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(size_t(copied));
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

struct Search
{
    const wchar_t *title;
    HWND found;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    // NSIS ends some pages' titles with a space.
    std::wstring title = textOf(window);
    title.erase(title.find_last_not_of(L' ') + 1);
    if (IsWindowVisible(window) && title == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findWindow(const wchar_t *title, int tenths = 600)
{
    for (int tries = 0; tries < tenths; ++tries) {
        Search search{title, nullptr};
        EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    }
    return nullptr;
}

BOOL CALLBACK showControl(HWND control, LPARAM)
{
    const std::wstring kind = classOf(control);
    print(kind + L"|" + std::to_wstring(GetDlgCtrlID(control)) + L"|" + textOf(control));
    if (kind == L"ComboBox") {
        const auto count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item) {
            std::wstring text(size_t(SendMessageW(control, CB_GETLBTEXTLEN, WPARAM(item), 0)) + 1,
                              L'\0');
            SendMessageW(control, CB_GETLBTEXT, WPARAM(item),
                         reinterpret_cast<LPARAM>(text.data()));
            text.resize(std::wcslen(text.c_str()));
            print(L"item|" + text);
        }
    }
    return TRUE;
}

BOOL CALLBACK showTopLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        print(classOf(window) + L"|" + textOf(window));
    return TRUE;
}

struct IdSearch
{
    int id;
    HWND found;
};

BOOL CALLBACK matchId(HWND control, LPARAM data)
{
    auto *search = reinterpret_cast<IdSearch *>(data);
    if (GetDlgCtrlID(control) == search->id && IsWindowVisible(control)) {
        search->found = control;
        return FALSE;
    }
    return TRUE;
}

HWND findControl(HWND window, int id)
{
    IdSearch search{id, nullptr};
    EnumChildWindows(window, matchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void press(const std::vector<WORD> &chord)
{
    std::vector<INPUT> inputs;
    for (WORD key : chord) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(300);
}

bool pressNamed(std::wstring name)
{
    std::vector<WORD> chord;
    if (name.rfind(L"ctrl+", 0) == 0) {
        chord.push_back(VK_CONTROL);
        name.erase(0, 5);
    } else if (name.rfind(L"alt+", 0) == 0) {
        chord.push_back(VK_MENU);
        name.erase(0, 4);
    }
    if (name == L"tab")
        chord.push_back(VK_TAB);
    else if (name == L"enter")
        chord.push_back(VK_RETURN);
    else if (name == L"escape")
        chord.push_back(VK_ESCAPE);
    else if (name == L"space")
        chord.push_back(VK_SPACE);
    else if (name == L"f4")
        chord.push_back(VK_F4);
    else if (name.size() == 1 && std::iswalnum(name[0]))
        chord.push_back(WORD(std::towupper(name[0])));
    else
        return false;
    press(chord);
    return true;
}

void bringToFront(HWND window)
{
    SetForegroundWindow(window);
    Sleep(300);
}

std::wstring clipboardText()
{
    std::wstring text;
    for (int tries = 0; tries < 20 && !OpenClipboard(nullptr); ++tries)
        Sleep(100);
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

int usage()
{
    std::fputs(
        "usage: windowprobe class|show|windows|keys|copy|settext|click|gone|close|endsession …\n",
        stderr);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return usage();
    const std::wstring command = argv[1];
    if (command == L"windows") {
        EnumWindows(showTopLevel, 0);
        return 0;
    }
    if (argc < 3)
        return usage();
    if (command == L"gone") {
        for (int tries = 0; tries < 600; ++tries) {
            if (!findWindow(argv[2], 1))
                return 0;
            Sleep(100);
        }
        return 1;
    }
    HWND window = findWindow(argv[2]);
    if (!window) {
        print(L"no window titled \"" + std::wstring(argv[2]) + L"\"");
        return 1;
    }
    if (command == L"class") {
        print(classOf(window));
    } else if (command == L"show") {
        print(classOf(window) + L"|0|" + textOf(window));
        EnumChildWindows(window, showControl, 0);
    } else if (command == L"keys") {
        bringToFront(window);
        for (int key = 3; key < argc; ++key)
            if (!pressNamed(argv[key]))
                return usage();
    } else if (command == L"copy" && argc == 4) {
        bringToFront(window);
        for (int box = 0; box < _wtoi(argv[3]); ++box) {
            // An empty box copies nothing, which must not read as the box before it.
            if (OpenClipboard(nullptr)) {
                EmptyClipboard();
                CloseClipboard();
            }
            press({VK_CONTROL, 'A'});
            press({VK_CONTROL, 'C'});
            print(clipboardText());
            press({VK_TAB});
        }
    } else if (command == L"settext" && argc == 5) {
        HWND control = findControl(window, _wtoi(argv[3]));
        if (!control)
            return 1;
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
    } else if (command == L"click" && argc == 4) {
        HWND control = findControl(window, _wtoi(argv[3]));
        if (!control)
            return 1;
        // Posted, since the click may end a modal loop that a sent message would wait out.
        PostMessageW(control, BM_CLICK, 0, 0);
    } else if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (command == L"endsession") {
        // Sent, as Windows sends it: the answer comes once the program has asked its question.
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                 60000, &answer))
            return 1;
        print(std::to_wstring(answer));
    } else {
        return usage();
    }
    return 0;
}
