#!/usr/bin/env python3
"""The include-graph check on small trees: the loops it must catch, and a
tree it must pass."""
import contextlib
import io
import os
import runpy
import sys
import tempfile
import types
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "include-graph.py")
# The script is loaded as a module (not run), so its checks can be tried here.
include_graph = types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="include_graph"))


def run(files):
    """Exit status and output of the check on a tree of {path: [included paths]}."""
    with tempfile.TemporaryDirectory() as root:
        for path, included in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write("#pragma once\n" + "".join(f'#include "{inc}"\n' for inc in included))
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = include_graph.main(root)
        return status, out.getvalue()


class IncludeGraph(unittest.TestCase):
    def test_loops(self):
        cases = [
            ("a sub-folder counts with its top-level folder",
             {"core/sections/get/Get.cpp": ["core/testindex/Index.h"],
              "core/testindex/Index.cpp": ["core/sections/Doc.h"],
              "core/sections/Doc.h": []},
             "include loop among the folders of src/core: core/sections -> core/testindex -> core/sections"),
            ("a header and its source file are one unit",
             {"ui/views/View.h": [], "ui/views/View.cpp": ["ui/views/Commands.h"],
              "ui/views/Commands.h": [], "ui/views/Commands.cpp": ["ui/views/View.h"]},
             "include loop among the files of src/ui/views: ui/views/Commands -> ui/views/View -> ui/views/Commands"),
            ("a bare name is a file beside the includer",
             {"cli/Job.h": [], "cli/Job.cpp": ["Command.h"], "cli/Command.h": [], "cli/Command.cpp": ["Job.h"]},
             "include loop among the files of src/cli: cli/Command -> cli/Job -> cli/Command"),
            ("through three files",
             {"core/sections/A.h": ["core/sections/B.h"], "core/sections/B.h": ["core/sections/C.h"],
              "core/sections/C.cpp": ["core/sections/A.h"]},
             "include loop among the files of src/core/sections: core/sections/A -> core/sections/B -> "
             "core/sections/C -> core/sections/A"),
        ]
        for what, files, loop in cases:
            with self.subTest(what):
                status, out = run(files)
                self.assertEqual(status, 1, out)
                self.assertIn(loop, out)

    def test_layered_tree_passes(self):
        status, out = run({
            "core/common/Util.h": [], "core/sections/Doc.h": ["core/common/Util.h"],
            "core/sections/get/Get.cpp": ["core/sections/Doc.h", "core/common/Util.h"],
            "core/testindex/Index.cpp": ["core/sections/get/Get.h", "core/testindex/Index.h"],
            "core/testindex/Index.h": [],
            # A source file includes its own header.
            "ui/views/View.h": ["ui/views/Parts.h"], "ui/views/View.cpp": ["ui/views/View.h"],
            "ui/views/Parts.h": [],
        })
        self.assertEqual(status, 0, out)
        self.assertIn("core/testindex -> core/sections", out)
        self.assertNotIn("core/sections/get", out)


if __name__ == "__main__":
    unittest.main()
