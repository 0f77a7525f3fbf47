#!/usr/bin/env python3
"""Reports include loops: among the files of each folder of src (a header
and its source file are one unit), and among the folders of src/core (a
sub-folder counts as part of its top-level folder). Exit status 1 when a
loop is found.

    python3 scripts/include-graph.py [SRC]      # SRC: the source tree, src by default
"""
import os
import re
import sys

SRC = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp")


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


def rel(root, path):
    return os.path.relpath(path, root).replace(os.sep, "/")


def file_graph(root, folder):
    graph = {}
    prefix = rel(root, folder) + "/"
    for name in os.listdir(folder):
        if not name.endswith(SOURCES):
            continue
        me = unit(prefix + name)
        graph.setdefault(me, set())
        for inc in includes(os.path.join(folder, name)):
            # A bare name is a file beside the includer.
            if "/" not in inc and os.path.exists(os.path.join(folder, inc)):
                inc = prefix + inc
            # Only files of this folder, not of its sub-folders.
            if os.path.dirname(inc) + "/" == prefix and unit(inc) != me:
                graph[me].add(unit(inc))
    return graph


def top_folder(path, prefix):
    """core/sections/x/File.h -> core/sections: the top-level folder under prefix."""
    return prefix + path[len(prefix):].split("/", 1)[0]


def folder_graph(root, top):
    graph = {}
    prefix = rel(root, top) + "/"
    for dirpath, _, names in os.walk(top):
        here = rel(root, dirpath)
        if here + "/" == prefix:
            continue
        me = top_folder(here, prefix)
        graph.setdefault(me, set())
        for name in names:
            if not name.endswith(SOURCES):
                continue
            for inc in includes(os.path.join(dirpath, name)):
                if inc.startswith(prefix) and "/" in inc[len(prefix):]:
                    other = top_folder(inc, prefix)
                    if other != me:
                        graph[me].add(other)
    return graph


def main(root=SRC):
    loops = []
    folders = sorted(dirpath for dirpath, _, names in os.walk(root) if any(n.endswith(SOURCES) for n in names))
    for folder in folders:
        cycle = find_cycle(file_graph(root, folder))
        if cycle:
            loops.append(f"include loop among the files of src/{rel(root, folder)}: " + " -> ".join(cycle))
    if not loops:
        print(f"no include loop among the files of the {len(folders)} folders of src")
    core = os.path.join(root, "core")
    graph = folder_graph(root, core) if os.path.isdir(core) else {}
    cycle = find_cycle(graph)
    if cycle:
        loops.append("include loop among the folders of src/core: " + " -> ".join(cycle))
    else:
        print("no include loop among the folders of src/core")
        for node in sorted(graph):
            print(f"  {node} -> {', '.join(sorted(graph[node])) or '(nothing)'}")
    for line in loops:
        print(line)
    return 1 if loops else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else SRC))
