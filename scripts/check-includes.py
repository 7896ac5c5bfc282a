#!/usr/bin/env python3
"""Checks that the folders of src/ include only folders below them.

The floors' order is written once, in docs/building.md, on the line that begins
"Floors, bottom first:" (folder names in backquotes, lowest first). A folder of src/ (or a
sub-folder named there, such as `declarations/d112`) may include its own headers and those of
the floors below it; the check fails, naming the files, when two folders include each other,
when a folder includes one above it, or when a folder of src/ is missing from the list.

Usage: check-includes.py [--strict] [repository root]   (default: the folder above this script)
--strict: the list KNOWN below is not consulted (every back-arrow fails).
--draw:   also prints the floors, top first, each with the floors it includes (docs/building.md
          shows this drawing).
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FLOORS_LINE = re.compile(r'^Floors, bottom first:(.*)$')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.h.in')

# Back-arrows still being taken apart, each removed with the move that mends it; a fault not
# listed here fails the check, and so does a listed one that no longer occurs.
KNOWN = set()


def read_floors(root):
    path = os.path.join(root, 'docs', 'building.md')
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = FLOORS_LINE.match(line.strip())
            if m:
                floors = re.findall(r'`([^`]+)`', m.group(1))
                if floors:
                    return floors
    sys.exit(f'{path}: no line "Floors, bottom first: `a` < `b` ..." found')


def unit_of(path, floors):
    """The floor a path of src/ belongs to: the longest floor name that is a prefix of it."""
    best = None
    for floor in floors:
        if path == floor or path.startswith(floor + '/'):
            if best is None or len(floor) > len(best):
                best = floor
    return best


def main():
    args = sys.argv[1:]
    strict = '--strict' in args
    draw = '--draw' in args
    args = [a for a in args if a not in ('--strict', '--draw')]
    known = set() if strict else KNOWN
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
    src = os.path.join(root, 'src')
    floors = read_floors(root)
    rank = {floor: i for i, floor in enumerate(floors)}
    top = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    faults = []
    for folder in sorted(top):
        if unit_of(folder, floors) is None:
            faults.append(f'src/{folder}: a folder of src/ missing from the floors of docs/building.md')

    arrows = defaultdict(list)  # (from floor, to floor) -> [(file, line number, included)]
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src).replace(os.sep, '/')
            here = unit_of(rel, floors)
            if here is None:
                continue
            with open(full, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = m.group(1)
                    if included.split('/')[0] not in top:
                        continue  # a header beside the file, a generated ui_*.h, a library's
                    there = unit_of(included, floors)
                    if there is None or there == here:
                        continue
                    arrows[(here, there)].append((f'src/{rel}', number, included))

    def where(a, b):
        return ''.join(f'\n    {f}:{n}: #include "{inc}"' for f, n, inc in arrows[(a, b)])

    seen = set()
    for (a, b) in sorted(arrows):
        if (b, a) in arrows:
            if a < b:
                key = f'{a} <-> {b}'
                seen.add(key)
                if key not in known:
                    faults.append(f'{key}: the two folders include each other{where(a, b)}{where(b, a)}')
        elif rank[b] > rank[a]:
            key = f'{a} -> {b}'
            seen.add(key)
            if key not in known:
                faults.append(f'{key}: {a} includes {b}, a floor above it{where(a, b)}')
    for key in sorted(known - seen):
        faults.append(f'{key}: listed as known in {os.path.basename(__file__)} but mended; take it off the list')

    if draw:
        for floor in reversed(floors):
            below = [b for b in floors if (floor, b) in arrows]
            print(f'{floor:>14} -> ' + (' '.join(below) if below else '(nothing)'))
    if faults:
        print('Include floors (docs/building.md): ' + ' < '.join(floors), file=sys.stderr)
        for fault in faults:
            print(fault, file=sys.stderr)
        print(f'{len(faults)} fault(s)', file=sys.stderr)
        return 1
    left = sorted(known & seen)
    if left:
        print(f'includes follow the floors: {len(arrows)} arrows between {len(floors)} floors; back-arrows still '
              f'listed as known: ' + ', '.join(left))
    else:
        print(f'includes follow the floors: {len(arrows)} arrows between {len(floors)} floors, none upward')
    return 0


if __name__ == '__main__':
    sys.exit(main())
