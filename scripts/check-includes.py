#!/usr/bin/env python3
"""Fails when an include under src/ runs back up the layers or closes a circle.

Each folder of src/ is a module with a layer; a file may include its own module and any module
of a lower layer, never one of its own layer or above. No file may reach itself through its
includes either. A folder missing from LAYERS fails too, so that a new one gets its place.
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")

LAYERS = {
    "platform": 0,
    "settings": 1,
    "search": 1,
    "catalog": 2,
    "dump": 2,
    "queue": 2,
    "proxytest": 2,
    "share/sources": 2,
    "share": 3,
    "collection": 3,
    "app": 4,
    "cli": 4,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def project_includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for name in INCLUDE.findall(text):
        if os.path.isfile(os.path.join(ROOT, name)):
            yield name


def main():
    files = {}
    for folder, _, names in os.walk(ROOT):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                files[os.path.relpath(path, ROOT).replace(os.sep, "/")] = path
    errors = []
    graph = {}
    for rel, path in sorted(files.items()):
        module = os.path.dirname(rel)
        if module not in LAYERS:
            errors.append(f"{rel}: the folder {module} has no layer in {__file__}")
            continue
        graph[rel] = list(project_includes(path))
        for included in graph[rel]:
            target = os.path.dirname(included)
            if target == module:
                continue
            if target not in LAYERS or LAYERS[target] >= LAYERS[module]:
                errors.append(f"{rel}: includes {included}, which is not below {module}")
    # Circles of includes, found by a depth-first walk.
    state = {}
    stack = []

    def walk(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                errors.append("include circle: " + " -> ".join(stack[stack.index(nxt):] + [nxt]))
            elif nxt not in state:
                walk(nxt)
        stack.pop()
        state[node] = "done"

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            walk(node)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        return 1
    print(f"includes: {len(graph)} files, no circle, none running up")
    return 0


if __name__ == "__main__":
    sys.exit(main())
