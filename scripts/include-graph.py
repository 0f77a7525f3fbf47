#!/usr/bin/env python3
"""Reports include loops: among the files of a folder, and among the
folders of src/core. Exit status 1 when a loop is found.

    python3 scripts/include-graph.py            # checks src/ui/framework and src/core
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def find_cycle(graph):
    """A list of nodes forming a loop, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def unit(path):
    """A header and its source file are one unit."""
    return os.path.splitext(path)[0]


def file_graph(folder):
    graph = {}
    prefix = os.path.relpath(folder, ROOT).replace(os.sep, "/") + "/"
    for name in os.listdir(folder):
        if not name.endswith((".h", ".cpp")):
            continue
        me = unit(prefix + name)
        graph.setdefault(me, set())
        for inc in includes(os.path.join(folder, name)):
            if inc.startswith(prefix) and unit(inc) != me:
                graph[me].add(unit(inc))
    return graph


def folder_graph(top):
    graph = {}
    prefix = os.path.relpath(top, ROOT).replace(os.sep, "/") + "/"
    for dirpath, _, names in os.walk(top):
        me = os.path.relpath(dirpath, ROOT).replace(os.sep, "/")
        if me == prefix.rstrip("/"):
            continue
        graph.setdefault(me, set())
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            for inc in includes(os.path.join(dirpath, name)):
                if inc.startswith(prefix):
                    other = os.path.dirname(inc)
                    if other != me:
                        graph[me].add(other)
    return graph


def main():
    bad = False
    checks = [
        ("files of src/ui/framework", file_graph(os.path.join(ROOT, "ui", "framework"))),
        ("folders of src/core", folder_graph(os.path.join(ROOT, "core"))),
    ]
    for what, graph in checks:
        cycle = find_cycle(graph)
        if cycle:
            bad = True
            print(f"include loop among the {what}: " + " -> ".join(cycle))
        else:
            print(f"no include loop among the {what}")
            if what.startswith("folders"):
                for node in sorted(graph):
                    print(f"  {node} -> {', '.join(sorted(graph[node])) or '(nothing)'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
