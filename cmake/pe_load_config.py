#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""pe_load_config.py EXE SECTION: points a 64-bit PE image's load-configuration directory at the
section SECTION, which holds the program's IMAGE_LOAD_CONFIG_DIRECTORY64 and nothing else (GNU
ld 2.40 links the structure but does not point the directory at it).
pe_load_config.py --show EXE: prints the directory's size and DependentLoadFlags in hex.
pe_load_config.py --delay-imports EXE MAP: prints the DLLs EXE delay-loads, one a line, from the
delay-import descriptors its link map (MAP) places (GNU ld 2.40 does not point the delay-import
directory at them either, so objdump lists none)."""
import re
import struct
import sys

LOAD_CONFIG = 10  # the directory's index
DEPENDENT_LOAD_FLAGS = 78  # offset of the field in IMAGE_LOAD_CONFIG_DIRECTORY64


def headers(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a PE image")
    sections, optional_size = struct.unpack_from("<2xH12xH", image, pe + 4)
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x20B:
        sys.exit("not a 64-bit (PE32+) image")
    directory = optional + 112 + 8 * LOAD_CONFIG
    table = [struct.unpack_from("<8sIIII", image, optional + optional_size + 40 * i)
             for i in range(sections)]
    return directory, table


def file_offset(table, rva):
    for _, virtual_size, address, raw_size, raw_offset in table:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_offset + rva - address
    sys.exit("address outside every section")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def delay_imports(image, table, map_path):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    base = struct.unpack_from("<Q", image, pe + 24 + 24)[0]  # PE32+'s ImageBase
    names = []
    with open(map_path, encoding="utf-8", errors="replace") as text:
        for address in re.findall(r"^\s+0x([0-9a-f]+)\s+__DELAY_IMPORT_DESCRIPTOR_\S+$", text.read(),
                                  re.MULTILINE):
            descriptor = file_offset(table, int(address, 16) - base)
            attributes, name = struct.unpack_from("<II", image, descriptor)
            at = file_offset(table, name if attributes & 1 else name - base)
            names.append(image[at:image.index(b"\0", at)].decode("ascii"))
    return names


if len(sys.argv) == 4 and sys.argv[1] == "--delay-imports":
    image = read(sys.argv[2])
    _, table = headers(image)
    print("\n".join(delay_imports(image, table, sys.argv[3])))
    sys.exit(0)

if len(sys.argv) != 3:
    sys.exit(__doc__)

if sys.argv[1] == "--show":
    image = read(sys.argv[2])
    directory, table = headers(image)
    rva, size = struct.unpack_from("<II", image, directory)
    if rva == 0:
        print("none")
    else:
        at = file_offset(table, rva)
        print(f"size {size:#x} DependentLoadFlags "
              f"{struct.unpack_from('<H', image, at + DEPENDENT_LOAD_FLAGS)[0]:#x}")
    sys.exit(0)

path, wanted = sys.argv[1], sys.argv[2].encode()
image = bytearray(read(path))
directory, table = headers(image)
for name, virtual_size, address, raw_size, raw_offset in table:
    if name.rstrip(b"\0") == wanted:
        size = struct.unpack_from("<I", image, raw_offset)[0]  # the structure's own Size field
        if size > virtual_size:
            sys.exit(f"section {wanted.decode()} is smaller than its structure")
        struct.pack_into("<II", image, directory, address, size)
        with open(path, "wb") as f:
            f.write(image)
        sys.exit(0)
sys.exit(f"no section {wanted.decode()}")
