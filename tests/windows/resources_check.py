#!/usr/bin/env python3
"""The .exe's resources as files, checked against a table: the icon group
(extracted by wrestool) stores its 256-pixel image as PNG, the version
resource holds the project's version and the names in Korean and English,
the manifest parses and holds each element the game declares. resources_test.sh
runs it; prints a FAIL line per wrong entry and exits with 1 on any.
Usage: resources_check.py ICON.ico VERSION.bin MANIFEST.xml VERSION"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

ico_path, version_path, manifest_path, version = sys.argv[1:5]
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


# The icon file: the directory's entries, and the bytes each names.
ico = open(ico_path, "rb").read()
count = struct.unpack_from("<HHH", ico)[2]
images = {}
for i in range(count):
    width, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
    images[width or 256] = (bits, ico[offset:offset + size])
for side in (16, 24, 32, 48, 64):
    check(f"the {side}-pixel icon is a 32-bit DIB",
          side in images and images[side][1][:4] == b"\x28\0\0\0" and images[side][0] == 32)
check("the 256-pixel icon is a PNG", 256 in images and images[256][1][:8] == b"\x89PNG\r\n\x1a\n")


# VS_VERSIONINFO: nested blocks of (length, value length, type, key, value,
# children), each aligned to 32 bits.
def block(data, at):
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = data.index(b"\0\0", at + 6)
    while (key_end - at) % 2:
        key_end = data.index(b"\0\0", key_end + 1)
    key = data[at + 6:key_end].decode("utf-16-le")
    cursor = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[cursor:cursor + value_size]
    cursor = (cursor + value_size + 3) & ~3
    children = []
    while cursor < end:
        child, cursor = block(data, cursor)
        children.append(child)
    return (key, kind, value, children), (end + 3) & ~3


(root_key, _, fixed, root_children), _ = block(open(version_path, "rb").read(), 0)
check("the version resource is VS_VERSION_INFO", root_key == "VS_VERSION_INFO")
signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
dotted = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
check("the fixed file info's signature", signature == 0xFEEF04BD)
check(f"the file version is {dotted(file_ms, file_ls)}, not {version}.0", dotted(file_ms, file_ls) == version + ".0")
check(f"the product version is {dotted(product_ms, product_ls)}, not {version}.0",
      dotted(product_ms, product_ls) == version + ".0")
tables = {}
translations = b""
for key, _, value, children in root_children:
    if key == "StringFileInfo":
        for table, _, _, strings in children:
            tables[table] = {name: text.decode("utf-16-le").rstrip("\0") for name, _, text, _ in strings}
    elif key == "VarFileInfo":
        translations = children[0][2]
check("the translations are Korean and English, in UTF-16",
      translations == struct.pack("<4H", 0x0412, 1200, 0x0409, 1200))
STRINGS = [
    # (table, name, what the value must be, or hold when it ends in "...")
    ("041204B0", "ProductName", "삐약쾅!!"),
    ("040904B0", "ProductName", "Ppiyakkwang (삐약쾅!!)"),
    ("041204B0", "FileDescription", "삐약쾅!!..."),
    ("040904B0", "FileDescription", "Ppiyakkwang..."),
]
for table in ("041204B0", "040904B0"):
    STRINGS += [(table, "LegalCopyright", "Copyright © 2026 ppiyakkwang developers"),
                (table, "OriginalFilename", "ppiyakkwang.exe"),
                (table, "FileVersion", version), (table, "ProductVersion", version)]
for table, name, expected in STRINGS:
    actual = tables.get(table, {}).get(name)
    if expected.endswith("..."):
        check(f"{table} {name} is '{actual}', which does not start '{expected[:-3]}'",
              actual is not None and actual.startswith(expected[:-3]))
    else:
        check(f"{table} {name} is '{actual}', not '{expected}'", actual == expected)

# The manifest: each element found where Windows looks for it.
NS = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
      "compat": "urn:schemas-microsoft-com:compatibility.v1",
      "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
      "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
      "ws2019": "http://schemas.microsoft.com/SMI/2019/WindowsSettings"}
try:
    manifest = ElementTree.parse(manifest_path).getroot()
except ElementTree.ParseError as error:
    print(f"FAIL: the manifest does not parse: {error}")
    sys.exit(1)
SUPPORTED_OS = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
                "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
                "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11"}
declared = {e.get("Id") for e in manifest.findall("compat:compatibility/compat:application/compat:supportedOS", NS)}
for guid, name in SUPPORTED_OS.items():
    check(f"supportedOS {name}", guid in declared)
check(f"no supportedOS beyond the four: {sorted(declared - SUPPORTED_OS.keys())}", declared <= SUPPORTED_OS.keys())
identity = manifest.find("v1:assemblyIdentity", NS)
check(f"assemblyIdentity is not a win32 one of version {version}.0",
      identity is not None and identity.get("version") == version + ".0" and identity.get("type") == "win32")
level = manifest.find("v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel", NS)
check("requestedExecutionLevel asInvoker, no uiAccess",
      level is not None and level.get("level") == "asInvoker" and level.get("uiAccess") == "false")
controls = [e for e in manifest.findall("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", NS)
            if e.get("name") == "Microsoft.Windows.Common-Controls"]
check("Common Controls 6 as a dependency", len(controls) == 1 and controls[0].get("version") == "6.0.0.0"
      and controls[0].get("publicKeyToken") == "6595b64144ccf1df")
settings = "v3:application/v3:windowsSettings/"
WINDOWS_SETTINGS = [
    # (element, what it must hold; None: absent)
    ("ws2005:dpiAware", "false"),
    ("ws2016:dpiAwareness", "unaware"),
    # GDI scaling and a process code page are left to Windows (the manifest says why).
    ("ws2016:gdiScaling", None),
    ("ws2019:activeCodePage", None),
]
for element, expected in WINDOWS_SETTINGS:
    found = manifest.find(settings + element, NS)
    actual = None if found is None else (found.text or "").strip()
    check(f"{element.split(':')[1]} is {actual}, not {expected}", actual == expected)

for failure in failures:
    print(f"FAIL: {failure}")
sys.exit(1 if failures else 0)
