#!/usr/bin/python3
"""Runs the layering checker on one-file fixture trees and checks its verdict."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check-layering"

# (file under the fixture root, include text, line reported or None when accepted)
CASES = [
    ("src/cart/cartpage.cpp",              "shared/session.h",           None),
    ("src/catalogue/cataloguepage.h",      "cart/cartpage.h",            None),
    ("src/app/mainwindow.cpp",             "catalogue/cataloguepage.h",  None),
    ("dealer/server/methodcall.h",         "server/proxim.h",            None),
    ("src/sales/salespage.cpp",            "sales/salesmodel.h",         None),
    ("src/platform/grid/grid.cpp",         "platform/dataset/dataset.h", None),
    ("src/server/proxim.cpp",              "rapidjson/document.h",       None),
    ("src/shared/notes.txt",               "cart/cartpage.h",            None),
    ("src/shared/session.cpp",             "cart/cartpage.h",            3),
    ("src/cart/cartpage.h",                "catalogue/cataloguepage.h",  3),
    ("src/cart/cartpage.cpp",              "app/mainwindow.h",           3),
    ("src/platform/dataset/dataset.cpp",   "platform/grid/grid.h",       3),
    ("src/server/proxim.hpp",              "shared/session.h",           3),
    ("src/sales/salespage.cc",             "account/accountpage.h",      3),
    ("dealer/server/db.cpp",               "platform/widgets/button.h",  3),
    ("src/newfolder/thing.cpp",            "platform/config/settings.h", 1),
]


def run_checker(file, include):
    with tempfile.TemporaryDirectory() as root:
        path = Path(root) / file
        path.parent.mkdir(parents=True)
        path.write_text(f'// fixture\n#include <QString>\n#include "{include}"\n')
        return subprocess.run([sys.executable, str(CHECKER), "--root", root],
                              capture_output=True, text=True)


class Layering(unittest.TestCase):
    def test_cases(self):
        for file, include, line in CASES:
            with self.subTest(file=file, include=include):
                result = run_checker(file, include)
                if line is None:
                    self.assertEqual((result.returncode, result.stdout), (0, ""))
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)
                    self.assertTrue(result.stdout.startswith(f"{file}:{line}: "), result.stdout)


if __name__ == "__main__":
    unittest.main()
