/* Prints what the folder field of the configurator's setup program shows: it waits for the
 * setup window, clicks Next until the folder page is there, and reads its field (control 1019 of
 * NSIS's folder page). Built and run under Wine by scripts/windows-setup-test. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static HWND setup;
static HWND field;

static BOOL CALLBACK findSetup(HWND window, LPARAM unused)
{
    wchar_t title[256];
    (void)unused;
    GetWindowTextW(window, title, 256);
    if (wcsstr(title, L"KT40512") && wcsstr(title, L" Setup")) {
        setup = window;
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK findField(HWND window, LPARAM unused)
{
    (void)unused;
    if (GetDlgCtrlID(window) == 1019) {
        field = window;
        return FALSE;
    }
    return TRUE;
}

int main(void)
{
    wchar_t text[1024] = {0};
    for (int tries = 0; tries < 600 && !setup; ++tries) {
        EnumWindows(findSetup, 0);
        Sleep(100);
    }
    if (!setup) {
        fprintf(stderr, "no setup window\n");
        return 1;
    }
    for (int tries = 0; tries < 100 && !field; ++tries) {
        SendMessageW(setup, WM_COMMAND, IDOK, 0); /* Next */
        Sleep(300);
        EnumChildWindows(setup, findField, 0);
    }
    if (!field) {
        fprintf(stderr, "no folder page\n");
        return 1;
    }
    for (int tries = 0; tries < 100 && !text[0]; ++tries) {
        Sleep(100);
        SendMessageW(field, WM_GETTEXT, 1024, (LPARAM)text);
    }
    printf("%ls\n", text);
    return 0;
}
