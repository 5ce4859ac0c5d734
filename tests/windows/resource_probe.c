/* What Windows itself reads from an .exe's resources, for resources_test.sh
   to run under Wine: resource_probe.exe FILE prints, one a line in UTF-8,
     icons N            ExtractIconExW's count of the file's icons
     large WxH          the first icon at the system's large size
     version A.B.C.D    GetFileVersionInfoW's fixed file version
     NAME LANG VALUE    ProductName, FileDescription and LegalCopyright of each
                        translation VerQueryValueW lists (LANG as 041204B0)
   and exits with 1 when a call fails. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

static void PrintUtf8(const wchar_t* text) {
    char bytes[1024];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    if (length > 0) fputs(bytes, stdout);
}

static int Fail(const char* what) {
    printf("failed: %s (error %lu)\n", what, (unsigned long)GetLastError());
    return 1;
}

static int PrintIcons(const wchar_t* path) {
    HICON large = NULL;
    ICONINFO info;
    BITMAP mask;
    UINT count = ExtractIconExW(path, -1, NULL, NULL, 0);
    printf("icons %u\n", count);
    if (count == 0 || ExtractIconExW(path, 0, &large, NULL, 1) != 1 || large == NULL) return Fail("ExtractIconExW");
    if (!GetIconInfo(large, &info)) return Fail("GetIconInfo");
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    /* A colour icon's mask is as high as its picture. */
    printf("large %ldx%ld\n", (long)mask.bmWidth, (long)(info.hbmColor != NULL ? mask.bmHeight : mask.bmHeight / 2));
    DeleteObject(info.hbmMask);
    if (info.hbmColor != NULL) DeleteObject(info.hbmColor);
    DestroyIcon(large);
    return 0;
}

static int PrintVersion(const wchar_t* path) {
    static const wchar_t* const NAMES[] = {L"ProductName", L"FileDescription", L"LegalCopyright"};
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    void* data;
    VS_FIXEDFILEINFO* fixed;
    WORD* translations;
    UINT length;
    if (size == 0) return Fail("GetFileVersionInfoSizeW");
    data = malloc(size);
    if (data == NULL || !GetFileVersionInfoW(path, 0, size, data)) return Fail("GetFileVersionInfoW");
    if (!VerQueryValueW(data, L"\\", (void**)&fixed, &length) || length < sizeof *fixed) return Fail("VerQueryValueW \\");
    printf("version %lu.%lu.%lu.%lu\n", (unsigned long)HIWORD(fixed->dwFileVersionMS),
           (unsigned long)LOWORD(fixed->dwFileVersionMS), (unsigned long)HIWORD(fixed->dwFileVersionLS),
           (unsigned long)LOWORD(fixed->dwFileVersionLS));
    if (!VerQueryValueW(data, L"\\VarFileInfo\\Translation", (void**)&translations, &length))
        return Fail("VerQueryValueW Translation");
    for (UINT t = 0; t < length / 4; ++t) {
        for (size_t n = 0; n < sizeof NAMES / sizeof NAMES[0]; ++n) {
            wchar_t query[128];
            wchar_t* value;
            UINT chars;
            swprintf(query, 128, L"\\StringFileInfo\\%04X%04X\\%ls", translations[t * 2], translations[t * 2 + 1],
                     NAMES[n]);
            if (!VerQueryValueW(data, query, (void**)&value, &chars)) return Fail("VerQueryValueW StringFileInfo");
            PrintUtf8(NAMES[n]);
            printf(" %04X%04X ", translations[t * 2], translations[t * 2 + 1]);
            PrintUtf8(value);
            printf("\n");
        }
    }
    free(data);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fputs("usage: resource_probe.exe FILE\n", stderr);
        return 2;
    }
    if (PrintIcons(argv[1]) != 0 || PrintVersion(argv[1]) != 0) return 1;
    return 0;
}
