#!/usr/bin/env python3
"""Checks that every include points at the including file's own library or at one the library
depends on (directly or through others), as CMakeLists.txt declares them. A library's files are
those under its folder, less the sub-folders it excludes (which are libraries of their own)."""
import os, re, sys
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
def calls(path):
    text = open(os.path.join(root, path)).read()
    text = re.sub(r'#[^\n]*', '', text)
    for m in re.finditer(r'mirelle_library\s*\(([^)]*)\)', text):
        yield m.group(1).split()
libs = {}   # name -> (folder, excludes, deps)
order = []
for cm in ['CMakeLists.txt', 'tools/standin/CMakeLists.txt', 'tools/mirelle/CMakeLists.txt']:
    if not os.path.exists(os.path.join(root, cm)):
        continue
    for words in calls(cm):
        name, folder, rest = words[0], words[1], words[2:]
        excludes, deps, mode = [], [], None
        for w in rest:
            if w in ('EXCLUDE', 'DEPS'):
                mode = w
            elif mode == 'EXCLUDE':
                excludes.append(folder + '/' + w + '/')
            elif mode == 'DEPS':
                deps.append(w)
        libs[name] = (folder + '/', excludes, deps)
        order.append(name)
def owner(path):
    best = None
    for name, (folder, excludes, _) in libs.items():
        if path.startswith(folder) and not any(path.startswith(e) for e in excludes):
            if best is None or len(folder) > len(libs[best][0]):
                best = name
    return best
late = [(name, d) for name in order for d in libs[name][2] if d in libs and order.index(d) > order.index(name)]
closure = {}
def reach(name):
    if name not in closure:
        closure[name] = {name}
        for d in libs.get(name, ((), (), ()))[2]:
            if d in libs:
                closure[name] |= reach(d)
    return closure[name]
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
bad = []
for top in ('platform', 'framework', 'app', 'tools'):
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for f in sorted(files):
            if not f.endswith(('.h', '.cpp')):
                continue
            path = os.path.relpath(os.path.join(dirpath, f), root)
            lib = owner(path)
            if lib is None:
                continue
            for n, line in enumerate(open(os.path.join(root, path), errors='replace'), 1):
                m = include.match(line)
                if not m or not os.path.exists(os.path.join(root, m.group(1))):
                    continue
                target = owner(m.group(1))
                if target and target not in reach(lib):
                    bad.append((path, n, m.group(1), lib, target))
for name, d in late:
    print(f'check-layers: {name} depends on {d}, which is declared after it')
if bad:
    print('check-layers: includes into a library that the including one does not depend on:')
    for path, n, inc, lib, target in bad:
        print(f'  {path}:{n}: {inc} ({lib} -> {target})')
    sys.exit(1)
if late:
    sys.exit(1)
print('check-layers: every include points at its own library or one it depends on')
