#!/usr/bin/python3
"""Reads back what a player's Windows sees of the .exe, as JSON: the program icon's images
(size, bits, stored as PNG or not), the version strings and the manifest's requested level.

usage: read_pe.py PROGRAM.exe"""
import json
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def resources(pe, kind):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for name in entry.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                key = str(name.name) if name.name is not None else name.id
                yield key, pe.get_data(data.OffsetToData, data.Size)


def icons(pe):
    images = dict(resources(pe, RT_ICON))
    groups = dict(resources(pe, RT_GROUP_ICON))
    group = groups['MAINICON']
    _, kind, count = struct.unpack_from('<HHH', group)
    assert kind == 1, 'MAINICON is not an icon group'
    out = []
    for i in range(count):
        width, height, _, _, _, bits, size, image_id = struct.unpack_from('<BBBBHHIH', group, 6 + 14 * i)
        body = images[image_id]
        out.append({'width': width or 256, 'height': height or 256, 'bits': bits,
                    'png': body[:8] == b'\x89PNG\r\n\x1a\n', 'bytes': len(body)})
    return out


def versions(pe):
    strings = {}
    for info in getattr(pe, 'FileInfo', [[]])[0]:
        if info.Key == b'StringFileInfo':
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def execution_level(pe):
    manifest = next(body for _, body in resources(pe, RT_MANIFEST))
    root = ET.fromstring(manifest)
    for element in root.iter('{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel'):
        return {'level': element.get('level'), 'uiAccess': element.get('uiAccess')}
    return None


def main(path):
    pe = pefile.PE(path)
    json.dump({'icons': icons(pe), 'versions': versions(pe), 'execution_level': execution_level(pe),
               'timestamp': pe.FILE_HEADER.TimeDateStamp}, sys.stdout, ensure_ascii=False)


if __name__ == '__main__':
    main(sys.argv[1])
